#include "game/config/LevelConfigs.h"

#include "game/config/TableParsing.h"

namespace quill {

Result<LevelConfigs> LevelConfigs::Parse(std::string_view jsonText, std::string_view tableName) {
    auto rows = TableParsing::ParseRows<LevelConfig>(jsonText, tableName, "id");
    if (!rows)
        return Result<LevelConfigs>::Failure(rows.Error());
    LevelConfigs table;
    table.Configs = std::move(*rows);
    return table;
}

const LevelConfig* LevelConfigs::GetLevelConfigForLevelID(int32_t levelID) const {
    return TableParsing::FindById(Configs, levelID);
}

int32_t LevelConfigs::GetNumMaxPointsForLevelID(int32_t levelID) const {
    const LevelConfig* config = GetLevelConfigForLevelID(levelID);
    return config ? config->GetNumMaxPoints() : 2;
}

} // namespace quill
