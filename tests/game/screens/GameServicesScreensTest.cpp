// The game services' screens in the whole game scene, on the local game services: the
// leaderboard's ranked rows with the player lit (pinned below when beyond the page, a line when
// the board is empty), the achievements' tiles with the catalogue merged in, the titles of the
// table's keys, and both screens taking the pause panel's place and giving it back on the close
// button and the back key.
#include "game/screens/AchievementItem.h"
#include "game/screens/AchievementsScreenController.h"
#include "game/screens/LeaderboardItem.h"
#include "game/screens/LeaderboardScreenController.h"

#include "engine/core/ActionRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/platform/Clock.h"
#include "engine/platform/DeviceLanguage.h"
#include "engine/services/LocalGameServices.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/frame/GameManager.h"
#include "game/screens/UIController.h"
#include "support/GameFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace quill {
namespace {

// 2026-12-24T00:00:00Z.
constexpr int64_t Christmas = Clock::UnixEpochTicks + int64_t{1'798'070'400} * Clock::TicksPerSecond;

// Each fixture hands in its own temporary folder, so scores from one test cannot reach the next.
// The user name is what the local player's row carries, hence the "Ada" in the expected rows.
LocalGameServicesOptions ServicesIn(const std::filesystem::path& folder) {
    LocalGameServicesOptions options;
    options.folder = folder;
    options.defaultUserName = "Ada";
    return options;
}

// The game in English on a local database, with the pause panel open as the game's own.
class ServicesScreens {
public:
    // The order matters: language and clock are overridden before anything can read them, and the
    // services become current before the game is built, so the scene comes up with them in place.
    // The fixed clock is what makes the expected dates exact.
    ServicesScreens() {
        DeviceLanguage::SetOverride(*DeviceLanguage::FromName("English"));
        Clock::SetOverride([] { return Christmas; });
        services = std::make_unique<LocalGameServices>(ServicesIn(folder.Path()));
        GameServices::SetCurrent(services.get());
        game = std::make_unique<GameFixture>(GameSettings{}, 1, folder.Path());
        // The scene keeps this raw pointer, so the finger has to be in place before the first
        // scripted tap and still exist while the game is torn down.
        game->Fixture().GetScene().GetSystem<InputSystem>()->SetSource(&finger);
        // Activation comes before the sign-in, both with empty callbacks. Nothing here waits for
        // their results until Settle drains the storage work.
        services->Activate({});
        services->SignIn({});
        Settle();
    }
    // Teardown runs against the order of construction. The game goes while its services are still
    // current, then the global pointer is cleared before the object behind it is freed. The clock
    // and language overrides are process-wide, so leaving them set would leak into later tests.
    ~ServicesScreens() {
        game.reset();
        GameServices::SetCurrent(nullptr);
        services.reset();
        Clock::ClearOverride();
        DeviceLanguage::ClearOverride();
    }

    /// The worker's answers arrive, and the panels' animations finish.
    void Settle() {
        // Waiting for the storage comes first: the frames stepped afterwards can then hand over
        // the finished answers, however slow the disk was. Stepping first would make the tests
        // depend on the worker's speed.
        services->WaitForStorage();
        game->StepSeconds(0.4);
    }
    void Pause() {
        ActionRegistry::Run("UIController.PauseButtonAction");
        Settle();
    }
    // An ASSERT in a void helper leaves only the helper, so after an unknown action the test
    // itself goes on to its next line.
    void Run(const char* action) {
        ASSERT_TRUE(ActionRegistry::Run(action)) << action;
        Settle();
    }
    bool Showing(const std::string& name) {
        return UIController::IsShowing(game->Fixture().GetScene().FindObject(name));
    }
    // Presses the centre of the object's rectangle through the input system, so the tap passes the
    // real hit test and fails to work if something covers the button. An inactive object is
    // refused first, because the press would land on whatever else lies there.
    void Tap(const std::string& name) {
        GameObject* object = game->Fixture().GetScene().FindObject(name);
        ASSERT_TRUE(object && object->ActiveInHierarchy()) << name << " is not on screen";
        // Panels may just have moved or been filled, so the layout is brought up to date before
        // the rectangle is read.
        game->Fixture().GetScene().GetSystem<UiSystem>()->Layout();
        finger.Press(object->GetComponent<RectTransform>()->ScreenRect().Center());
        // Press and release get a frame each, since a click needs the pointer seen down in one
        // frame and up in a later one.
        game->Step();
        finger.Release();
        game->Step();
        Settle();
    }
    void Back() {
        finger.PressBack();
        game->Step();
        Settle();
    }

    ScriptedInput finger; // outlives the scene
    TempFolder folder;
    // Owned here, while GameServices is given only the raw pointer; replacing it would need a new
    // SetCurrent.
    std::unique_ptr<LocalGameServices> services;
    std::unique_ptr<GameFixture> game;
};

// The board the screen opens: the leaderboards' controller's for the difficulty in force.
std::string BoardId() { return LeaderboardScreenController::Instance->LeaderboardId(); }

// Rank, name, value and date, in the order the expected rows are written.
std::vector<std::string> RowTexts(const LeaderboardItem& item) {
    return {item.RankText->GetText(), item.NameText->GetText(), item.ValueText->GetText(), item.DateText->GetText()};
}

// Counts by activity in the hierarchy, so items of a closed screen count as 0 and the screen has
// to be open when this is called. Inactive items left in the list are not counted.
int ActiveCount(const auto& items) {
    int active = 0;
    for (const auto* item : items)
        active += item->GetGameObject().ActiveInHierarchy() ? 1 : 0;
    return active;
}

// The player reports 7 among rivals with 12, 9 and 3, so the sorted board is 12, 9, 7, 3 and the
// player takes rank 3, index 2 in the list. The scores are reported out of order, the player last,
// so the ranks cannot come from the order of reporting.
TEST(GameServicesScreensTest, TheLeaderboardShowsRankedRowsWithThePlayerLitInThePausePanelsPlace) {
    ServicesScreens screens;
    for (auto [name, level] : {std::pair{"Bea", 12}, std::pair{"Cy", 9}, std::pair{"Dee", 3}})
        screens.services->ReportRivalScore(name, level, BoardId(), {});
    screens.services->ReportScore(7, BoardId(), {});
    screens.Pause();
    ASSERT_TRUE(screens.Showing("SettingsPanel"));

    screens.Run("LeaderboardScreen.Open");
    LeaderboardScreenController& board = *LeaderboardScreenController::Instance;
    EXPECT_TRUE(screens.Showing("LeaderboardScreenPanel"));
    EXPECT_FALSE(screens.Showing("SettingsPanel")) << "the screen takes the pause panel's place";
    ASSERT_EQ(ActiveCount(board.Items()), 4);
    const std::vector<std::vector<std::string>> rows = {{"1", "Bea", "12", "2026-12-24"},
                                                        {"2", "Cy", "9", "2026-12-24"},
                                                        {"3", "Ada", "7", "2026-12-24"},
                                                        {"4", "Dee", "3", "2026-12-24"}};
    for (size_t i = 0; i < rows.size(); ++i) {
        const LeaderboardItem& row = *board.Items()[i];
        EXPECT_EQ(RowTexts(row), rows[i]);
        EXPECT_EQ(row.Background->color, i == 2 ? row.LocalFill : row.Fill) << "only the player's row is lit";
    }
    // Rank 1 has the top colour and rank 4 the plain one, so the change lies somewhere between
    // them.
    EXPECT_EQ(board.Items()[0]->RankText->color, board.Items()[0]->TopRankColor);
    EXPECT_EQ(board.Items()[3]->RankText->color, board.Items()[3]->RankColor);
    // ActiveSelf asks for the object's own flag: the pinned row has to be switched off itself, not
    // just hidden by a parent.
    EXPECT_FALSE(board.LocalPlayerItem->GetGameObject().ActiveSelf()) << "the player's row is in the list";
    EXPECT_FALSE(board.EmptyText->ActiveSelf());

    screens.Back();
    EXPECT_FALSE(screens.Showing("LeaderboardScreenPanel"));
    EXPECT_TRUE(screens.Showing("SettingsPanel")) << "the back key closes only the top screen";
    EXPECT_EQ(GameManager::Instance->GameState, GameManager::GameStateEnum::Paused);

    screens.Run("LeaderboardScreen.Open");
    screens.Tap("Leaderboard_CloseButton");
    EXPECT_FALSE(screens.Showing("LeaderboardScreenPanel"));
    EXPECT_TRUE(screens.Showing("SettingsPanel"));
}

// Thirty rivals hold levels 10 to 39, so rank r belongs to level 40 − r. The page ends after 25
// rows, at level 15, and the player's 2 comes after all thirty rivals, at rank 31.
TEST(GameServicesScreensTest, ThePlayerBeyondThePageIsPinnedBelowAndAnEmptyBoardSaysSo) {
    ServicesScreens screens;
    for (int level = 10; level < 40; ++level)
        screens.services->ReportRivalScore("Rival " + std::to_string(level), level, BoardId(), {});
    screens.services->ReportScore(2, BoardId(), {});
    screens.Run("LeaderboardScreen.Open");
    LeaderboardScreenController& board = *LeaderboardScreenController::Instance;
    EXPECT_EQ(ActiveCount(board.Items()), 25);
    EXPECT_EQ(RowTexts(*board.Items()[0]), (std::vector<std::string>{"1", "Rival 39", "39", "2026-12-24"}));
    ASSERT_TRUE(board.LocalPlayerItem->GetGameObject().ActiveInHierarchy());
    EXPECT_EQ(RowTexts(*board.LocalPlayerItem.Get()), (std::vector<std::string>{"31", "Ada", "2", "2026-12-24"}));

    // Presented again on another board, the screen refreshes in place.
    board.SetLeaderboardSource([] { return std::string("hard"); });
    // The screen is still open from before. The new source names a board nobody has scored on, so
    // the 25 rows and the pinned row of the previous board all have to go, or old scores would
    // show under the new board.
    screens.Run("LeaderboardScreen.Open");
    EXPECT_TRUE(screens.Showing("LeaderboardScreenPanel"));
    EXPECT_EQ(ActiveCount(board.Items()), 0);
    EXPECT_FALSE(board.LocalPlayerItem->GetGameObject().ActiveSelf());
    ASSERT_TRUE(board.EmptyText->ActiveInHierarchy());
    EXPECT_EQ(board.EmptyText->GetComponent<Text>()->GetText(), "NO SCORES YET. PLAY A LEVEL TO JOIN THE BOARD.");
}

// Each reported id tests one side of the merge: "id_elsewhere" has progress but no catalogue entry
// and is left out, while "id_third" is in the catalogue without progress and is listed at 0%.
TEST(GameServicesScreensTest, TheAchievementsMergeTheCatalogueWithTheProgressAndDimTheLockedOnes) {
    ServicesScreens screens;
    screens.services->ReportProgress("id_first", 100.0, {});
    screens.services->ReportProgress("id_second", 40.0, {});
    screens.services->ReportProgress("id_elsewhere", 100.0, {});
    AchievementsScreenController& achievements = *AchievementsScreenController::Instance;
    achievements.SetCatalogue([] {
        return std::vector<AchievementTile>{{"id_first", "First"}, {"id_second", "Second"}, {"id_third", "Third"}};
    });
    screens.Pause();
    screens.Run("AchievementsScreen.Open");
    EXPECT_TRUE(screens.Showing("AchievementsScreenPanel"));
    EXPECT_FALSE(screens.Showing("SettingsPanel"));
    ASSERT_EQ(ActiveCount(achievements.Items()), 3) << "the catalogue decides what is listed";
    struct Tile {
        std::string title, percent, date;
        bool unlocked;
    };
    // Only a completed achievement carries a date. The escape before it is Unicode's left-to-right
    // mark, an invisible character that is part of the compared text.
    const Tile tiles[] = {
        {"First", "100%", "Unlocked \u200E2026-12-24", true}, {"Second", "40%", "", false}, {"Third", "0%", "", false}};
    for (size_t i = 0; i < std::size(tiles); ++i) {
        const AchievementItem& item = *achievements.Items()[i];
        EXPECT_EQ(item.TitleText->GetText(), tiles[i].title);
        EXPECT_EQ(item.PercentText->GetText(), tiles[i].percent);
        EXPECT_EQ(item.DateText->GetText(), tiles[i].date);
        EXPECT_EQ(item.Group->alpha, tiles[i].unlocked ? 1.0f : item.LockedAlpha) << tiles[i].title;
        EXPECT_EQ(item.ProgressFill->color, tiles[i].unlocked ? item.UnlockedBarColor : item.BarColor);
    }
    // The bar takes a fraction where the label shows a percentage: 40 of 100 becomes 0.4.
    EXPECT_FLOAT_EQ(achievements.Items()[1]->ProgressFill->fillAmount, 0.4f);

    screens.Back();
    EXPECT_FALSE(screens.Showing("AchievementsScreenPanel"));
    EXPECT_TRUE(screens.Showing("SettingsPanel"));

    // Without a catalogue the platform's states are listed, titled from their keys.
    achievements.SetCatalogue({});
    screens.Run("AchievementsScreen.Open");
    // The three are now the reported ids, so "id_third" is gone and "id_elsewhere" appears, in
    // first place although it was reported last.
    ASSERT_EQ(ActiveCount(achievements.Items()), 3);
    EXPECT_EQ(achievements.Items()[0]->TitleText->GetText(), "id_elsewhere");
}

TEST(GameServicesScreensTest, TheTablesKeysHaveTitlesInThePlayersLanguage) {
    ServicesScreens screens;
    // The first seven keys combine a known pattern with a number. The rest come back unchanged: an
    // unknown power-up, a missing number, a number spelled in letters and a key that fits no
    // pattern. The "nodeath" key also begins with "shape_completed_", so it must not be taken for
    // the plain kind with a bad number.
    const std::pair<const char*, const char*> titles[] = {
        {"game_completed", "Win the game"},
        {"shape_completed_10", "Complete 10 shapes"},
        {"shape_completed_1000000", "Complete 1000000 shapes"},
        {"shape_completed_nodeath_15", "Complete 15 shapes without losing a life"},
        {"powerup_use_slowai_5", "Use Slow 5 times"},
        {"powerup_use_freeze_30", "Use Freeze 30 times"},
        {"powerup_earn_simplify_50", "Earn Simplify 50 times"},
        {"powerup_earn_teleport_5", "powerup_earn_teleport_5"},
        {"shape_completed_", "shape_completed_"},
        {"shape_completed_ten", "shape_completed_ten"},
        {"A1b2C3d4E5f6G7h8", "A1b2C3d4E5f6G7h8"},
    };
    for (auto [key, title] : titles)
        EXPECT_EQ(AchievementsScreenController::TitleForKey(key), title) << key;
}

} // namespace
} // namespace quill
