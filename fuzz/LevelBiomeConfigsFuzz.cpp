// Fuzzes the biome table reader with its river table. The input is the main document, a NUL byte
// and the river document; without a NUL the one text serves as both (its rows may carry "t", "m"
// and "r" at once). Any input must build a table or fail with a reason; a table that builds has
// levels 1 to N and finite colours.
#include "game/config/LevelBiomeConfigs.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

using quill::Color;
using quill::LevelBiomeConfig;

void Require(bool condition) {
    if (!condition)
        std::abort();
}

void CheckColor(const Color& color) {
    for (float channel : {color.r, color.g, color.b, color.a})
        Require(std::isfinite(channel) && channel >= 0.0f);
}

void CheckRow(const LevelBiomeConfig& row) {
    const auto type = static_cast<int32_t>(row.LevelBiomeType);
    Require(type >= 0 && type <= 20);
    Require(std::string_view(ToString(row.LevelBiomeType)) != "?");
    Require(row.IsWormhole() == (type >= 11));
    for (const Color* color :
         {&row.terrainColor, &row.gridColor, &row.fogColor, &row.riverColor, &row.riverHighlightColor})
        CheckColor(*color);
    Require(row.fogColor.a == 0.1f);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    size_t split = input.find('\0');
    std::string_view main = input.substr(0, split);
    std::string_view river = split == std::string_view::npos ? input : input.substr(split + 1);
    auto table = quill::LevelBiomeConfigs::Parse(main, river, "", "");
    if (!table) {
        Require(!table.Error().empty());
        return 0;
    }
    const auto& rows = table->Configs;
    Require(!rows.empty());
    for (const LevelBiomeConfig& row : rows)
        CheckRow(row);
    for (size_t id = 1; id <= rows.size(); ++id) {
        const LevelBiomeConfig* row = table->GetLevelBiomeConfigForLevelID(static_cast<int32_t>(id));
        Require(row != nullptr && row->id == static_cast<int32_t>(id));
    }
    return 0;
}
