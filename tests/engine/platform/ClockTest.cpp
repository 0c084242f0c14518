#include "engine/platform/Clock.h"

#include <gtest/gtest.h>

#include <ctime>

namespace quill {
namespace {

TEST(ClockTest, CountsTicksFromYearOneInUtc) {
    int64_t before = int64_t(std::time(nullptr));
    int64_t seconds = (Clock::UtcNow() - Clock::UnixEpochTicks) / Clock::TicksPerSecond;
    int64_t after = int64_t(std::time(nullptr));
    EXPECT_GE(seconds, before);
    EXPECT_LE(seconds, after);
}

TEST(ClockTest, AnOverrideReplacesTheSystemClockUntilCleared) {
    Clock::SetOverride([] { return int64_t(42); });
    EXPECT_EQ(Clock::UtcNow(), 42);
    Clock::ClearOverride();
    EXPECT_GT(Clock::UtcNow(), Clock::UnixEpochTicks);
}

} // namespace
} // namespace quill
