#include "game/config/LevelConfigs.h"

#include "game/config/TableParsing.h"

#include <optional>
#include <string>

namespace quill {

namespace {

// Each list is bounded by the row, but a 1 MiB document of such rows could still expand to a
// few hundred megabytes; the shipped table has fewer than 800 shapes in all.
constexpr size_t MaxShapesPerTable = 100000;

} // namespace

Result<LevelConfigs> LevelConfigs::Parse(std::string_view jsonText, std::string_view tableName) {
    size_t shapes = 0;
    auto withinBudget = [&shapes](const LevelConfig& row) -> std::optional<std::string> {
        shapes += row.StandardShapes.size() + row.BossShapes.size() + row.BossUnderlingShapes.size();
        if (shapes > MaxShapesPerTable)
            return "the table would have more than " + std::to_string(MaxShapesPerTable) + " shapes";
        return std::nullopt;
    };
    auto rows = TableParsing::ParseRows<LevelConfig>(jsonText, tableName, "id", TableParsing::Numbering::OneToRowCount,
                                                     withinBudget);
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
