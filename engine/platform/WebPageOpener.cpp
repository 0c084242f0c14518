#include "engine/platform/WebPageOpener.h"

#include "engine/core/Log.h"

#include <SDL.h>

#include <cstring>
#include <string_view>

namespace quill {

namespace {

// Longer addresses are not ours: the game's pages are short configuration values.
constexpr size_t maxAddressLength = 2048;
constexpr std::string_view httpsScheme = "https://";
// How much of a refused address the log line quotes.
constexpr size_t loggedAddressLength = 80;

bool IsHostCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

// Printable ASCII only: a space, a control character or raw UTF-8 must come percent-encoded, so
// that the browser opens exactly the address the log line shows. A backslash is refused too:
// browsers read it as a slash, which would let "https://a\@b" mean something else than it says.
bool IsAllowedInAddress(char c) { return c > ' ' && c < 0x7f && c != '\\'; }

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i])
            return false;
    }
    return true;
}

// "host" or "host:port": a DNS name or dotted address (no user name before an "@", which is how a
// link hides its real host), and a port of 1 to 65535.
bool IsWellFormedAuthority(std::string_view authority) {
    size_t colon = authority.find(':');
    std::string_view host = authority.substr(0, colon);
    if (host.empty() || host.front() == '.' || host.front() == '-' || host.find("..") != std::string_view::npos)
        return false;
    for (char c : host)
        if (!IsHostCharacter(c))
            return false;
    if (colon == std::string_view::npos)
        return true;
    std::string_view port = authority.substr(colon + 1);
    if (port.empty() || port.size() > 5)
        return false;
    long value = 0;
    for (char c : port) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
    }
    return value >= 1 && value <= 65535;
}

std::string Quoted(const std::string& url) {
    std::string shown;
    for (char c : url.substr(0, loggedAddressLength))
        shown += IsAllowedInAddress(c) || c == ' ' ? c : '?';
    return "\"" + shown + (url.size() > loggedAddressLength ? "...\"" : "\"");
}

// A window run has SDL's video up with a real driver; headless runs have none, and screenshot
// runs and GL tests use the offscreen driver, where a browser must not pop up.
bool HasLiveWindowSystem() {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0)
        return false;
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0;
}

class SystemWebPageOpener final : public WebPageOpener {
protected:
    bool OpenAllowed(const std::string& url) override {
        if (!HasLiveWindowSystem()) {
            Log::Info("Web page (not opened without a window): " + url);
            return false;
        }
        if (SDL_OpenURL(url.c_str()) != 0) {
            Log::Warning("Cannot open the web page " + url + ": " + SDL_GetError());
            return false;
        }
        Log::Info("Web page opened: " + url);
        return true;
    }
};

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
        Log::Warning("Web page refused, not a well-formed https:// address: " + Quoted(url));
        return false;
    }
    return OpenAllowed(url);
}

WebPageOpener& WebPageOpener::Current() {
    static SystemWebPageOpener builtIn;
    WebPageOpener* current = CurrentOpener();
    return current ? *current : builtIn;
}

void WebPageOpener::SetCurrent(WebPageOpener* opener) { CurrentOpener() = opener; }

bool WebPageOpener::IsAllowedAddress(const std::string& url) {
    if (url.size() > maxAddressLength || !StartsWithNoCase(url, httpsScheme))
        return false;
    for (char c : url)
        if (!IsAllowedInAddress(c))
            return false;
    std::string_view rest = std::string_view(url).substr(httpsScheme.size());
    size_t end = rest.find_first_of("/?#");
    return IsWellFormedAuthority(rest.substr(0, end));
}

} // namespace quill
