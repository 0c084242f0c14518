/*
 * Checks the bounds of the random ranges and that a seed fixes the sequence. The generator's state
 * is shared, so each test seeds it first and its draws repeat from run to run.
 */
#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace quill {
namespace {

TEST(RandomTest, TheSameSeedGivesTheSameSequence) {
    auto draw = [](int seed) {
        Random::InitState(seed);
        std::vector<float> values;
        // Odd steps draw floats and even steps draw ints, so the seed must govern both kinds in
        // one interleaved sequence.
        for (int i = 0; i < 50; ++i)
            values.push_back(i % 2 ? Random::Range(-3.0f, 3.0f) : static_cast<float>(Random::Range(0, 1000)));
        return values;
    };
    EXPECT_EQ(draw(42), draw(42));
    EXPECT_NE(draw(42), draw(43));
}

TEST(RandomTest, FloatRangeIncludesBothEndsAndSwapsReversedBounds) {
    Random::InitState(7);
    for (int i = 0; i < 10000; ++i) {
        float value = Random::Range(2.0f, 5.0f);
        ASSERT_GE(value, 2.0f);
        ASSERT_LE(value, 5.0f);
        float reversed = Random::Range(5.0f, 2.0f);
        ASSERT_GE(reversed, 2.0f);
        ASSERT_LE(reversed, 5.0f);
        float unit = Random::value();
        ASSERT_GE(unit, 0.0f);
        ASSERT_LE(unit, 1.0f);
    }
    EXPECT_EQ(Random::Range(4.0f, 4.0f), 4.0f);
}

TEST(RandomTest, IntRangeExcludesTheUpperEndAndReachesEveryOtherValue) {
    Random::InitState(3);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        int value = Random::Range(-2, 3);
        ASSERT_GE(value, -2);
        ASSERT_LT(value, 3);
        seen.insert(value);
    }
    // All five values from -2 to 2 turn up, while 3 does not.
    EXPECT_EQ(seen, (std::set<int>{-2, -1, 0, 1, 2}));
    EXPECT_EQ(Random::Range(9, 9), 9);
    EXPECT_EQ(Random::Range(0, 1), 0);
    for (int i = 0; i < 100; ++i) {
        // The first bound stays the included one when reversed: (5, 2) gives 3, 4 or 5. Unlike the
        // float version, the bounds aren't simply swapped.
        int reversed = Random::Range(5, 2);
        ASSERT_GT(reversed, 2);
        ASSERT_LE(reversed, 5);
    }
    // Extreme bounds must not overflow.
    int wide = Random::Range(INT32_MIN, INT32_MAX);
    // The distance between these bounds is 4294967295, which doesn't fit a signed 32-bit int.
    EXPECT_LT(wide, INT32_MAX);
}

} // namespace
} // namespace quill
