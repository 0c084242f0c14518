/*
 * Converts between a tick count, calendar fields and fixed-layout text. Both directions meet at a
 * day number counted from 0001-01-01: FromParts checks the fields and builds ticks from it, while
 * writing divides the ticks by TicksPerDay to get it back. Parse cuts the text at fixed positions,
 * passes the fields through FromParts and only then applies an offset. The digit helpers signal
 * bad text with -1, which Parse turns into a failure.
 */
#include "game/persistence/RoundTripDate.h"

#include "engine/platform/Clock.h"

#include <cassert>

namespace quill {

namespace {

// Days between 0001-01-01 and 1970-01-01 in the proleptic Gregorian calendar.
constexpr int64_t daysBeforeUnixEpoch = 719'162;
constexpr int64_t ticksPerMinute = RoundTripDate::TicksPerSecond * 60;

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// `month` must be 1 to 12 because it indexes the table; FromParts tests the month first and relies
// on short-circuit evaluation.
int DaysInMonth(int year, int month) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

// Civil date <-> day number after H. Hinnant's public-domain algorithms, counted from 0001-01-01.
int64_t DayNumber(int year, int month, int day) {
    // Years are counted from March, so the leap day comes last and January and February belong to
    // the year before. For 2024-03-05: y = 2024, era = 5, yearOfEra = 24, dayOfYear = 4, dayOfEra
    // = 8770, and the result is 738949.
    int64_t y = year - (month <= 2 ? 1 : 0);
    int64_t era = (y >= 0 ? y : y - 399) / 400;
    int64_t yearOfEra = y - era * 400;
    // (153 * m + 2) / 5 is the number of days before month m when March is 0: 0, 31 and 61 for
    // March, April and May.
    int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146'097 + dayOfEra - 719'468 + daysBeforeUnixEpoch;
}

struct CivilDate {
    int year, month, day;
};

CivilDate FromDayNumber(int64_t dayNumber) {
    int64_t z = dayNumber - daysBeforeUnixEpoch + 719'468;
    int64_t era = (z >= 0 ? z : z - 146'096) / 146'097;
    int64_t dayOfEra = z - era * 146'097;
    // The corrections take out the leap days so that dividing by 365 does not spill into the next
    // year. On the last day of an era, 146096, this gives (146096 - 100 + 4 - 1) / 365 = 399;
    // without the last term it would be 400.
    int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36'524 - dayOfEra / 146'096) / 365;
    int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    int64_t shiftedMonth = (5 * dayOfYear + 2) / 153;
    int day = static_cast<int>(dayOfYear - (153 * shiftedMonth + 2) / 5 + 1);
    // Shifted months 0 to 9 are March to December; 10 and 11 are January and February, which is
    // why the year gets one added for them below.
    int month = static_cast<int>(shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9);
    int year = static_cast<int>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
    return {year, month, day};
}

// Reads exactly `count` decimal digits at `position`; -1 when they are not all digits.
int64_t Digits(std::string_view text, size_t position, size_t count) {
    if (position + count > text.size())
        return -1;
    int64_t value = 0;
    for (size_t i = position; i < position + count; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return -1;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

// Appends `value` (not negative) with exactly `width` digits, zero-padded.
void AppendDigits(std::string& text, int64_t value, int width) {
    size_t end = text.size() + size_t(width);
    text.resize(end);
    // Fills from the right, lowest digit first. A value wider than `width` would lose its high
    // digits, so callers pass values that fit.
    for (size_t i = end; i-- > end - size_t(width); value /= 10)
        text[i] = char('0' + value % 10);
}

bool Expect(std::string_view text, size_t position, char c) { return position < text.size() && text[position] == c; }

// The fraction after the seconds: one to seven digits scaled to ticks. Advances `position`.
int64_t Fraction(std::string_view text, size_t& position) {
    if (!Expect(text, position, '.'))
        return 0;
    size_t start = ++position;
    int64_t ticks = 0;
    // At most seven digits are taken. An eighth stays at `position`, where Parse rejects it as
    // unexpected text.
    while (position < text.size() && position - start < 7 && text[position] >= '0' && text[position] <= '9')
        ticks = ticks * 10 + (text[position++] - '0');
    size_t digits = position - start;
    if (digits == 0)
        return -1;
    // ".5" has one digit, so 5 is multiplied by ten six times and becomes 5,000,000 ticks, half a
    // second.
    for (size_t i = digits; i < 7; ++i)
        ticks *= 10;
    return ticks;
}

Result<RoundTripDate> Invalid(std::string_view text, const char* why) {
    return Result<RoundTripDate>::Failure("not a round-trip date (" + std::string(why) + "): \"" + std::string(text) +
                                          "\"");
}

} // namespace

RoundTripDate::RoundTripDate(int64_t ticks, KindEnum kind) : ticks(ticks), kind(kind) {
    // The assert vanishes in NDEBUG builds, so FromParts and Parse test their ranges before they
    // construct a date.
    assert(ticks >= 0 && ticks <= MaxTicks && "RoundTripDate ticks out of range");
}

RoundTripDate RoundTripDate::UtcNow() { return {Clock::UtcNow(), KindEnum::Utc}; }

Result<RoundTripDate> RoundTripDate::FromParts(int year, int month, int day, int hour, int minute, int second,
                                               int64_t fractionTicks, KindEnum kind) {
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month))
        return Result<RoundTripDate>::Failure("date out of range");
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || fractionTicks < 0 ||
        fractionTicks >= TicksPerSecond)
        return Result<RoundTripDate>::Failure("time of day out of range");
    int64_t seconds = (hour * 60 + minute) * 60 + second;
    // The largest accepted fields give day 3652058 and 863,999,999,999 ticks within it, which is
    // exactly MaxTicks.
    return RoundTripDate(DayNumber(year, month, day) * TicksPerDay + seconds * TicksPerSecond + fractionTicks, kind);
}

int RoundTripDate::Year() const { return FromDayNumber(ticks / TicksPerDay).year; }

std::string RoundTripDate::ToRoundTripString() const {
    std::string text;
    WriteRoundTripString(text);
    return text;
}

void RoundTripDate::WriteRoundTripString(std::string& text) const {
    CivilDate date = FromDayNumber(ticks / TicksPerDay);
    int64_t ofDay = ticks % TicksPerDay;
    int64_t seconds = ofDay / TicksPerSecond;
    text.clear();
    text.reserve(28);
    AppendDigits(text, date.year, 4), text += '-', AppendDigits(text, date.month, 2), text += '-';
    AppendDigits(text, date.day, 2), text += 'T', AppendDigits(text, seconds / 3600, 2), text += ':';
    AppendDigits(text, seconds / 60 % 60, 2), text += ':', AppendDigits(text, seconds % 60, 2), text += '.';
    AppendDigits(text, ofDay % TicksPerSecond, 7);
    if (kind == KindEnum::Utc)
        text += 'Z';
}

Result<RoundTripDate> RoundTripDate::Parse(std::string_view text) {
    // The fields are read before any check: Digits answers -1 past the end, so short text needs no
    // length test of its own.
    int64_t year = Digits(text, 0, 4), month = Digits(text, 5, 2), day = Digits(text, 8, 2);
    int64_t hour = Digits(text, 11, 2), minute = Digits(text, 14, 2), second = Digits(text, 17, 2);
    if (year < 0 || month < 0 || day < 0 || hour < 0 || minute < 0 || second < 0 || !Expect(text, 4, '-') ||
        !Expect(text, 7, '-') || !Expect(text, 10, 'T') || !Expect(text, 13, ':') || !Expect(text, 16, ':'))
        return Invalid(text, "expected yyyy-MM-ddTHH:mm:ss");
    size_t position = 19;
    int64_t fraction = Fraction(text, position);
    if (fraction < 0)
        return Invalid(text, "empty fraction");

    KindEnum kind = KindEnum::Unspecified;
    int64_t offsetTicks = 0;
    if (Expect(text, position, 'Z')) {
        kind = KindEnum::Utc;
        ++position;
    } else if (Expect(text, position, '+') || Expect(text, position, '-')) {
        int64_t offsetHours = Digits(text, position + 1, 2), offsetMinutes = Digits(text, position + 4, 2);
        if (offsetHours < 0 || offsetMinutes < 0 || !Expect(text, position + 3, ':') || offsetHours > 14 ||
            offsetMinutes > 59)
            return Invalid(text, "bad offset");
        offsetTicks = (offsetHours * 60 + offsetMinutes) * ticksPerMinute * (text[position] == '-' ? -1 : 1);
        kind = KindEnum::Utc;
        position += 6;
    }
    if (position != text.size())
        return Invalid(text, "unexpected text after the time");

    auto date = FromParts(static_cast<int>(year), static_cast<int>(month), static_cast<int>(day),
                          static_cast<int>(hour), static_cast<int>(minute), static_cast<int>(second), fraction, kind);
    if (!date)
        return Invalid(text, date.Error().c_str());
    // "10:20:30+02:00" becomes 08:20:30 UTC. The range is tested again because
    // "0001-01-01T00:00:00+01:00" has valid fields but lands an hour before tick 0.
    int64_t utcTicks = date->Ticks() - offsetTicks;
    if (utcTicks < 0 || utcTicks > MaxTicks)
        return Invalid(text, "offset leaves the representable range");
    return RoundTripDate(utcTicks, kind);
}

} // namespace quill
