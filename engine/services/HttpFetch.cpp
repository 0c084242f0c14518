#include "engine/services/HttpFetch.h"

#include <curl/curl.h>

#include <memory>
#include <mutex>

namespace quill {

namespace {

constexpr long maxRedirects = 3;

struct Body {
    std::string bytes;
    size_t maxBytes = 0;
    bool overflowed = false;
};

// Returning less than was given makes curl abort the transfer with CURLE_WRITE_ERROR, which is
// how an oversize answer is cut off instead of being buffered to the end.
size_t WriteBody(char* data, size_t size, size_t count, void* target) {
    auto* body = static_cast<Body*>(target);
    size_t length = size * count;
    if (length > body->maxBytes - body->bytes.size()) {
        body->overflowed = true;
        return 0;
    }
    body->bytes.append(data, length);
    return length;
}

bool InitCurl() {
    static std::once_flag once;
    static CURLcode status = CURLE_FAILED_INIT;
    std::call_once(once, [] { status = curl_global_init(CURL_GLOBAL_DEFAULT); });
    return status == CURLE_OK;
}

struct EasyDeleter {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};

void Configure(CURL* handle, const std::string& url, std::chrono::milliseconds timeout, Body& body, char* errors) {
    curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(handle, CURLOPT_MAXREDIRS, maxRedirects);
    // Signals would reach the game's other threads; timeouts must come from curl's own clock.
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, static_cast<long>(timeout.count()));
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(timeout.count()));
    // Refuses an announced oversize body before any of it arrives.
    curl_easy_setopt(handle, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(body.maxBytes));
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, WriteBody);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &body);
    curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, errors);
    curl_easy_setopt(handle, CURLOPT_USERAGENT, "quillrun");
}

std::string Describe(CURLcode code, const char* errors) {
    return errors[0] != '\0' ? std::string(errors) : std::string(curl_easy_strerror(code));
}

} // namespace

Result<std::string> FetchUrl(const std::string& url, std::chrono::milliseconds timeout, size_t maxBytes) {
    using Out = Result<std::string>;
    if (!InitCurl())
        return Out::Failure("the HTTP library could not start");
    std::unique_ptr<CURL, EasyDeleter> handle(curl_easy_init());
    if (!handle)
        return Out::Failure("the HTTP library could not start");

    Body body;
    body.maxBytes = maxBytes;
    char errors[CURL_ERROR_SIZE] = {};
    Configure(handle.get(), url, timeout, body, errors);
    CURLcode code = curl_easy_perform(handle.get());

    long status = 0;
    curl_easy_getinfo(handle.get(), CURLINFO_RESPONSE_CODE, &status);
    bool tooLarge = body.overflowed || code == CURLE_FILESIZE_EXCEEDED;
    // A refused answer is reported by its status even when its body was also cut off.
    if ((code == CURLE_OK || tooLarge) && status != 0 && (status < 200 || status > 299))
        return Out::Failure("HTTP status " + std::to_string(status));
    if (tooLarge)
        return Out::Failure("document larger than " + std::to_string(maxBytes) + " bytes");
    if (code == CURLE_OPERATION_TIMEDOUT)
        return Out::Failure("no complete answer within " + std::to_string(timeout.count()) + " ms");
    if (code != CURLE_OK)
        return Out::Failure(Describe(code, errors));
    return std::move(body.bytes);
}

} // namespace quill
