/*
 * Supplies the current time as a tick count, from a replaceable source or else the system clock,
 * and turns tick counts into UTC text. Both text functions take their calendar fields from the
 * same split, so they agree on the date and time of any tick value.
 */
#include "engine/platform/Clock.h"

#include <chrono>
#include <cstdio>

namespace quill {

namespace {

// A function-local static is built on first use, so it is ready even for a caller that runs during
// static initialisation.
std::function<int64_t()>& Override() {
    static std::function<int64_t()> source;
    return source;
}

struct UtcFields {
    int year;
    unsigned month, day;
    int64_t hour, minute, second, fraction; // fraction in ticks
};

UtcFields FieldsOf(int64_t ticks) {
    const int64_t sinceEpoch = ticks - Clock::UnixEpochTicks;
    // Floor division, so that times before 1970 fall on the right day.
    int64_t days = sinceEpoch / Clock::TicksPerDay;
    // One tick before 1970 divides to day 0 with remainder -1. Stepping back to day -1 leaves
    // 863,999,999,999 ticks in the day, which is 23:59:59 on 1969-12-31.
    if (sinceEpoch % Clock::TicksPerDay < 0)
        --days;
    const int64_t inDay = sinceEpoch - days * Clock::TicksPerDay;
    const std::chrono::year_month_day date{std::chrono::sys_days{std::chrono::days{days}}};
    const int64_t seconds = inDay / Clock::TicksPerSecond;
    return {static_cast<int>(date.year()),
            static_cast<unsigned>(date.month()),
            static_cast<unsigned>(date.day()),
            seconds / 3600,
            seconds / 60 % 60,
            seconds % 60,
            inDay % Clock::TicksPerSecond};
}

} // namespace

int64_t Clock::UtcNow() {
    if (const auto& source = Override())
        return source();
    // system_clock counts Unix time (leap seconds excluded), as the tick count does.
    auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    // The system clock's own period varies by platform, so it is converted to ticks explicitly;
    // anything finer than 100 ns is cut off.
    auto ticks = std::chrono::duration_cast<std::chrono::duration<int64_t, std::ratio<1, TicksPerSecond>>>(sinceEpoch);
    return UnixEpochTicks + ticks.count();
}

void Clock::SetOverride(std::function<int64_t()> source) { Override() = std::move(source); }

std::string Clock::ToIsoText(int64_t ticks) {
    const UtcFields f = FieldsOf(ticks);
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02lld:%02lld:%02lldZ", f.year, f.month, f.day,
                  static_cast<long long>(f.hour), static_cast<long long>(f.minute), static_cast<long long>(f.second));
    return text;
}

std::string Clock::ToFileNameText(int64_t ticks) {
    const UtcFields f = FieldsOf(ticks);
    char text[48];
    // The fraction is padded to seven digits because a second has 10,000,000 ticks: 5 ticks must
    // read ".0000005", not ".5".
    std::snprintf(text, sizeof text, "%04d%02u%02uT%02lld%02lld%02lld.%07lldZ", f.year, f.month, f.day,
                  static_cast<long long>(f.hour), static_cast<long long>(f.minute), static_cast<long long>(f.second),
                  static_cast<long long>(f.fraction));
    return text;
}

} // namespace quill
