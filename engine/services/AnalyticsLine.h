// AnalyticsLine: one analytics event as the line the local log keeps and the uploader sends:
//   {"name":"level_start","params":{"level_index":3},"time":"2026-01-02T03:04:05.678Z",
//    "session":"9f…","seq":12}
// (on one line), parameters in the order the game gave them. Formatted into a caller's fixed
// buffer, so that the game thread allocates nothing for it. Any thread.
#pragma once

#include "engine/services/AnalyticsService.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace quill {

struct AnalyticsLineFields {
    std::string_view name;
    const AnalyticsParameters* parameters = nullptr;
    /// UTC, in Clock ticks (100 ns since 1 January of year 1).
    int64_t utcTicks = 0;
    std::string_view session;
    uint64_t sequence = 0;
};

/// Writes the event's JSON text and a closing newline into `out`. Returns the length written, or
/// 0 when it would not fit in `capacity` bytes (nothing usable is left in `out` then). Strings are
/// escaped for JSON; bytes that are not UTF-8 become U+FFFD; a float that is not finite is null.
size_t FormatAnalyticsLine(const AnalyticsLineFields& fields, char* out, size_t capacity);

/// Bytes of "yyyy-MM-ddTHH:mm:ss.fffZ".
constexpr size_t UtcMillisecondsTextLength = 24;
/// `utcTicks` as "yyyy-MM-ddTHH:mm:ss.fffZ" (milliseconds truncated), years clamped to 1..9999.
void FormatUtcMilliseconds(int64_t utcTicks, char (&out)[UtcMillisecondsTextLength]);

} // namespace quill
