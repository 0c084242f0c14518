/*
 * Works in two layers: text parsers that trim their input and insist that what is left is one
 * number, and row readers that fetch a JSON member and put its quoted key in front of a fault.
 * Fault texts grow outward in the same way, from the bare reason to the key, the row and the
 * table. LevelNumbers is the one piece with state: it remembers the numbers already claimed, so
 * each table needs its own object and one Claim per row.
 */
#include "game/config/TableParsing.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace quill::TableParsing {

namespace {

std::string Quoted(std::string_view key) { return "\"" + std::string(key) + "\""; }

} // namespace

// The result is a view into the caller's characters, so it must not outlive them. Blank input
// gives an empty view.
std::string_view Trim(std::string_view text) {
    constexpr std::string_view blanks = " \t\r\n";
    size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos)
        return {};
    size_t last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

std::optional<int32_t> ParseInteger(std::string_view text) {
    text = Trim(text);
    int32_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use and still reports success, so "12a" is
    // caught only by comparing end with the end of the text. 2147483648 sets error instead, being
    // one above the int32_t range.
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::optional<float> ParseDecimal(std::string_view text) {
    text = Trim(text);
    // from_chars ignores the C and C++ locales, unlike strtod and streams, so a device set to a
    // comma-decimal language reads "2.5" as 2.5. It also refuses a leading '+' and hex forms.
    double value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    // from_chars also accepts "inf" and "nan", and a value such as 1e39 fits a double but not a
    // float. Both must go before the cast, which is undefined for a finite value out of float
    // range.
    if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max())
        return std::nullopt;
    return static_cast<float>(value);
}

Result<std::vector<float>> ParseNumberList(std::string_view text, size_t count) {
    std::vector<std::string_view> pieces;
    // Without this test a blank text would count as one empty piece, and the fault would complain
    // about a bad number instead of "has 0 numbers".
    if (!Trim(text).empty()) {
        // Pieces after the first `count` are never read, however many commas follow.
        for (size_t start = 0; pieces.size() < count;) {
            size_t comma = text.find(',', start);
            // For "1,2,3" and a count of 2 this takes "1" and "2" and the loop ends. In "1,,2" the
            // middle piece is empty; it counts here and is refused by ParseDecimal below.
            pieces.push_back(text.substr(start, comma == std::string_view::npos ? text.npos : comma - start));
            if (comma == std::string_view::npos)
                break;
            start = comma + 1;
        }
    }
    if (pieces.size() < count)
        return Result<std::vector<float>>::Failure("has " + std::to_string(pieces.size()) + " numbers, needs " +
                                                   std::to_string(count));
    std::vector<float> numbers;
    numbers.reserve(count);
    for (size_t index = 0; index < count; ++index) {
        auto number = ParseDecimal(pieces[index]);
        if (!number)
            return Result<std::vector<float>>::Failure("number " + std::to_string(index + 1) + " \"" +
                                                       std::string(pieces[index]) + "\" is not a decimal number");
        numbers.push_back(*number);
    }
    return numbers;
}

Result<std::vector<float>> ReadNumberList(JsonValue row, std::string_view key, size_t count) {
    JsonValue value = row.Get(key);
    if (!value.IsPresent())
        return Result<std::vector<float>>::Failure(Quoted(key) + " is missing, needs " + std::to_string(count) +
                                                   " numbers");
    auto text = value.AsString();
    if (!text)
        return Result<std::vector<float>>::Failure(Quoted(key) + " is not a string");
    auto numbers = ParseNumberList(*text, count);
    // ParseNumberList words its faults to follow a key, giving for instance "offset" has 2
    // numbers, needs 3.
    if (!numbers)
        return Result<std::vector<float>>::Failure(Quoted(key) + " " + numbers.Error());
    return numbers;
}

Result<int32_t> ReadInteger(JsonValue row, std::string_view key, int32_t absent) {
    JsonValue value = row.Get(key);
    // Only a missing key yields the default, which is returned unchecked; a value that is present
    // but of the wrong kind is a failure.
    if (!value.IsPresent())
        return absent;
    auto number = value.AsInt();
    if (!number)
        return Result<int32_t>::Failure(Quoted(key) + " is not a 32-bit integer: " + Excerpt(value));
    return *number;
}

Result<float> ReadFloat(JsonValue row, std::string_view key, float absent) {
    JsonValue value = row.Get(key);
    if (!value.IsPresent())
        return absent;
    auto number = value.AsNumber();
    if (!number || !std::isfinite(*number) || std::fabs(*number) > std::numeric_limits<float>::max())
        return Result<float>::Failure(Quoted(key) + " is not a 32-bit number: " + Excerpt(value));
    return static_cast<float>(*number);
}

std::string Excerpt(JsonValue value) {
    constexpr size_t MaxBytes = 40;
    std::string text = value.Text();
    if (text.size() <= MaxBytes)
        return text;
    size_t cut = MaxBytes;
    // text[cut] is the first byte dropped. If a two-byte character fills bytes 39 and 40, text[40]
    // is a continuation byte, so cut steps back to 39 and the whole character is left out.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut; // not inside a UTF-8 sequence
    return text.substr(0, cut) + "...";
}

std::string NumberText(float value) {
    char buffer[32];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return error == std::errc() ? std::string(buffer, end) : std::string("?");
}

std::string TableFault(std::string_view table, std::string_view fault) {
    return table.empty() ? std::string(fault) : std::string(table) + ": " + std::string(fault);
}

Result<JsonDocument> ParseDocument(std::string_view text, std::string_view table) {
    auto document = JsonDocument::Parse(text);
    if (!document)
        return Result<JsonDocument>::Failure(TableFault(table, document.Error()));
    JsonValue root = document->Root();
    if (!root.IsObject() && !root.IsArray())
        return Result<JsonDocument>::Failure(TableFault(table, "the root is neither an object nor an array"));
    if (root.Size() == 0)
        return Result<JsonDocument>::Failure(TableFault(table, "the table has no rows"));
    return document;
}

std::string RowFault(std::string_view table, size_t position, JsonValue row, std::string_view idKey,
                     std::string_view fault) {
    std::string text = table.empty() ? std::string() : std::string(table) + " ";
    text += "row " + std::to_string(position);
    // The id is read from the row again, so a row that failed to build can still be named by its
    // number.
    if (auto id = row.Get(idKey).AsInt())
        text += " (" + std::string(idKey) + " " + std::to_string(*id) + ")";
    return text + ": " + std::string(fault);
}

LevelNumbers::LevelNumbers(size_t rowCount, Numbering numbering) : rowCount(rowCount), numbering(numbering) {}

std::string LevelNumbers::Rule() const {
    const std::string count = std::to_string(rowCount);
    return numbering == Numbering::OneToRowCount
               ? " (the " + count + " rows are numbered 1 to " + count + ", each once)"
               : " (rows are numbered from 1, each once)";
}

// Under OneToRowCount, N rows that all pass must hold every number from 1 to N, since none is out
// of range or repeated; no closing check for gaps is needed.
std::optional<std::string> LevelNumbers::Claim(int32_t id, size_t position, JsonValue row, std::string_view idKey) {
    // Presence is tested on the row itself because id alone cannot tell a missing key from a
    // default filled in while reading.
    if (!row.Get(idKey).IsPresent())
        return Quoted(idKey) + " is missing" + Rule();
    // Testing id < 1 first keeps negative numbers from the cast, where they would wrap to huge
    // values. With 10 rows, 11 fails under OneToRowCount and passes under FromOne.
    if (id < 1 || (numbering == Numbering::OneToRowCount && static_cast<size_t>(id) > rowCount))
        return Quoted(idKey) + " " + std::to_string(id) + " is out of range" + Rule();
    // try_emplace leaves an existing entry as it is, so taken->second is the position of the
    // earlier row.
    auto [taken, isNew] = positions.try_emplace(id, position);
    if (!isNew)
        return Quoted(idKey) + " " + std::to_string(id) + " is taken by row " + std::to_string(taken->second) + Rule();
    return std::nullopt;
}

} // namespace quill::TableParsing
