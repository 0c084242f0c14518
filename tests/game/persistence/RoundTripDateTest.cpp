/*
 * Checks the date type that the save records use as text, in both directions: parts or ticks to
 * text, and text back to a date or an error. A date is a tick count of 100 nanoseconds from the
 * start of year 1 together with a kind, and the kind decides whether the text ends in Z. The last
 * test replaces the platform clock for one reading.
 */
#include "game/persistence/RoundTripDate.h"

#include "engine/platform/Clock.h"

#include <gtest/gtest.h>

namespace quill {
namespace {

using Kind = RoundTripDate::KindEnum;

// Builds a date for the tests from parts that are expected to be valid. A failure is recorded
// without ending the test, since a function that returns a value cannot use ASSERT; the default
// date then stands in for the result.
RoundTripDate Date(int year, int month, int day, int hour, int minute, int second, int64_t fraction, Kind kind) {
    auto date = RoundTripDate::FromParts(year, month, day, hour, minute, second, fraction, kind);
    EXPECT_TRUE(date.Ok()) << date.Error();
    return date.Ok() ? *date : RoundTripDate();
}

TEST(RoundTripDateTest, NeverIsYearOneWithSevenZeroDigitsAndNoZ) {
    RoundTripDate never = RoundTripDate::MinValue();
    EXPECT_EQ(never.ToRoundTripString(), "0001-01-01T00:00:00.0000000");
    auto parsed = RoundTripDate::Parse("0001-01-01T00:00:00.0000000");
    ASSERT_TRUE(parsed.Ok()) << parsed.Error();
    EXPECT_TRUE(parsed->IsMinValue());
    EXPECT_EQ(parsed->Kind(), Kind::Unspecified);
}

TEST(RoundTripDateTest, FormatsAndParsesBackKeepingTheKind) {
    struct Case {
        RoundTripDate date;
        const char* text;
    };
    // The fraction counts ticks, so 1'234'567 prints as .1234567 and a fraction of 1 still needs
    // its six leading zeros. The first two rows differ in kind alone, which the text shows by the
    // Z. The others cover leap years and the last tick that can be held.
    const Case cases[] = {
        {Date(2024, 3, 5, 10, 20, 30, 1'234'567, Kind::Utc), "2024-03-05T10:20:30.1234567Z"},
        {Date(2024, 3, 5, 10, 20, 30, 1'234'567, Kind::Unspecified), "2024-03-05T10:20:30.1234567"},
        {Date(1970, 1, 1, 0, 0, 0, 0, Kind::Utc), "1970-01-01T00:00:00.0000000Z"},
        {Date(2000, 2, 29, 23, 59, 59, 9'999'999, Kind::Utc), "2000-02-29T23:59:59.9999999Z"},
        {Date(1600, 12, 31, 12, 0, 0, 1, Kind::Utc), "1600-12-31T12:00:00.0000001Z"},
        {RoundTripDate(RoundTripDate::MaxTicks, Kind::Utc), "9999-12-31T23:59:59.9999999Z"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.date.ToRoundTripString(), c.text);
        auto parsed = RoundTripDate::Parse(c.text);
        ASSERT_TRUE(parsed.Ok()) << c.text << ": " << parsed.Error();
        EXPECT_EQ(*parsed, c.date) << c.text;
    }
    // Tick counts computed independently from the calendar.
    EXPECT_EQ(Date(1970, 1, 1, 0, 0, 0, 0, Kind::Utc).Ticks(), Clock::UnixEpochTicks);
    EXPECT_EQ(Date(2024, 3, 5, 10, 20, 30, 0, Kind::Utc).Ticks(), 638'452'308'300'000'000);
    // Four cycles of 146,097 days end with the year 1600, so 584,387 whole days come before its
    // last one. Times 864'000'000'000, plus twelve hours and one tick, that is the number here.
    EXPECT_EQ(Date(1600, 12, 31, 12, 0, 0, 1, Kind::Utc).Ticks(), 504'910'800'000'000'001);
}

TEST(RoundTripDateTest, AcceptsShortFractionsAndConvertsOffsetsToUtc) {
    RoundTripDate expected = Date(2024, 3, 5, 10, 20, 30, 5'000'000, Kind::Utc);
    // The offset is subtracted to reach UTC: 12:20:30 at +02:00 and 09:50:30 at -00:30 are both
    // 10:20:30. A fraction of .5 or .500 fills up to 5'000'000 ticks.
    for (const char* text :
         {"2024-03-05T10:20:30.5Z", "2024-03-05T12:20:30.500+02:00", "2024-03-05T09:50:30.5-00:30"}) {
        auto parsed = RoundTripDate::Parse(text);
        ASSERT_TRUE(parsed.Ok()) << text << ": " << parsed.Error();
        EXPECT_EQ(*parsed, expected) << text;
    }
    auto whole = RoundTripDate::Parse("2024-03-05T10:20:30");
    ASSERT_TRUE(whole.Ok());
    EXPECT_EQ(whole->Kind(), Kind::Unspecified);
}

TEST(RoundTripDateTest, RejectsTextThatIsNotARoundTripDate) {
    // Most rows break one part of the format or go one step past a range. The rows with +01:00 and
    // -01:00 are well formed, but converting them to UTC would leave the years 1 to 9999. The last
    // one has a sign where a digit belongs, which a lenient number parser would let through.
    for (const char* text : {"",
                             "never",
                             "2024-03-05",
                             "2024-03-05 10:20:30Z",
                             "2024-3-05T10:20:30Z",
                             "2023-02-29T00:00:00Z",
                             "2024-13-01T00:00:00Z",
                             "2024-00-01T00:00:00Z",
                             "0000-01-01T00:00:00Z",
                             "2024-01-01T24:00:00Z",
                             "2024-01-01T00:60:00Z",
                             "2024-01-01T00:00:60Z",
                             "2024-01-01T00:00:00.Z",
                             "2024-01-01T00:00:00.12345678Z",
                             "2024-01-01T00:00:00ZZ",
                             "2024-01-01T00:00:00+2:00",
                             "2024-01-01T00:00:00+15:00",
                             "0001-01-01T00:00:00+01:00",
                             "9999-12-31T23:59:59-01:00",
                             "+024-01-01T00:00:00Z"}) {
        auto parsed = RoundTripDate::Parse(text);
        ASSERT_FALSE(parsed.Ok()) << text;
        EXPECT_NE(parsed.Error().find("round-trip date"), std::string::npos) << parsed.Error();
    }
}

TEST(RoundTripDateTest, UtcNowComesFromThePlatformClock) {
    int64_t ticks = Date(2031, 7, 4, 8, 0, 0, 0, Kind::Utc).Ticks();
    Clock::SetOverride([ticks] { return ticks; });
    RoundTripDate now = RoundTripDate::UtcNow();
    // Cleared as soon as the one reading is taken, so that later tests do not run on the fixed
    // time.
    Clock::ClearOverride();
    EXPECT_EQ(now.ToRoundTripString(), "2031-07-04T08:00:00.0000000Z");
}

} // namespace
} // namespace quill
