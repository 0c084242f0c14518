// Opens a web page in the system's browser. Only https:// addresses are opened; anything else is
// refused with one log line. The opener in use is process-wide (Current/SetCurrent); the built-in
// one asks SDL to open the address in a window run and only logs it in a headless one.
#pragma once

#include <string>

namespace quill {

class WebPageOpener {
public:
    virtual ~WebPageOpener();

    /// True when `url` was handed to the browser; a refused address logs one line. Main thread.
    bool Open(const std::string& url);

    static WebPageOpener& Current();
    static void SetCurrent(WebPageOpener* opener);

    /// True for a well-formed absolute https:// address: a host name or dotted address with an
    /// optional port (no user name), then a path, query or fragment, all printable ASCII without
    /// spaces or backslashes (anything else percent-encoded), at most 2048 characters.
    static bool IsAllowedAddress(const std::string& url);

protected:
    /// Hands an allowed address to the platform.
    virtual bool OpenAllowed(const std::string& url) = 0;
};

} // namespace quill
