// The terrain in the game scene: each level announces its biome, the offsets scroll (twice per
// frame, never while paused, never reset), the menu hides the ground and the horizon and a level
// shows them, the banner's biome comes from the terrain, and bad biome tables or missing rows
// fall back to a biome with one log line.
#include "game/world/TerrainController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Text.h"
#include "game/levels/Level.h"
#include "game/world/SkyboxController.h"
#include "support/EventRecorder.h"
#include "support/GameFixture.h"

#include <gtest/gtest.h>

namespace quill {
namespace {

using Type = LevelBiomeConfig::LevelBiomeTypeEnum;

// Waits first for the biome and then for the level. If the first wait fails the second is skipped,
// so a false result covers both cases. The terrain instance is read without a null check, so the
// game fixture must exist before this is called.
bool WaitForLevel(GameFixture& game) {
    return game.StepUntil([] { return TerrainController::Instance->GetCurrentLevelBiomeConfig() != nullptr; }) &&
           game.StepUntil([&] { return game.CurrentLevel() != nullptr; });
}

TEST(TerrainControllerTest, EachLevelAnnouncesItsBiomeAndTheCanyonBringsTheWater) {
    const struct {
        int level;
        Type type;
        bool water;
    } cases[] = {{5, Type::Grassland, false}, {23, Type::Canyon, true}, {9, Type::Wormhole, false}};
    for (const auto& c : cases) {
        // A fresh game for each case, so the event count starts at zero and no water state carries
        // over from the case before.
        GameFixture game;
        // The recorder has to be there before the game starts, or it could miss the announcement.
        EventRecorder events;
        game.StartNewGame(c.level);
        ASSERT_TRUE(game.StepUntil([&] { return events.Count("onBiomeChanged") > 0; })) << c.level;
        // For level 5 the expected text is "Biome(level 5, Grassland)".
        EXPECT_EQ(events.LastArguments("onBiomeChanged"),
                  "Biome(level " + std::to_string(c.level) + ", " + ToString(c.type) + ")");
        EXPECT_EQ(TerrainController::Instance->GetCurrentLevelBiomeConfig()->LevelBiomeType, c.type);
        EXPECT_EQ(TerrainController::Instance->WaterTerrain->ActiveSelf(), c.water) << c.level;
    }
}

TEST(TerrainControllerTest, OffsetsGrowTwicePerFrameExceptWhilePausedAndTheWaterRunsOneStepAhead) {
    GameFixture game;
    TerrainController& terrain = *TerrainController::Instance;
    const float before = terrain.terrainOffset;
    game.Step(3);
    // Three frames with two increments each make six steps of the movement speed.
    EXPECT_NEAR(terrain.terrainOffset - before, 6.0f * terrain.MovementSpeed, 1e-5f);
    // Dividing the star offset by its speed gives the number of star steps so far. The grid lines
    // take two steps for each of those, so after 10 star steps their offset is 20 times their own
    // speed.
    EXPECT_NEAR(terrain.gridLinesOffset,
                terrain.starGridOffset / terrain.StarGridMovementSpeed * terrain.GridLinesMovementSpeed * 2.0f, 1e-3f);
    const float ground = terrain.Terrain->GetComponent<MeshRenderer>()->GetMaterial()->GetVector("TerrainOffset").y;
    const float water = terrain.WaterTerrain->GetComponent<MeshRenderer>()->GetMaterial()->GetVector("TerrainOffset").y;
    // The two materials are written at different points of the same frame, with one increment
    // between them, so the difference is one movement speed whatever the total offset is.
    EXPECT_NEAR(water - ground, terrain.MovementSpeed, 1e-5f);

    GameManager::Instance->Pause();
    const float paused = terrain.terrainOffset;
    game.Step(5);
    // Exact equality is right here: while paused nothing may be added, so there is no rounding to
    // allow for.
    EXPECT_EQ(terrain.terrainOffset, paused);
}

TEST(TerrainControllerTest, TheMenuHidesTheGroundAndHorizonAndALevelShowsThemAndNamesItsBiome) {
    GameFixture game;
    // Both references are used again once the level runs, so this test also depends on the two
    // controllers surviving the change from menu to level.
    TerrainController& terrain = *TerrainController::Instance;
    Material& sky = *SkyboxController::Instance->skyBoxMaterial;
    EXPECT_FALSE(terrain.Terrain->ActiveSelf());
    EXPECT_EQ(sky.GetInt("ShowHorizon"), 0);
    game.StartNewGame(14);
    ASSERT_TRUE(WaitForLevel(game));
    game.StepSeconds(0.5);
    EXPECT_TRUE(terrain.Terrain->ActiveSelf());
    EXPECT_EQ(sky.GetInt("ShowHorizon"), 1);
    GameObject* banner = game.Fixture().GetScene().FindObject("LevelBiomeText");
    ASSERT_NE(banner, nullptr);
    // The banner shows the biome's name in capitals, unlike the mixed case in the event text.
    EXPECT_EQ(banner->GetComponent<Text>()->GetText(), "DESERT");
}

TEST(TerrainControllerTest, BadBiomeInputFallsBackWithOneLogLine) {
    // One row naming a biome type that does not exist: the remote table is refused, the shipped
    // one serves.
    {
        // The capture comes before the game fixture because the table is read while the fixture is
        // being built; the line is counted before a single step is made.
        LogCapture log;
        GameFixture game(GameSettings{"", "",
                                      R"("Level_Biomes": [{"l": 1, "b": "42", "t": "0,0,0,0,0,0,0,0,0,0,0",)"
                                      R"( "m": "0,0,0,0,0,0,0,0"}])"});
        EXPECT_EQ(log.Count("\"b\" 42 is not a biome type"), 1);
        // Level 5 is Grassland in the shipped table, the same pair as in the first test, so this
        // result shows which table is in use.
        game.StartNewGame(5);
        ASSERT_TRUE(WaitForLevel(game));
        EXPECT_EQ(TerrainController::Instance->GetCurrentLevelBiomeConfig()->LevelBiomeType, Type::Grassland);
    }
    // A table of two rows and a level beyond them: that level is played in the first biome.
    {
        LogCapture log;
        const std::string row =
            R"({"l": %, "b": "4", "t": "40,55,85,30,75,140,35,30,95,2,4", "m": "5,2,0,0.1,0.3,0.7,0.9,1"})";
        // Works on a copy of the template and replaces its one percent sign by the number. A
        // template without that sign would make replace throw, since find would return npos.
        auto rowFor = [&](int id) {
            std::string text = row;
            text.replace(text.find('%'), 1, std::to_string(id));
            return text;
        };
        const std::string river = R"({"r": "0,0,0,200,80,60,190,40,100,0.45,0.48,0.52,0.55"})";
        GameFixture game(GameSettings{"", "",
                                      R"("Level_Biomes": [)" + rowFor(1) + ", " + rowFor(2) +
                                          R"(], "Level_Biomes_River": [)" + river + ", " + river + "]"});
        EventRecorder events;
        // Level 4 lies beyond the two rows, so no row can match it.
        game.StartNewGame(4);
        ASSERT_TRUE(game.StepUntil([&] { return events.Count("onBiomeChanged") > 0; }));
        // The text names level 1 and not 4, because the config that is announced is the first row
        // with its own id.
        EXPECT_EQ(events.LastArguments("onBiomeChanged"), "Biome(level 1, Desert)");
        EXPECT_EQ(log.Count("Level 4 has no biome row"), 1);
        EXPECT_EQ(TerrainController::Instance->GetCurrentLevelBiomeConfig()->id, 1);
    }
}

TEST(TerrainControllerTest, ADeveloperAidStepsThroughTheBiomesAndWrapsToTheFirst) {
    GameFixture game;
    TerrainController& terrain = *TerrainController::Instance;
    EventRecorder events;
    LogCapture log;
    const int rows = static_cast<int>(terrain.levelBiomeConfigs->Configs.size());
    // One below the last id, so the first call lands on the last row and the second must wrap.
    // With 10 rows the ids go from 9 to 10 and then to 1.
    terrain.levelID = rows - 1;
    terrain.ChangeBiome();
    EXPECT_EQ(events.LastArguments("onBiomeChanged"),
              "Biome(level " + std::to_string(rows) + ", " +
                  ToString(terrain.levelBiomeConfigs->Configs.back().LevelBiomeType) + ")");
    terrain.ChangeBiome();
    // Ids start at 1, so the wrap goes to 1 and not to 0.
    EXPECT_EQ(terrain.levelID, 1);
    EXPECT_TRUE(log.Contains("levelID: 1"));
    EXPECT_EQ(events.Count("onBiomeChanged"), 2);
}

} // namespace
} // namespace quill
