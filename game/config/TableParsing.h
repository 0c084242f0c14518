// Reading helpers shared by the configuration tables: the document and its rows, the text
// pieces of a row (integers, decimal numbers, number lists) and the labels of failure texts.
// Everything here is pure: it never logs; the caller decides what a failure means.
//
// Failure texts read "<table> row <k> (<id key> <id>): <fault>", k counting rows from 0 in
// document order, so that the one log line a caller writes names the table, the row and the
// fault. An empty table name leaves the table out ("row <k> ...") for callers whose line
// already names it.
//
// Rows carry level numbers, each once, in any order. The level and biome tables number their N
// rows 1 to N: the level controller never advances past the row count, and every playable level
// needs its row, so a gap or a repeat leaves a level that cannot be played. The chaser table may
// leave levels out (their chasers keep the template's values), but a number below 1 or a repeat
// is a row that is never used.
#pragma once

#include "engine/core/Result.h"
#include "engine/json/Json.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace quill::TableParsing {

/// `text` without leading and trailing spaces, tabs and line breaks.
std::string_view Trim(std::string_view text);

/// Exactly one integer (optional '-', digits) after trimming; empty on anything else or overflow.
std::optional<int32_t> ParseInteger(std::string_view text);

/// Exactly one finite decimal number after trimming, always with a point as the decimal separator
/// whatever the process locale; empty on anything else or when it does not fit a 32-bit float.
std::optional<float> ParseDecimal(std::string_view text);

/// The first `count` comma-separated numbers of `text`; pieces after them are not read.
/// Fails with a fault text when there are fewer pieces or one of them is not a number.
Result<std::vector<float>> ParseNumberList(std::string_view text, size_t count);

/// The string member `key` of `row` read as a number list of `count` numbers (fails when the key
/// is absent, is no string, or holds too few numbers). The fault text names the key.
Result<std::vector<float>> ReadNumberList(JsonValue row, std::string_view key, size_t count);

/// The integer member `key` of `row`: `absent` when the key is missing, a failure when the value
/// is not an integral number fitting 32 bits.
Result<int32_t> ReadInteger(JsonValue row, std::string_view key, int32_t absent);

/// The number member `key` of `row` as a finite 32-bit float, `absent` when missing.
Result<float> ReadFloat(JsonValue row, std::string_view key, float absent);

/// The value's JSON text for a fault line, cut after 40 bytes (at a character boundary) with
/// "..." so that a huge value still gives one short line.
std::string Excerpt(JsonValue value);

/// `value` as the shortest decimal text that reads back the same ("2.5", "1e+30").
std::string NumberText(float value);

/// "<table>: <fault>", or the fault alone when `table` is empty.
std::string TableFault(std::string_view table, std::string_view fault);

/// The document `text` with an object or array root and at least one row. The failure text
/// starts with `table` (TableFault).
Result<JsonDocument> ParseDocument(std::string_view text, std::string_view table);

/// "<table> row <position> (<idKey> <id>): <fault>"; the id part is left out when `row` has no
/// integer `idKey`, the table part when `table` is empty.
std::string RowFault(std::string_view table, size_t position, JsonValue row, std::string_view idKey,
                     std::string_view fault);

/// How a table numbers its rows.
enum class Numbering {
    /// The N rows are numbered 1 to N.
    OneToRowCount,
    /// Any numbers from 1; levels without a row are allowed.
    FromOne,
};

/// Checks a table's numbering row by row, in document order.
class LevelNumbers {
public:
    LevelNumbers(size_t rowCount, Numbering numbering);
    /// Records the number `id` of the row at `position` (read from `row`'s `idKey`); the fault
    /// when it is missing, out of range, or taken by an earlier row.
    std::optional<std::string> Claim(int32_t id, size_t position, JsonValue row, std::string_view idKey);

private:
    std::string Rule() const;

    size_t rowCount;
    Numbering numbering;
    std::unordered_map<int32_t, size_t> positions; // the row that took each number
};

/// No further check of a built row.
struct NoRowCheck {
    template <class Row>
    std::optional<std::string> operator()(const Row&) const {
        return std::nullopt;
    }
};

/// Builds every row of `text` with `Row::Parse(JsonValue)`, in document order, applying
/// `numbering` to `Row::id` and then `check(row)` (a fault text or nothing) to each built row.
/// The first row that fails makes the whole document fail, with RowFault's text; so does a
/// document with no rows.
template <class Row, class Check = NoRowCheck>
Result<std::vector<Row>> ParseRows(std::string_view text, std::string_view table, std::string_view idKey,
                                   Numbering numbering, Check check = {}) {
    using Rows = Result<std::vector<Row>>;
    auto document = ParseDocument(text, table);
    if (!document)
        return Rows::Failure(document.Error());
    std::vector<JsonValue> entries = document->Root().Entries();
    LevelNumbers numbers(entries.size(), numbering);
    std::vector<Row> rows;
    rows.reserve(entries.size());
    for (size_t position = 0; position < entries.size(); ++position) {
        auto row = Row::Parse(entries[position]);
        std::optional<std::string> fault =
            row ? numbers.Claim(row->id, position, entries[position], idKey) : row.Error();
        if (!fault)
            fault = check(*row);
        if (fault)
            return Rows::Failure(RowFault(table, position, entries[position], idKey, *fault));
        rows.push_back(std::move(*row));
    }
    return rows;
}

/// The first row, in table order, whose `id` equals `id`; null when none does.
template <class Row>
const Row* FindById(const std::vector<Row>& rows, int32_t id) {
    for (const Row& row : rows)
        if (row.id == id)
            return &row;
    return nullptr;
}

} // namespace quill::TableParsing
