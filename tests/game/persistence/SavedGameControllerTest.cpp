/*
 * Plays through several runs of the game on one data folder to check when a saved game can be
 * resumed and what resuming restores. Within a run, the controller saves once a level has loaded;
 * the next run loads that file as it starts, and raising the resume event applies it. The inner
 * scopes matter, because a run has to be torn down before the next one starts on the same folder.
 */
#include "game/persistence/SavedGameController.h"

#include "engine/core/GameObject.h"
#include "engine/platform/SaveWriter.h"
#include "game/levels/Level.h"
#include "game/levels/LevelController.h"
#include "game/persistence/StoredDataController.h"
#include "game/player/PowerUpSlot.h"
#include "game/player/PowerUpsController.h"
#include "game/screens/UIController.h"
#include "support/EventRecorder.h"
#include "support/GameFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace quill {
namespace {

using Difficulty = GameManager::DifficultyEnum;

// Each GameFixture on `data` is one run of the program.
class SavedGameControllerTest : public testing::Test {
protected:
    // Waits for the controller as well as the level, because the tests look at the stored game
    // right afterwards and the level being current does not show that the controller has taken
    // note of it.
    static bool StepUntilLevelLoaded(GameFixture& game, int levelID) {
        return game.StepUntil([levelID] {
            Level* level = LevelController::Instance->CurrentLevel;
            return level && level->ID == levelID && SavedGameController::Instance->CurrentLevelID == levelID;
        });
    }
    static PowerUpsController& PowerUps() { return *PowerUpsController::Instance; }
    static SavedGameController& Saved() { return *SavedGameController::Instance; }

    // Belongs to the test rather than to a run, so the files outlast each GameFixture.
    TempFolder data;
};

TEST_F(SavedGameControllerTest, OnlyTheFirstLevelPlayedLeavesNothingToResume) {
    {
        GameFixture game({}, 1, data.Path());
        EventRecorder events;
        game.StartNewGame(1, Difficulty::Hard);
        ASSERT_TRUE(StepUntilLevelLoaded(game, 1));
        // The file does exist and names level 1; it is the level number that makes HasSavedGame
        // answer false, here and again in the next run.
        EXPECT_EQ(StoredDataController::LoadSavedGameData()->currentLevelID, 1);
        EXPECT_FALSE(Saved().HasSavedGame());
    }
    // Created before the run because the event is raised while GameFixture is being constructed.
    EventRecorder events;
    GameFixture nextRun({}, 1, data.Path());
    EXPECT_EQ(events.Count("onLoadedSavedGameData"), 1);
    EXPECT_FALSE(Saved().HasSavedGame());
}

TEST_F(SavedGameControllerTest, ResumingALaterLevelBringsBackItsDifficultyAndSlots) {
    {
        GameFixture game({}, 1, data.Path());
        game.StartNewGame(2, Difficulty::Hard);
        // The slots as they stand when the level has loaded are what the file keeps.
        PowerUps().SlotOne->GetPowerUpInSlot()->EarnedAmount = 0.375f;
        PowerUps().SlotTwo->SetSlot(std::make_shared<PowerUp>(PowerUpTypeEnum::FreezeAI), 0, 0.42f);
        ASSERT_TRUE(StepUntilLevelLoaded(game, 2));
        EXPECT_TRUE(Saved().HasSavedGame());
        // Falls back to a default record, so a missing file shows up as a mismatch below instead
        // of an access to an empty optional.
        SavedGameData stored = StoredDataController::LoadSavedGameData().value_or(SavedGameData{});
        EXPECT_EQ(stored, (SavedGameData{2, 2, 1, 2, 0.375f, 0.42f}));
    }
    GameFixture nextRun({}, 1, data.Path());
    ASSERT_TRUE(Saved().HasSavedGame());
    // Loading the file leaves the running game's settings alone; the saved difficulty takes effect
    // when the resume event is raised.
    EXPECT_EQ(GameManager::Instance->DifficultyLevel, Difficulty::Normal);
    UIController::onResumeSavedGame.Raise();
    EXPECT_EQ(GameManager::Instance->DifficultyLevel, Difficulty::Hard);
    PowerUpSlot& slotOne = *PowerUps().SlotOne;
    PowerUpSlot& slotTwo = *PowerUps().SlotTwo;
    ASSERT_TRUE(slotOne.SlotHasEarningPowerUp() && slotTwo.SlotHasEarningPowerUp());
    // Both sides are the same object, not two equal ones, so progress earned in the slot is also
    // seen through the controller.
    EXPECT_EQ(slotOne.GetPowerUpInSlot(), Saved().SlotOnePowerUp) << "the slot takes over the saved power-up";
    EXPECT_EQ(slotOne.GetPowerUpInSlot()->PowerUpType, PowerUpTypeEnum::SlowAI);
    // Compared exactly: the amount has to come through the file and the slot without any rounding.
    EXPECT_EQ(slotOne.FillAmount, 0.375f);
    EXPECT_EQ(slotTwo.GetPowerUpInSlot()->PowerUpType, PowerUpTypeEnum::FreezeAI);
    EXPECT_EQ(slotTwo.FillAmount, 0.42f);
    EXPECT_TRUE(StepUntilLevelLoaded(nextRun, 2));
}

TEST_F(SavedGameControllerTest, AGameOverKeepsTheSaveAndANewGameDeletesItAtOnce) {
    {
        GameFixture game({}, 1, data.Path());
        game.StartNewGame(5, Difficulty::Easy);
        ASSERT_TRUE(StepUntilLevelLoaded(game, 5));
        SavedGameData stored = StoredDataController::LoadSavedGameData().value_or(SavedGameData{});
        // Nothing was put in slot two during this run, and an empty slot is stored as type 0 with
        // amount 0.
        EXPECT_EQ(stored.slotTwoPowerUp, 0);
        EXPECT_EQ(stored.slotTwoPowerUpEarnAmount, 0.0f);
        LevelController::onGameOver.Raise(game.CurrentLevel());
        EXPECT_TRUE(Saved().HasSavedGame());
    }
    {
        GameFixture nextRun({}, 1, data.Path());
        ASSERT_TRUE(Saved().HasSavedGame());
        EXPECT_EQ(Saved().CurrentLevelID, 5);
        nextRun.StartNewGame(1);
        // The controller forgets the game as soon as the new one starts, with no level loaded yet.
        // Removing the file is left to the writer, hence the flush before looking at the disk.
        EXPECT_FALSE(Saved().HasSavedGame());
        SaveWriter::Flush();
        EXPECT_FALSE(std::filesystem::exists(StoredDataController::SavedGameDataPath()));
    }
    // Quit before the new game's first level had loaded.
    GameFixture lastRun({}, 1, data.Path());
    // The previous run ended without stepping to a loaded level, so nothing was saved again after
    // the deletion.
    EXPECT_FALSE(Saved().HasSavedGame());
}

} // namespace
} // namespace quill
