/*
 * Formats one analytics event as a line of JSON in a buffer the caller owns. FormatAnalyticsLine
 * pushes the pieces in order through a LineBuffer, which records an overflow instead of stopping,
 * so only the final length needs checking. Names, string values and the session pass through
 * PutQuoted, which escapes them and checks their UTF-8; the time is built separately in a small
 * local array. No mutable state is shared, so threads may format at once into different buffers.
 */
#include "engine/services/AnalyticsLine.h"

#include "engine/platform/Clock.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstring>

namespace quill {

namespace {

constexpr char hexDigits[] = "0123456789abcdef";
constexpr std::string_view replacementCharacter = "\xEF\xBF\xBD";

// Appends into a fixed buffer and remembers when something did not fit.
class LineBuffer {
public:
    LineBuffer(char* out, size_t capacity) : out(out), capacity(capacity) {}

    void Put(char c) {
        if (length < capacity)
            out[length++] = c;
        else
            overflowed = true;
    }
    void Put(std::string_view text) {
        // `length` never exceeds `capacity`, so the subtraction cannot wrap. A text goes in whole
        // or not at all.
        if (text.size() > capacity - length) {
            overflowed = true;
            return;
        }
        std::memcpy(out + length, text.data(), text.size());
        length += text.size();
    }
    template <class Number>
    void PutNumber(Number value) {
        // Without a precision, to_chars gives the shortest text that reads back as the same float
        // (0.1f becomes 0.1), whatever the locale. It adds no terminator.
        auto result = std::to_chars(out + length, out + capacity, value);
        if (result.ec != std::errc())
            overflowed = true;
        else
            length = static_cast<size_t>(result.ptr - out);
    }
    void PutQuoted(std::string_view text);
    // Overflow is sticky: after a long piece is skipped, a shorter one may still fit, leaving a
    // line with a hole that must not count as written.
    size_t Length() const { return overflowed ? 0 : length; }

private:
    void PutControl(unsigned char c);

    char* out;
    size_t capacity;
    size_t length = 0;
    bool overflowed = false;
};

// The length of the well-formed UTF-8 sequence that starts `text`, or 0 when it is not one
// (overlong forms, surrogates and code points above U+10FFFF included).
size_t Utf8SequenceLength(std::string_view text) {
    auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    // `text` must hold at least one byte.
    unsigned char lead = byte(0);
    size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    // Leads below 0xC2 are continuation bytes or start overlong two-byte forms. The size check
    // must come before the later bytes are read.
    if (lead < 0xC2 || lead > 0xF4 || text.size() < length)
        return 0;
    unsigned char low = 0x80, high = 0xBF; // the allowed range of the second byte
    // The second byte decides these cases: E0 80 would be overlong, ED A0 a surrogate, F0 80
    // overlong, and F4 90 above U+10FFFF.
    if (lead == 0xE0)
        low = 0xA0;
    else if (lead == 0xED)
        high = 0x9F;
    else if (lead == 0xF0)
        low = 0x90;
    else if (lead == 0xF4)
        high = 0x8F;
    if (byte(1) < low || byte(1) > high)
        return 0;
    for (size_t i = 2; i < length; ++i)
        if ((byte(i) & 0xC0) != 0x80)
            return 0;
    return length;
}

void LineBuffer::PutControl(unsigned char c) {
    switch (c) {
    case '\n': Put("\\n"); return;
    case '\r': Put("\\r"); return;
    case '\t': Put("\\t"); return;
    case '\b': Put("\\b"); return;
    case '\f': Put("\\f"); return;
    default: break;
    }
    const char escaped[] = {'\\', 'u', '0', '0', hexDigits[c >> 4], hexDigits[c & 0xF]};
    Put(std::string_view(escaped, sizeof escaped));
}

void LineBuffer::PutQuoted(std::string_view text) {
    Put('"');
    size_t i = 0;
    while (i < text.size()) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '"' || c == '\\') {
            Put('\\');
            Put(static_cast<char>(c));
        } else if (c < 0x20) {
            PutControl(c);
        } else if (c < 0x80) {
            Put(static_cast<char>(c));
        } else if (size_t sequence = Utf8SequenceLength(text.substr(i)); sequence > 0) {
            Put(text.substr(i, sequence));
            i += sequence;
            continue;
        } else {
            // One replacement per bad byte, then the scan resumes at the next: E2 82 followed by
            // 'A' gives two replacements and the 'A'.
            Put(replacementCharacter);
        }
        ++i;
    }
    Put('"');
}

// The last branch assumes a string; std::get throws if the variant holds a type not tested before
// it, so a new alternative needs its own branch.
void PutValue(LineBuffer& line, const AnalyticsParameter::Value& value) {
    if (const bool* flag = std::get_if<bool>(&value))
        line.Put(*flag ? std::string_view("true") : std::string_view("false"));
    else if (const int32_t* number = std::get_if<int32_t>(&value))
        line.PutNumber(*number);
    else if (const float* real = std::get_if<float>(&value)) {
        if (std::isfinite(*real))
            line.PutNumber(*real);
        else
            line.Put("null"); // JSON has no NaN or infinity
    } else
        line.PutQuoted(std::get<std::string>(value));
}

// Writes only the lowest two decimal digits, so callers can pass larger values: 2026 gives "26",
// and 2026 / 100 gives "20".
void PutTwoDigits(char* out, unsigned value) {
    out[0] = static_cast<char>('0' + value / 10 % 10);
    out[1] = static_cast<char>('0' + value % 10);
}

} // namespace

void FormatUtcMilliseconds(int64_t utcTicks, char (&out)[UtcMillisecondsTextLength]) {
    using namespace std::chrono;
    constexpr int64_t maxTicks = 3'155'378'975'999'999'999; // 9999-12-31T23:59:59.9999999
    // Clamping keeps the year within the four digits that the fixed layout has room for.
    int64_t ticks = utcTicks < 0 ? 0 : utcTicks > maxTicks ? maxTicks : utcTicks;
    int64_t dayNumber = ticks / Clock::TicksPerDay;
    int64_t ticksOfDay = ticks % Clock::TicksPerDay;
    constexpr int64_t unixEpochDays = Clock::UnixEpochTicks / Clock::TicksPerDay;
    // sys_days counts from 1970 while ticks count from year 1, so the epoch's day number is
    // subtracted; earlier dates simply give negative days.
    year_month_day date{sys_days{days{dayNumber - unixEpochDays}}};
    auto year = static_cast<unsigned>(static_cast<int>(date.year()));
    // Division truncates, so 59.9999 s stays 59.999 and never carries into the next minute.
    int64_t milliseconds = ticksOfDay / (Clock::TicksPerSecond / 1000);
    auto seconds = static_cast<unsigned>(milliseconds / 1000);
    PutTwoDigits(out, year / 100);
    PutTwoDigits(out + 2, year);
    out[4] = '-';
    PutTwoDigits(out + 5, static_cast<unsigned>(date.month()));
    out[7] = '-';
    PutTwoDigits(out + 8, static_cast<unsigned>(date.day()));
    out[10] = 'T';
    PutTwoDigits(out + 11, seconds / 3600);
    out[13] = ':';
    PutTwoDigits(out + 14, seconds / 60 % 60);
    out[16] = ':';
    PutTwoDigits(out + 17, seconds % 60);
    out[19] = '.';
    auto fraction = static_cast<unsigned>(milliseconds % 1000);
    // For 678 this writes '6', and the call below adds "78".
    out[20] = static_cast<char>('0' + fraction / 100);
    PutTwoDigits(out + 21, fraction);
    out[23] = 'Z';
}

size_t FormatAnalyticsLine(const AnalyticsLineFields& fields, char* out, size_t capacity) {
    LineBuffer line(out, capacity);
    line.Put(R"({"name":)");
    line.PutQuoted(fields.name);
    line.Put(R"(,"params":{)");
    // Null parameters still give an empty "params" object.
    if (fields.parameters) {
        bool first = true;
        for (const AnalyticsParameter& parameter : *fields.parameters) {
            if (!first)
                line.Put(',');
            first = false;
            line.PutQuoted(parameter.name);
            line.Put(':');
            PutValue(line, parameter.value);
        }
    }
    char time[UtcMillisecondsTextLength];
    FormatUtcMilliseconds(fields.utcTicks, time);
    line.Put(R"(},"time":")");
    // The array has no terminator, so its size sets the length.
    line.Put(std::string_view(time, sizeof time));
    line.Put(R"(","session":)");
    line.PutQuoted(fields.session);
    line.Put(R"(,"seq":)");
    line.PutNumber(fields.sequence);
    // Newlines inside strings are escaped, so this is the line's only raw one; AnalyticsLogFile
    // splits and counts events by it.
    line.Put("}\n");
    return line.Length();
}

} // namespace quill
