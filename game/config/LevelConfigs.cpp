#include "game/config/LevelConfigs.h"

#include "game/config/TableParsing.h"

#include <algorithm>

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
    auto found = std::find_if(Configs.begin(), Configs.end(),
                              [levelID](const LevelConfig& config) { return config.id == levelID; });
    return found == Configs.end() ? nullptr : &*found;
}

int32_t LevelConfigs::GetNumMaxPointsForLevelID(int32_t levelID) const {
    const LevelConfig* config = GetLevelConfigForLevelID(levelID);
    return config ? config->GetNumMaxPoints() : 2;
}

} // namespace quill
