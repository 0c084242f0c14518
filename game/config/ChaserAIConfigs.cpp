/*
 * Turns the chaser table's JSON into a vector of rows through the shared row parser and finds rows
 * by id; a failed parse passes its error on unchanged, so no partial table gets out.
 */
#include "game/config/ChaserAIConfigs.h"

#include "game/config/TableParsing.h"

namespace quill {

Result<ChaserAIConfigs> ChaserAIConfigs::Parse(std::string_view jsonText, std::string_view tableName) {
    auto rows = TableParsing::ParseRows<ChaserAIConfig>(jsonText, tableName, "id", TableParsing::Numbering::FromOne);
    if (!rows)
        return Result<ChaserAIConfigs>::Failure(rows.Error());
    ChaserAIConfigs table;
    table.Configs = std::move(*rows);
    return table;
}

const ChaserAIConfig* ChaserAIConfigs::GetChaserAIConfigForLevelID(int32_t levelID) const {
    return TableParsing::FindById(Configs, levelID);
}

} // namespace quill
