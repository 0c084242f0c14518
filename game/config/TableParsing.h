// Reading helpers shared by the configuration tables: the document and its rows, the text
// pieces of a row (integers, decimal numbers, number lists) and the labels of failure texts.
// Everything here is pure: it never logs; the caller decides what a failure means.
//
// Failure texts read "<table> row <k> (<id key> <id>): <fault>", k counting rows from 0 in
// document order, so that the one log line a caller writes names the table, the row and the
// fault.
#pragma once

#include "engine/core/Result.h"
#include "engine/json/Json.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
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

/// The document `text` with an object or array root. The failure text starts with `table`.
Result<JsonDocument> ParseDocument(std::string_view text, std::string_view table);

/// "<table> row <position> (<idKey> <id>): <fault>"; the id part is left out when `row` has no
/// integer `idKey`.
std::string RowFault(std::string_view table, size_t position, JsonValue row, std::string_view idKey,
                     std::string_view fault);

/// Builds every row of `text` with `Row::Parse(JsonValue)`, in document order. The first row
/// that fails makes the whole document fail, with RowFault's text; so does a document with no rows.
template <class Row>
Result<std::vector<Row>> ParseRows(std::string_view text, std::string_view table, std::string_view idKey) {
    auto document = ParseDocument(text, table);
    if (!document)
        return Result<std::vector<Row>>::Failure(document.Error());
    std::vector<JsonValue> entries = document->Root().Entries();
    if (entries.empty())
        return Result<std::vector<Row>>::Failure(std::string(table) + ": the table has no rows");
    std::vector<Row> rows;
    rows.reserve(entries.size());
    for (size_t position = 0; position < entries.size(); ++position) {
        auto row = Row::Parse(entries[position]);
        if (!row)
            return Result<std::vector<Row>>::Failure(RowFault(table, position, entries[position], idKey, row.Error()));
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
