// Fuzzes the level table reader: any text must build a table the game can play or fail with a
// reason. A table that builds has rows 1 to N, each with standard shapes, every shape drawable.
#include "game/config/LevelConfigs.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string_view>

namespace {

using quill::LevelShapeConfig;

void Require(bool condition) {
    if (!condition)
        std::abort();
}

void CheckShapes(const std::vector<LevelShapeConfig>& shapes) {
    Require(!shapes.empty() && shapes.size() <= 1000);
    for (const LevelShapeConfig& shape : shapes)
        Require(shape.Points >= LevelShapeConfig::MinPoints && shape.Points <= LevelShapeConfig::MaxPoints);
}

void CheckRow(const quill::LevelConfig& row) {
    CheckShapes(row.StandardShapes);
    CheckShapes(row.BossShapes);
    CheckShapes(row.BossUnderlingShapes);
    Require(row.GetNumMaxPoints() >= LevelShapeConfig::MinPoints);
    std::set<quill::LevelShapeTypeEnum> types(row.AllowedShapeTypes.begin(), row.AllowedShapeTypes.end());
    Require(!types.empty() && types.size() == row.AllowedShapeTypes.size());
    for (quill::LevelShapeTypeEnum type : types)
        Require(static_cast<int32_t>(type) >= 0 && static_cast<int32_t>(type) <= 2);
    Require(std::isfinite(row.MovementSpeed));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto table = quill::LevelConfigs::Parse(text, "");
    if (!table) {
        Require(!table.Error().empty());
        return 0;
    }
    const auto& rows = table->Configs;
    Require(!rows.empty());
    size_t shapes = 0;
    for (const quill::LevelConfig& row : rows) {
        CheckRow(row);
        shapes += row.StandardShapes.size() + row.BossShapes.size() + row.BossUnderlingShapes.size();
    }
    Require(shapes <= 100000);
    // Every level the controller can reach has its own row.
    for (size_t id = 1; id <= rows.size(); ++id) {
        const quill::LevelConfig* row = table->GetLevelConfigForLevelID(static_cast<int32_t>(id));
        Require(row != nullptr && row->id == static_cast<int32_t>(id));
    }
    return 0;
}
