/*
 * Builds the biome table by pairing the entries of two JSON documents by position, and finds rows
 * by level id. Both documents are parsed first; then each main entry goes through ParseRow with
 * the river entry at the same index, while one shared record of level numbers spans the whole loop
 * to catch repeats. The first fault ends the build, so callers get a full table or an error.
 */
#include "game/config/LevelBiomeConfigs.h"

#include "game/config/TableParsing.h"

#include <string>

namespace quill {

namespace {

// The row at `position`, with its river entry, under the numbering rule.
Result<LevelBiomeConfig> ParseRow(JsonValue entry, const std::vector<JsonValue>& riverEntries, size_t position,
                                  const std::string& riverName, TableParsing::LevelNumbers& numbers) {
    using Row = Result<LevelBiomeConfig>;
    // Positions count from 0: with 20 river entries, the 21st main entry fails here as having no
    // entry 20.
    if (position >= riverEntries.size())
        return Row::Failure(riverName + " has no entry " + std::to_string(position) + " (it has " +
                            std::to_string(riverEntries.size()) + ")");
    auto row = LevelBiomeConfig::Parse(entry, riverEntries[position]);
    if (!row)
        return row;
    // The number is claimed after the row has parsed, so a malformed row reports its own fault and
    // not a numbering one.
    if (auto fault = numbers.Claim(row->id, position, entry, "l"))
        return Row::Failure(*fault);
    return row;
}

} // namespace

Result<LevelBiomeConfigs> LevelBiomeConfigs::Parse(std::string_view jsonString, std::string_view riverJsonString,
                                                   std::string_view tableName, std::string_view riverTableName) {
    using Table = Result<LevelBiomeConfigs>;
    auto document = TableParsing::ParseDocument(jsonString, tableName);
    if (!document)
        return Table::Failure(document.Error());
    auto riverDocument = TableParsing::ParseDocument(riverJsonString, riverTableName);
    if (!riverDocument)
        return Table::Failure(riverDocument.Error());

    std::vector<JsonValue> entries = document->Root().Entries();
    std::vector<JsonValue> riverEntries = riverDocument->Root().Entries();
    const std::string riverName = riverTableName.empty() ? "the river table" : std::string(riverTableName);
    // Sized by the main table alone, so surplus river entries do not widen the range of permitted
    // level numbers.
    TableParsing::LevelNumbers numbers(entries.size(), TableParsing::Numbering::OneToRowCount);
    LevelBiomeConfigs table;
    table.Configs.reserve(entries.size());
    for (size_t position = 0; position < entries.size(); ++position) {
        auto row = ParseRow(entries[position], riverEntries, position, riverName, numbers);
        if (!row)
            return Table::Failure(TableParsing::RowFault(tableName, position, entries[position], "l", row.Error()));
        table.Configs.push_back(std::move(*row));
    }
    return table;
}

const LevelBiomeConfig* LevelBiomeConfigs::GetLevelBiomeConfigForLevelID(int32_t levelID) const {
    return TableParsing::FindById(Configs, levelID);
}

} // namespace quill
