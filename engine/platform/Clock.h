// Clock: the wall-clock time in UTC, as 100 ns ticks since 1 January of year 1, 00:00:00 (the
// proleptic Gregorian calendar). Tests replace it with a fixed or scripted source.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace quill {

class Clock {
public:
    static constexpr int64_t TicksPerSecond = 10'000'000;
    static constexpr int64_t TicksPerDay = TicksPerSecond * 86'400;
    /// Ticks of 1970-01-01T00:00:00Z, the start of the system clock's count.
    static constexpr int64_t UnixEpochTicks = 621'355'968'000'000'000;

    /// The current UTC time in ticks (the override when one is set). Any thread.
    static int64_t UtcNow();
    /// Replaces the system clock until cleared; an empty function restores it. Main thread only.
    static void SetOverride(std::function<int64_t()> source);
    static void ClearOverride() { SetOverride({}); }

    /// `ticks` as ISO 8601 UTC text to the second, "2026-12-24T03:34:43Z" (sorts as it counts).
    static std::string ToIsoText(int64_t ticks);
    /// `ticks` for a file name: "20261224T033443.1234567Z", no separators that file names handle badly.
    static std::string ToFileNameText(int64_t ticks);
};

} // namespace quill
