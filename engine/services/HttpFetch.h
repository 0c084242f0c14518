// HttpFetch: one bounded HTTP(S) GET or POST, the only place that speaks to libcurl. Blocking;
// callers run it on a worker thread.
#pragma once

#include "engine/core/Result.h"

#include <atomic>
#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>

namespace quill {

/// GETs `url` (http:// or https:// only, a few redirects followed) and returns the body of a 2xx
/// answer. Fails with a short reason when the host is unreachable, the status is not 2xx, the
/// whole transfer takes longer than `timeout`, or the body would exceed `maxBytes` (the transfer
/// is cut off there, never buffered further). Safe from any thread.
Result<std::string> FetchUrl(const std::string& url, std::chrono::milliseconds timeout, size_t maxBytes);

/// What one POST sends and how long it may take.
struct HttpPost {
    std::string contentType = "application/json";
    std::chrono::milliseconds timeout{10000};
    /// Longest answer body kept; a longer one fails the request.
    size_t maxAnswerBytes = 64 * 1024;
    /// Checked while the transfer runs: true aborts it (fails with "cancelled"). May be null.
    const std::atomic<bool>* cancel = nullptr;
};

/// POSTs `body` to `url` (http:// or https:// only; redirects are not followed, so that the body
/// never goes anywhere but `url`) and returns the answer's body when the status is 2xx. Fails with
/// a short reason like FetchUrl: unreachable, not 2xx (a redirect included), slower than the
/// timeout as a whole (a server that drips its answer too), answer too large, or cancelled.
/// Safe from any thread.
Result<std::string> PostUrl(const std::string& url, std::string_view body, const HttpPost& post);

} // namespace quill
