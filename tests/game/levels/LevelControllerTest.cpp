/*
 * Checks where the level controller gets its tables and how it moves between levels. Each test
 * starts a GameFixture, often with a small generated table passed in as remote settings, so that
 * the last level is known and close. Level outcomes are raised as referee events rather than
 * played, and the controller's reaction is read from its current level, the log and the recorded
 * events.
 */
#include "game/levels/LevelController.h"
#include "engine/core/Log.h"
#include "game/levels/Level.h"
#include "game/levels/LevelReferee.h"
#include "support/EventRecorder.h"
#include "support/GameFixture.h"

#include <gtest/gtest.h>

namespace quill {
namespace {

// Ids run from 1 without gaps, as the range check on ids requires. Rows(2) gives [{"id": 1, "s":
// ["3,1"]}, {"id": 2, "s": ["3,1"]}].
std::string Rows(int count) {
    std::string rows = "[";
    for (int id = 1; id <= count; ++id)
        rows += (id > 1 ? ", " : "") + std::string(R"({"id": )") + std::to_string(id) + R"(, "s": ["3,1"]})";
    return rows + "]";
}

TEST(LevelControllerTest, TablesComeFromTheShippedResourcesAndTheLevelLimitStaysAHundred) {
    GameFixture game;
    LevelController& controller = *LevelController::Instance;
    ASSERT_TRUE(controller.levelConfigs.has_value());
    ASSERT_TRUE(controller.chaserAIConfigs.has_value());
    EXPECT_EQ(controller.levelConfigs->Configs.size(), 100u);
    EXPECT_EQ(controller.GetNumLevels(), 100);
    // An id far beyond the 100 rows still gets an answer instead of a failed lookup.
    EXPECT_EQ(controller.GetNumMaxPointsForLevelID(1000), 2);
}

TEST(LevelControllerTest, ARemoteTableReplacesTheShippedOneAndABrokenOneIsRejected) {
    {
        GameFixture game(GameSettings{Rows(20), "", R"("Level_NumMaxLevels": 20)"});
        // The first check looks at the rows of the replaced table, the second at the level limit,
        // which is lowered to 20 in the same settings.
        EXPECT_EQ(LevelController::Instance->levelConfigs->Configs.size(), 20u);
        EXPECT_EQ(LevelController::Instance->GetNumLevels(), 20);
    }
    // The line names the remote key, not the shipped resource.
    const std::pair<const char*, const char*> broken[] = {
        {R"([{"id": 1, "s": ["3;1"]}, {"id": 2}, {"id": 3}])", "row 0 (id 1): \"s\" element 0"},
        // Once took all memory, and again on every start from the cache.
        {R"([{"id": 1, "s": ["2000000000,1"]}])",
         "row 0 (id 1): \"s\" element 0 \"2000000000,1\" has 2000000000 points"},
        {R"([{"id": 2, "s": ["3,1"]}, {"id": 3, "s": ["3,1"]}])", "row 1 (id 3): \"id\" 3 is out of range"},
    };
    // The capture is created before the game because the table is rejected while the game starts.
    // One bad row discards the whole remote table: all 100 shipped rows are back, with nothing
    // merged. In the last case the table has two rows, so id 2 passes and id 3 is the one out of
    // range.
    for (const auto& [table, fault] : broken) {
        LogCapture log;
        GameFixture game(GameSettings{table});
        EXPECT_EQ(LevelController::Instance->levelConfigs->Configs.size(), 100u);
        EXPECT_EQ(log.Count(std::string("Remote Level_Configs rejected: ") + fault), 1) << table;
    }
}

TEST(LevelControllerTest, ReloadingCreatesTheNewLevelAtOnceAndReportsIt) {
    GameFixture game(GameSettings{Rows(20)});
    EventRecorder events;
    game.StartNewGame(2);
    game.Step(2);
    Level* first = game.CurrentLevel();
    ASSERT_NE(first, nullptr);
    LevelController::Instance->ReloadCurrentLevel();
    // No frame is stepped after the reload, so the new level has to be in place when the call
    // returns.
    Level* reloaded = game.CurrentLevel();
    ASSERT_NE(reloaded, nullptr);
    EXPECT_NE(reloaded, first);
    EXPECT_EQ(reloaded->ID, 2);
    EXPECT_EQ(events.LastArguments("onLevelReloaded"), reloaded->Identity());
    // The old level is still read through its pointer here, so it has to outlive the reload call.
    EXPECT_EQ(events.LastArguments("onLevelUnloaded"), first->Identity());
}

TEST(LevelControllerTest, TheLastRowWinsTheGameAndLoadNextLevelGoesNoFurther) {
    GameFixture game(GameSettings{Rows(20)});
    LogCapture log;
    game.StartNewGame(20);
    game.Step(2);
    Level* last = game.CurrentLevel();
    ASSERT_NE(last, nullptr);
    // Raising the success directly spares playing the level; 20 is the last of the 20 rows, which
    // makes it a win.
    LevelReferee::onLevelSuccess.Raise(last);
    EXPECT_EQ(log.Count("the game is won"), 1);
    LevelController::Instance->LoadNextLevel();
    game.Step(2);
    EXPECT_EQ(game.CurrentLevel(), nullptr);
    // A null level together with the id -1 is how the controller stands when no level is loaded.
    EXPECT_EQ(LevelController::Instance->currentLevelID, -1);

    // The same fixture goes on from the cleared state, which also shows that a new game can start
    // after the last level. From 19 there is one more row, so loading moves on to 20.
    game.StartNewGame(19);
    game.Step(2);
    LevelController::Instance->LoadNextLevel();
    game.SkipOffer();
    game.Step(2);
    ASSERT_NE(game.CurrentLevel(), nullptr);
    EXPECT_EQ(game.CurrentLevel()->ID, 20);
}

TEST(LevelControllerTest, AFailedLevelIsGameOverUnlessTheGameIsPaused) {
    GameFixture game(GameSettings{Rows(3)});
    EventRecorder events;
    game.StartNewGame(1);
    game.Step(2);
    GameManager::Instance->Pause();
    LevelReferee::onLevelFailed.Raise(game.CurrentLevel(), LevelFailureReason::AIWon);
    EXPECT_EQ(events.Count("onGameOver"), 0);
    GameManager::Instance->Play();
    // The count is 1 and not 2: the failure raised during the pause was dropped, not kept for when
    // play resumes.
    LevelReferee::onLevelFailed.Raise(game.CurrentLevel(), LevelFailureReason::AIWon);
    EXPECT_EQ(events.Count("onGameOver"), 1);
}

} // namespace
} // namespace quill
