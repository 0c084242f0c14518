#include "game/config/LevelBiomeConfigs.h"

#include "game/config/TableParsing.h"

#include <string>

namespace quill {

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
    if (entries.empty())
        return Table::Failure(std::string(tableName) + ": the table has no rows");
    LevelBiomeConfigs table;
    table.Configs.reserve(entries.size());
    for (size_t position = 0; position < entries.size(); ++position) {
        if (position >= riverEntries.size())
            return Table::Failure(TableParsing::RowFault(tableName, position, entries[position], "l",
                                                         std::string(riverTableName) + " has no entry " +
                                                             std::to_string(position) + " (it has " +
                                                             std::to_string(riverEntries.size()) + ")"));
        auto row = LevelBiomeConfig::Parse(entries[position], riverEntries[position]);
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
