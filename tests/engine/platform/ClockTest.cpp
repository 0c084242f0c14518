/*
 * Checks the clock's tick count against the system time, its replaceable source, and the two text
 * forms made from a tick value.
 */
#include "engine/platform/Clock.h"

#include <gtest/gtest.h>

#include <ctime>

namespace quill {
namespace {

TEST(ClockTest, CountsTicksFromYearOneInUtc) {
    // The system time is read on both sides of the call, so the test holds even if a second passes
    // in between.
    int64_t before = int64_t(std::time(nullptr));
    int64_t seconds = (Clock::UtcNow() - Clock::UnixEpochTicks) / Clock::TicksPerSecond;
    int64_t after = int64_t(std::time(nullptr));
    EXPECT_GE(seconds, before);
    EXPECT_LE(seconds, after);
}

TEST(ClockTest, AnOverrideReplacesTheSystemClockUntilCleared) {
    Clock::SetOverride([] { return int64_t(42); });
    EXPECT_EQ(Clock::UtcNow(), 42);
    // The override is static, so leaving it set would reach later tests.
    Clock::ClearOverride();
    EXPECT_GT(Clock::UtcNow(), Clock::UnixEpochTicks);
}

TEST(ClockTest, WritesUtcTextToTheSecondAndForFileNames) {
    struct Case {
        int64_t ticks;
        const char* iso;
        const char* fileName;
    };
    const int64_t christmas2026 = Clock::UnixEpochTicks + int64_t{1'798'083'283} * Clock::TicksPerSecond;
    // The fraction has seven digits, one tick each. ISO text cuts it off without rounding. One
    // tick before 1970 must give the previous day, so the division has to round down, not toward
    // zero.
    const Case cases[] = {
        {Clock::UnixEpochTicks, "1970-01-01T00:00:00Z", "19700101T000000.0000000Z"},
        {christmas2026 + 1'234'567, "2026-12-24T03:34:43Z", "20261224T033443.1234567Z"},
        // Before 1970 the day still starts at midnight.
        {Clock::UnixEpochTicks - 1, "1969-12-31T23:59:59Z", "19691231T235959.9999999Z"},
        {0, "0001-01-01T00:00:00Z", "00010101T000000.0000000Z"},
        // 2024 is a leap year.
        {Clock::UnixEpochTicks + int64_t{1'709'164'800} * Clock::TicksPerSecond, "2024-02-29T00:00:00Z",
         "20240229T000000.0000000Z"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Clock::ToIsoText(c.ticks), c.iso) << c.ticks;
        EXPECT_EQ(Clock::ToFileNameText(c.ticks), c.fileName) << c.ticks;
    }
}

} // namespace
} // namespace quill
