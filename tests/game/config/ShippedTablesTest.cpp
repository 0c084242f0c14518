/*
 * Checks the level, chaser, biome and river tables that ship with the game, both through the one
 * call that looks for a fault and row by row for levels 1 to 100. The last test points the shared
 * resources root at a damaged copy to see which resource gets the blame, then puts the default
 * root back.
 */
#include "game/config/ShippedTables.h"
#include "engine/resources/Resources.h"
#include "game/config/ChaserAIConfigs.h"
#include "game/config/LevelBiomeConfigs.h"
#include "game/config/LevelConfigs.h"
#include "support/SceneFixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>

namespace quill {
namespace {

constexpr int NumLevels = 100;

// A missing resource is parsed as empty text, and a failed parse yields an empty table, so the
// caller's row count fails with the cause already reported.
template <class Table>
Table Load(const char* resource, Result<Table> (*parse)(std::string_view, std::string_view)) {
    auto text = Resources::LoadText(resource);
    EXPECT_TRUE(text.has_value()) << resource;
    auto table = parse(text.value_or(""), resource);
    EXPECT_TRUE(table.Ok()) << table.Error();
    return table ? std::move(*table) : Table{};
}

TEST(ShippedTablesTest, EveryShippedTableBuilds) { EXPECT_EQ(ShippedTables::FirstFault(), ""); }

TEST(ShippedTablesTest, EveryLevelFromOneToOneHundredHasItsLevelChaserBiomeAndRiverRows) {
    auto levels = Load<LevelConfigs>(ShippedTables::LevelsResource, &LevelConfigs::Parse);
    auto chaser = Load<ChaserAIConfigs>(ShippedTables::ChaserAIResource, &ChaserAIConfigs::Parse);
    auto biomes = LevelBiomeConfigs::Parse(*Resources::LoadText(ShippedTables::LevelBiomesResource),
                                           *Resources::LoadText(ShippedTables::LevelBiomesRiverResource));
    ASSERT_TRUE(biomes.Ok()) << biomes.Error();
    // Exact counts, so together with the lookups below there is one row for each level and none to
    // spare.
    ASSERT_EQ(levels.Configs.size(), static_cast<size_t>(NumLevels));
    ASSERT_EQ(chaser.Configs.size(), static_cast<size_t>(NumLevels));
    ASSERT_EQ(biomes->Configs.size(), static_cast<size_t>(NumLevels));
    std::set<LevelBiomeConfig::LevelBiomeTypeEnum> biomeTypes;
    for (int id = 1; id <= NumLevels; ++id) {
        const LevelConfig* level = levels.GetLevelConfigForLevelID(id);
        ASSERT_NE(level, nullptr) << "level " << id;
        EXPECT_FALSE(level->StandardShapes.empty()) << "level " << id;
        EXPECT_NE(chaser.GetChaserAIConfigForLevelID(id), nullptr) << "level " << id;
        const LevelBiomeConfig* biome = biomes->GetLevelBiomeConfigForLevelID(id);
        ASSERT_NE(biome, nullptr) << "level " << id;
        biomeTypes.insert(biome->LevelBiomeType);
    }
    // Equals the types numbered 0 to 20.
    EXPECT_EQ(biomeTypes.size(), 21u) << "every biome type, wormholes included, is visited";
}

TEST(ShippedTablesTest, TheFirstFaultNamesTheResource) {
    TempFolder root;
    std::filesystem::create_directories(root.Path() / "JSON");
    // Copies of the real tables, so that the only faults are those planted below.
    for (const char* name : {"Levels", "ChaserAI", "LevelBiomes", "LevelBiomesRiver"})
        std::filesystem::copy_file(Resources::Locate(std::string("JSON/") + name, {".json"}).value(),
                                   root.Path() / "JSON" / (std::string(name) + ".json"));
    std::ofstream(root.Path() / "JSON" / "ChaserAI.json", std::ios::trunc) << R"([{"id": 1, "c": "3,1"}])";
    Resources::SetRoot(root.Path());
    std::string fault = ShippedTables::FirstFault();
    // Two tables are now missing, yet only ChaserAI is named: the search stops at its first fault,
    // and that table comes before the river.
    std::filesystem::remove(root.Path() / "JSON" / "LevelBiomesRiver.json");
    std::filesystem::remove(root.Path() / "JSON" / "ChaserAI.json");
    std::string missing = ShippedTables::FirstFault();
    // Reset before the checks, while the temporary folder still exists.
    Resources::SetRoot({});
    EXPECT_EQ(fault.rfind("JSON/ChaserAI: ", 0), 0u) << fault;
    EXPECT_EQ(missing, "JSON/ChaserAI: the resource is missing");
}

} // namespace
} // namespace quill
