/*
 * Builds the achievement table from JSON text and chooses between the remote and the shipped
 * document. Load tries the remote text first when the rule picks it and falls back to the shipped
 * one if Parse refuses it. Parse fails as a whole on size or syntax, but drops single bad rows and
 * keeps the rest.
 */
#include "game/services/AchievementConfigs.h"

#include "engine/core/Log.h"
#include "game/config/TableParsing.h"
#include "game/config/TableSource.h"

namespace quill {

namespace {

using Parsed = Result<AchievementConfigs>;

// A linear search is enough, since MaxRows bounds the table at 256 rows.
bool IsTaken(const std::vector<AchievementConfig>& rows, std::string_view key) {
    for (const AchievementConfig& row : rows)
        if (row.Key == key)
            return true;
    return false;
}

void LogSkippedRow(std::string_view table, size_t position, std::string_view fault) {
    Log::Warning(std::string(table) + " row " + std::to_string(position) + ": " + std::string(fault) +
                 "; that achievement is skipped");
}

} // namespace

const AchievementConfig* AchievementConfigs::Get(std::string_view key) const {
    for (const AchievementConfig& config : Configs)
        if (config.Key == key)
            return &config;
    return nullptr;
}

Parsed AchievementConfigs::Parse(std::string_view jsonText, std::string_view tableName) {
    // Checked before parsing, so an oversized text costs no parsing work.
    if (jsonText.size() > MaxTextBytes)
        return Parsed::Failure(TableParsing::TableFault(
            tableName, std::to_string(jsonText.size()) + " bytes, more than " + std::to_string(MaxTextBytes)));
    auto document = TableParsing::ParseDocument(jsonText, tableName);
    if (!document)
        return Parsed::Failure(document.Error());
    const JsonValue root = document->Root();
    if (root.Size() > MaxRows)
        return Parsed::Failure(TableParsing::TableFault(tableName, std::to_string(root.Size()) + " rows, more than " +
                                                                       std::to_string(MaxRows)));
    AchievementConfigs table;
    const std::vector<JsonValue> rows = root.Entries();
    table.Configs.reserve(rows.size());
    // `position` starts at 0 and counts skipped rows too, so a logged number is the row's place in
    // the document, not its index in Configs. Only kept rows take a key: if row 0 is malformed and
    // row 1 has the same key in good form, row 1 is used.
    for (size_t position = 0; position < rows.size(); ++position) {
        auto row = AchievementConfig::Parse(rows[position]);
        if (!row)
            LogSkippedRow(tableName, position, row.Error());
        else if (IsTaken(table.Configs, row->Key))
            LogSkippedRow(tableName, position, "key \"" + row->Key + "\" repeats an earlier row");
        else
            table.Configs.push_back(std::move(*row));
    }
    return table;
}

AchievementConfigs AchievementConfigs::Load(std::string_view shippedText, std::string_view remoteText) {
    const TableText chosen = ChooseTableText(shippedText, remoteText, RemoteTextRule::LongerThanTenCharacters);
    if (chosen.fromRemote) {
        auto remote = Parse(chosen.text, RemoteKey);
        if (remote)
            return std::move(*remote);
        // No return here: a rejected remote table goes on to the shipped one.
        LogRemoteTableRejected(RemoteKey, remote.Error());
    }
    auto shipped = Parse(shippedText, Resource);
    if (shipped)
        return std::move(*shipped);
    // With the empty table returned below, Get gives null for every key, so callers need no
    // separate failure state.
    Log::Error(shipped.Error() + "; no achievement can be reported");
    return {};
}

} // namespace quill
