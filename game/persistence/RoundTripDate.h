// RoundTripDate: a date-time as 100 ns ticks since 1 January of year 1 with its kind (UTC or
// unspecified), and its ISO 8601 round-trip text "yyyy-MM-ddTHH:mm:ss.fffffff" with "Z" for UTC.
// The stored profile keeps its dates in this text.
#pragma once

#include "engine/core/Result.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace quill {

class RoundTripDate {
public:
    enum class KindEnum : uint8_t { Unspecified = 0, Utc = 1 };

    static constexpr int64_t TicksPerSecond = 10'000'000;
    static constexpr int64_t TicksPerDay = TicksPerSecond * 86'400;
    /// 9999-12-31T23:59:59.9999999, the last representable tick.
    static constexpr int64_t MaxTicks = 3'155'378'975'999'999'999;

    RoundTripDate() = default;
    /// Valid for 0 <= ticks <= MaxTicks.
    RoundTripDate(int64_t ticks, KindEnum kind);

    /// 0001-01-01T00:00:00.0000000 with no kind: the "never" value.
    static RoundTripDate MinValue() { return {}; }
    /// The current UTC time from the platform clock.
    static RoundTripDate UtcNow();
    /// The date from calendar fields; none when a field is out of range.
    static Result<RoundTripDate> FromParts(int year, int month, int day, int hour, int minute, int second,
                                           int64_t fractionTicks, KindEnum kind);

    int64_t Ticks() const { return ticks; }
    KindEnum Kind() const { return kind; }
    bool IsMinValue() const { return ticks == 0; }
    /// The calendar year of the date as it reads (1 for the "never" value).
    int Year() const;

    /// "2024-03-05T10:20:30.1234567Z" (UTC) or without the "Z" (unspecified), always seven
    /// fractional digits.
    std::string ToRoundTripString() const;
    /// The same text into `text`, reusing its storage.
    void WriteRoundTripString(std::string& text) const;
    /// Reads the round-trip text back. The fraction may have one to seven digits or be absent; a
    /// "Z" gives a UTC date, no suffix an unspecified one, and an offset "+hh:mm" names an instant
    /// that is converted to UTC. Anything else is a failure with the reason.
    static Result<RoundTripDate> Parse(std::string_view text);

    bool operator==(const RoundTripDate&) const = default;

private:
    int64_t ticks = 0;
    KindEnum kind = KindEnum::Unspecified;
};

} // namespace quill
