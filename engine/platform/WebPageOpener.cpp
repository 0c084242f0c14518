/*
 * Checks an address before any browser is asked: Open refuses what IsAllowedAddress rejects and
 * hands the rest to the virtual OpenAllowed of the opener it is called on. Current falls back to a
 * built-in opener that only logs when none is set or the set one has been destroyed.
 */
#include "engine/platform/WebPageOpener.h"

#include "engine/core/Log.h"

namespace quill {

namespace {

// Until the program picks a browser, a page is only named in the log.
class LoggingWebPageOpener final : public WebPageOpener {
protected:
    bool OpenAllowed(const std::string& url) override {
        Log::Info("Web page: " + url);
        // No browser received the page, and Open returns this answer to its caller.
        return false;
    }
};

// Returns a reference, so that the same function serves to read and to replace the pointer.
WebPageOpener*& CurrentOpener() {
    static WebPageOpener* current = nullptr;
    return current;
}

} // namespace

WebPageOpener::~WebPageOpener() {
    if (CurrentOpener() == this)
        CurrentOpener() = nullptr;
}

bool WebPageOpener::Open(const std::string& url) {
    if (!IsAllowedAddress(url)) {
        Log::Warning("Refused to open \"" + url + "\": only https:// addresses are opened");
        return false;
    }
    return OpenAllowed(url);
}

WebPageOpener& WebPageOpener::Current() {
    static LoggingWebPageOpener builtIn;
    WebPageOpener* current = CurrentOpener();
    return current ? *current : builtIn;
}

void WebPageOpener::SetCurrent(WebPageOpener* opener) { CurrentOpener() = opener; }

bool WebPageOpener::IsAllowedAddress(const std::string& url) {
    constexpr std::string_view scheme = "https://";
    // The bare scheme is refused here, which keeps the index after the scheme in range at the end.
    if (url.size() <= scheme.size() || url.compare(0, scheme.size(), scheme) != 0)
        return false;
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f)
            return false;
    // A host must follow the scheme.
    return url[scheme.size()] != '/';
}

} // namespace quill
