#include "game/config/ChaserAIConfigs.h"

#include "game/config/TableParsing.h"

#include <algorithm>

namespace quill {

Result<ChaserAIConfigs> ChaserAIConfigs::Parse(std::string_view jsonText, std::string_view tableName) {
    auto rows = TableParsing::ParseRows<ChaserAIConfig>(jsonText, tableName, "id");
    if (!rows)
        return Result<ChaserAIConfigs>::Failure(rows.Error());
    ChaserAIConfigs table;
    table.Configs = std::move(*rows);
    return table;
}

const ChaserAIConfig* ChaserAIConfigs::GetChaserAIConfigForLevelID(int32_t levelID) const {
    auto found = std::find_if(Configs.begin(), Configs.end(),
                              [levelID](const ChaserAIConfig& config) { return config.id == levelID; });
    return found == Configs.end() ? nullptr : &*found;
}

} // namespace quill
