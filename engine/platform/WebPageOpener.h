// Opens a web page in the system's browser. Only https:// addresses are opened; anything else is
// refused with one log line. The opener in use is process-wide (Current/SetCurrent); the built-in
// one asks SDL to open the address in a window run and only logs it in a headless one.
#pragma once

#include <string>

namespace quill {

class WebPageOpener {
public:
    virtual ~WebPageOpener();

    /// True when `url` was handed to the browser.
    bool Open(const std::string& url);

    static WebPageOpener& Current();
    static void SetCurrent(WebPageOpener* opener);

    /// True for an absolute https:// address without spaces or control characters.
    static bool IsAllowedAddress(const std::string& url);

protected:
    /// Hands an allowed address to the platform.
    virtual bool OpenAllowed(const std::string& url) = 0;
};

} // namespace quill
