// HttpFetch: one bounded HTTP(S) GET, the only place that speaks to libcurl. Blocking; callers
// run it on a worker thread.
#pragma once

#include "engine/core/Result.h"

#include <chrono>
#include <cstddef>
#include <string>

namespace quill {

/// GETs `url` (http:// or https:// only, a few redirects followed) and returns the body of a 2xx
/// answer. Fails with a short reason when the host is unreachable, the status is not 2xx, the
/// whole transfer takes longer than `timeout`, or the body would exceed `maxBytes` (the transfer
/// is cut off there, never buffered further). Safe from any thread.
Result<std::string> FetchUrl(const std::string& url, std::chrono::milliseconds timeout, size_t maxBytes);

} // namespace quill
