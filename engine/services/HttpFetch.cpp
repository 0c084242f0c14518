/*
 * Makes one blocking libcurl transfer per call and turns its outcome into a body or a short
 * reason. FetchUrl and PostUrl each start the library if needed, create their own Transfer, apply
 * the shared limits with Configure, add their own options and finish in Perform. During the
 * transfer curl calls WriteBody and, for a cancellable POST, CheckCancel. Calls share nothing here
 * but the one-time library start.
 */
#include "engine/services/HttpFetch.h"

#include <curl/curl.h>

#include <memory>
#include <mutex>

namespace quill {

namespace {

using Out = Result<std::string>;

// A long, because curl_easy_setopt is variadic and reads this option as a long; the casts and L
// suffixes below have the same reason.
constexpr long maxRedirects = 3;

// bytes never grows past maxBytes, which keeps the subtraction in WriteBody from wrapping.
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
    // Compares with the room left: with a limit of 100 and 90 bytes held, a chunk of 10 fits and
    // one of 20 is refused whole.
    if (length > body->maxBytes - body->bytes.size()) {
        body->overflowed = true;
        return 0;
    }
    body->bytes.append(data, length);
    return length;
}

// Non-zero aborts the transfer (CURLE_ABORTED_BY_CALLBACK).
int CheckCancel(void* cancel, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<const std::atomic<bool>*>(cancel)->load() ? 1 : 0;
}

// Threads that arrive together wait for the first one's start. The status is kept, so a failed
// start is not tried again and fails each later call.
bool InitCurl() {
    static std::once_flag once;
    static CURLcode status = CURLE_FAILED_INIT;
    std::call_once(once, [] { status = curl_global_init(CURL_GLOBAL_DEFAULT); });
    return status == CURLE_OK;
}

struct EasyDeleter {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};

struct ListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

// One transfer's handle with what its callbacks write into.
struct Transfer {
    // curl keeps the addresses of body and errors from Configure on, so a configured Transfer must
    // not be moved or copied.
    std::unique_ptr<CURL, EasyDeleter> handle{curl_easy_init()};
    Body body;
    char errors[CURL_ERROR_SIZE] = {};
};

void Configure(Transfer& transfer, const std::string& url, std::chrono::milliseconds timeout, size_t maxBytes) {
    CURL* handle = transfer.handle.get();
    transfer.body.maxBytes = maxBytes;
    curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
    // Signals would reach the game's other threads; timeouts must come from curl's own clock.
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    // curl takes 0 as no overall limit, so callers need a positive timeout. It covers the whole
    // transfer, followed redirects included.
    curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, static_cast<long>(timeout.count()));
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(timeout.count()));
    // Refuses an announced oversize body before any of it arrives.
    curl_easy_setopt(handle, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxBytes));
    // WriteBody also covers answers that announce no length, which the size option above cannot
    // refuse in advance.
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, WriteBody);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &transfer.body);
    curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, transfer.errors);
    curl_easy_setopt(handle, CURLOPT_USERAGENT, "quillrun");
}

// The buffer holds curl's more specific message and starts out empty; the general text for the
// code is the fallback.
std::string Describe(CURLcode code, const char* errors) {
    return errors[0] != '\0' ? std::string(errors) : std::string(curl_easy_strerror(code));
}

Out Perform(Transfer& transfer, std::chrono::milliseconds timeout) {
    CURLcode code = curl_easy_perform(transfer.handle.get());
    // Stays 0 when no HTTP answer came, so an unreachable host falls through to the curl error
    // instead of being reported as a status.
    long status = 0;
    curl_easy_getinfo(transfer.handle.get(), CURLINFO_RESPONSE_CODE, &status);
    // Both ways of hitting the limit meet here. The flag is needed because WriteBody's refusal
    // shows up only as a general write error. A 404 with an oversize body gives "HTTP status 404",
    // a 200 gives the size message.
    bool tooLarge = transfer.body.overflowed || code == CURLE_FILESIZE_EXCEEDED;
    // A refused answer is reported by its status even when its body was also cut off.
    if ((code == CURLE_OK || tooLarge) && status != 0 && (status < 200 || status > 299))
        return Out::Failure("HTTP status " + std::to_string(status));
    if (tooLarge)
        return Out::Failure("document larger than " + std::to_string(transfer.body.maxBytes) + " bytes");
    if (code == CURLE_OPERATION_TIMEDOUT)
        return Out::Failure("no complete answer within " + std::to_string(timeout.count()) + " ms");
    if (code == CURLE_ABORTED_BY_CALLBACK)
        return Out::Failure("cancelled");
    if (code != CURLE_OK)
        return Out::Failure(Describe(code, transfer.errors));
    // The body is a member, not a local, so without the move it would be copied.
    return std::move(transfer.body.bytes);
}

} // namespace

Result<std::string> FetchUrl(const std::string& url, std::chrono::milliseconds timeout, size_t maxBytes) {
    if (!InitCurl())
        return Out::Failure("the HTTP library could not start");
    Transfer transfer;
    if (!transfer.handle)
        return Out::Failure("the HTTP library could not start");
    Configure(transfer, url, timeout, maxBytes);
    CURL* handle = transfer.handle.get();
    // A redirect may name another scheme, so the targets get their own list.
    curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(handle, CURLOPT_MAXREDIRS, maxRedirects);
    return Perform(transfer, timeout);
}

Result<std::string> PostUrl(const std::string& url, std::string_view payload, const HttpPost& post) {
    if (!InitCurl())
        return Out::Failure("the HTTP library could not start");
    Transfer transfer;
    if (!transfer.handle)
        return Out::Failure("the HTTP library could not start");
    Configure(transfer, url, post.timeout, post.maxAnswerBytes);
    CURL* handle = transfer.handle.get();
    // "Expect:" drops the 100-continue round trip: the body goes with the request.
    std::string contentType = "Content-Type: " + post.contentType;
    // The list must live until Perform returns, since curl does not copy it. Appending to a
    // non-empty list returns the same head, so the second result is only tested for null and the
    // owner stays valid.
    std::unique_ptr<curl_slist, ListDeleter> headers(curl_slist_append(nullptr, contentType.c_str()));
    if (!headers || !curl_slist_append(headers.get(), "Expect:"))
        return Out::Failure("the HTTP library could not start");
    curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(handle, CURLOPT_POST, 1L);
    // curl reads the payload in place, which works because the caller's view outlives this
    // blocking call. The size is passed since a string_view need not end in a zero byte.
    curl_easy_setopt(handle, CURLOPT_POSTFIELDS, payload.data());
    curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(payload.size()));
    if (post.cancel) {
        // curl leaves progress callbacks off by default, so CheckCancel would not run without
        // this.
        curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, CheckCancel);
        // The option takes a plain void pointer; CheckCancel only reads the flag, which must
        // outlive the call.
        curl_easy_setopt(handle, CURLOPT_XFERINFODATA, const_cast<std::atomic<bool>*>(post.cancel));
    }
    return Perform(transfer, post.timeout);
}

} // namespace quill
