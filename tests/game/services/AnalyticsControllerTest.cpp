// The analytics catalogue: every game event the analytics controller turns into an analytics
// event, with its exact name and parameters (enumerations by name), every report of the screens
// and the other senders, and the cases where the game and its events meet (a chaser win, lives on
// the main menu, a level jump).
#include "game/services/AnalyticsController.h"

#include "engine/core/ActionRegistry.h"
#include "engine/core/GameObject.h"
#include "game/levels/Level.h"
#include "game/levels/LevelController.h"
#include "game/levels/LevelShape.h"
#include "game/player/Player.h"
#include "game/player/PowerUpsController.h"
#include "game/screens/HelpController.h"
#include "game/screens/LevelClearedUpsellController.h"
#include "game/screens/PowerUpPanelItem.h"
#include "game/screens/UIController.h"
#include "game/services/AdvertisingController.h"
#include "game/services/LeaderboardController.h"
#include "game/services/SocialMediaController.h"
#include "game/tracing/ChaserDrawController.h"
#include "game/tracing/Waypoint.h"
#include "support/EventRecorder.h"
#include "support/GameFixture.h"
#include "support/RecordingAnalytics.h"
#include "support/SceneFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace quill {
namespace {

using Lines = std::vector<std::string>;

// The analytics controller alone, with a level 7 and its shape 3 as the current ones: handles
// that no other component answers (the level controller is switched off, the level's object never
// became active).
struct Catalogue {
    // The members are already built when this body runs, so the recorder and the scene are ready
    // before the first object is made. The analytics controller is added last, once the current
    // level is in place.
    Catalogue() {
        auto* levels = fixture.CreateObject("LevelController")->AddComponent<LevelController>();
        // Switching the component off does not hide it: the first test still reaches it through
        // LevelController::Instance to clear CurrentLevel.
        levels->SetEnabled(false);
        GameObject* held = fixture.CreateObject("Held");
        // The object is made inactive before Level is added, and the shape's object is made as its
        // child. In the other order Level would be added to an active object.
        held->SetActive(false);
        level = held->AddComponent<Level>();
        level->ID = 7;
        shape = fixture.CreateObject("LevelShape", held)->AddComponent<LevelShape>();
        shape->ID = 3;
        // Events whose arguments carry no level take their index from here:
        // onPlayerRemoveLives.Raise(1) passes only the 1, yet is sent with level_index 7.
        levels->CurrentLevel = level;
        fixture.CreateObject("AnalyticsController")->AddComponent<AnalyticsController>();
    }

    // Declared before the scene, so it is built first and destroyed last. Keep this order: the
    // recorder has to be there for as long as the scene's controllers can send.
    RecordingAnalytics analytics;
    SceneFixture fixture;
    // Plain pointers to components that live in the fixture's scene. They are filled in by the
    // constructor and are not to be used after the fixture is gone.
    Level* level = nullptr;
    LevelShape* shape = nullptr;
};

TEST(AnalyticsControllerTest, EveryGameEventOfTheCatalogueSendsItsEventWithItsParameters) {
    Catalogue c;
    // The power-up events are raised with the addresses of these locals, so they have to outlive
    // every call of the lambdas below.
    PowerUp freeze(PowerUpTypeEnum::FreezeAI), simplify(PowerUpTypeEnum::SimplifyShape);
    // The first field only labels a failure message, the second raises the event as the game
    // would, and the third is the recorder's text for the one analytics event expected.
    struct Case {
        const char* gameEvent;
        std::function<void()> raise;
        const char* sent;
    };
    // The expected text is the name followed by the parameters in the order they were sent, with
    // strings in quotes and numbers and booleans bare. Parameter order is therefore part of the
    // check: a swap of Reason and level_index would fail the comparison. onLevelFailed appears
    // twice to show that the reason's name follows the argument.
    const Case cases[] = {
        {"onLevelLoaded", [&] { LevelControllerEvents::onLevelLoaded.Raise(c.level); }, "level_start {level_index: 7}"},
        {"onLevelSuccess", [&] { LevelRefereeEvents::onLevelSuccess.Raise(c.level); },
         "level_complete {level_index: 7}"},
        {"onLevelFailed", [&] { LevelRefereeEvents::onLevelFailed.Raise(c.level, LevelFailureReason::AIWon); },
         "LevelFailed {Reason: \"AIWon\", level_index: 7}"},
        {"onLevelFailed (exit)",
         [&] { LevelRefereeEvents::onLevelFailed.Raise(c.level, LevelFailureReason::ShapeExit); },
         "LevelFailed {Reason: \"ShapeExit\", level_index: 7}"},
        {"onGameOver", [&] { LevelControllerEvents::onGameOver.Raise(c.level); }, "GameOver {level_index: 7}"},
        {"onTeleportToLevel", [] { SelectLevelItemEvents::onTeleportToLevel.Raise(4); },
         "TeleportToLevel {ID: 4, Teleport: true}"},
        {"onPlayerAddLives", [] { Player::onPlayerAddLives.Raise(3, true, false); },
         "PlayerAddLives {NumLives: 3, level_index: 7, isGameOver: true, isUpsell: false}"},
        {"onPlayerRemoveLives", [] { Player::onPlayerRemoveLives.Raise(1); },
         "PlayerRemoveLives {NumLives: 1, level_index: 7}"},
        {"onPlayerStartNewGame", [] { Player::onPlayerStartNewGame.Raise(5); }, "StartNewGame {NumLives: 5}"},
        {"onReportLeaderboardScore", [] { LeaderboardController::onReportLeaderboardScore.Raise(12); },
         "LeaderboardReportScore {Score: 12}"},
        {"onPowerUpEarned", [&] { PowerUp::onPowerUpEarned.Raise(&freeze); },
         "PowerUp_Earned {Type: \"FreezeAI\", LevelID: 7}"},
        {"onPowerUpUsed", [&] { PowerUp::onPowerUpUsed.Raise(&simplify); },
         "PowerUp_Used {Type: \"SimplifyShape\", LevelID: 7}"},
        {"onLevelShapeSuccess", [&] { ShapeRefereeEvents::onLevelShapeSuccess.Raise(c.shape); },
         "shape_complete {shape_index: 3, level_index: 7}"},
        {"onLevelShapeFailed",
         [&] { ShapeRefereeEvents::onLevelShapeFailed.Raise(c.shape, LevelFailureReason::ShapeExit); },
         "shape_failed {shape_index: 3, level_index: 7, failure_reason: \"ShapeExit\"}"},
    };
    for (const Case& event : cases) {
        // Each case starts from an empty record, so the comparison below sees only what this event
        // caused.
        c.analytics.sent.clear();
        event.raise();
        // The whole list is compared with a list of one, so a duplicate or an additional analytics
        // event fails the case just as a missing one does.
        EXPECT_EQ(c.analytics.sent, Lines{event.sent}) << event.gameEvent;
    }

    // Without a current level the level's index is -1; once switched off, nothing is sent.
    LevelController::Instance->CurrentLevel = nullptr;
    // The record is emptied one last time here. The event below puts one entry in it, and that
    // entry is what the final count relies on.
    c.analytics.sent.clear();
    Player::onPlayerRemoveLives.Raise(2);
    EXPECT_EQ(c.analytics.sent, Lines{"PlayerRemoveLives {NumLives: 2, level_index: -1}"});
    AnalyticsController::Instance->SetEnabled(false);
    // All the events are raised again without clearing the record. It must still hold just the one
    // entry from onPlayerRemoveLives, so a size of 2 would mean that a disabled controller still
    // listens.
    for (const Case& event : cases)
        event.raise();
    EXPECT_EQ(c.analytics.sent.size(), 1u);
}

TEST(AnalyticsControllerTest, TheLevelEventAddsTheLevelsIndexAfterTheGivenParameters) {
    Catalogue c;
    AnalyticsController& analytics = *AnalyticsController::Instance;
    analytics.LevelEvent("custom", c.level, {{"a", 1}, {"b", "two"}});
    // The level passed in decides the index, not the current one: CurrentLevel is still level 7
    // here, yet a null level gives -1.
    analytics.LevelEvent("custom", nullptr);
    // CustomEvent is the contrast: it adds no level index, so an event without parameters is
    // recorded with empty braces.
    analytics.CustomEvent("plain");
    EXPECT_EQ(c.analytics.sent,
              (Lines{"custom {a: 1, b: \"two\", level_index: 7}", "custom {level_index: -1}", "plain {}"}));
}

// The whole game with a recording analytics service.
struct Reports {
    // The settings go straight to the game fixture. The recorder is declared before the game, so
    // it already exists when the game is constructed and starts.
    explicit Reports(const GameSettings& settings = {}) : game(settings) {}

    /// Clears what was sent, runs `action`, and checks that it sent `expected` among its events.
    void Expect(const std::function<void()>& action, const std::string& expected) {
        // Clearing first means that an event left by an earlier step cannot satisfy this one.
        analytics.sent.clear();
        action();
        const Lines& sent = analytics.sent;
        // One match is enough, because an action in the full game may send other events too. On
        // failure the message prints the full record, which shows what was sent instead.
        EXPECT_NE(std::find(sent.begin(), sent.end(), expected), sent.end())
            << expected << " was not sent; sent: " << ::testing::PrintToString(sent);
    }

    // The order of these two members matters: the recorder must exist before the game starts and
    // is destroyed after it.
    RecordingAnalytics analytics;
    GameFixture game;
};

// The presses form one continuous session on a single game, so each step starts from the panels,
// lives and level that the steps before it left. Moving or removing a step can change what a later
// one finds.
TEST(AnalyticsControllerTest, TheScreensReportEveryPressTheCatalogueNames) {
    Reports r;
    UIController& ui = *UIController::Instance;
    PowerUpSlot* slot = PowerUpsController::Instance->SlotOne;
    r.Expect([&] { ui.PlayButtonAction(); }, "MainMenu_PlayButton {}");
    r.Expect([&] { ui.MainMenu_RestartButtonAction(); }, "MainMenu_RestartButton {}");
    // Level 2 is the source of every LevelID of 2 expected further down.
    r.game.StartNewGame(2);
    // Loading takes some steps of the game. The test stops here if no level arrives, since the
    // later expectations on LevelID would then fail for an unrelated reason.
    ASSERT_TRUE(r.game.StepUntil([] { return LevelController::Instance->CurrentLevel != nullptr; }));
    r.Expect([&] { ui.PauseButtonAction(); }, "Gameplay_PauseButton {}");
    r.Expect([&] { ui.ResumeButtonAction(); }, "Settings_ResumeButton {}");
    r.Expect([&] { ui.RestartButtonAction(); }, "Settings_RestartButton {}");
    r.Expect([&] { ui.SelectLevelButtonAction(); }, "Settings_SelectLevelButton {}");
    r.Expect([&] { ui.SelectLevelExitButtonAction(); }, "SelectLevel_CloseButton {}");
    r.Expect([&] { ui.LeaderboardButtonAction(); }, "OpenLeaderboard {}");
    r.Expect([&] { ui.AchievementsButtonAction(); }, "OpenAchievements {}");
    r.Expect([&] { ui.OpenBuyLivesPanel(); }, "Gameplay_BuyLivesButton {}");
    r.Expect([&] { ui.CloseBuyLivesPanel(); }, "BuyLives_CloseButton {}");
    r.Expect([&] { ui.OpenUpsellBuyLivesPanel(); }, "Gameplay_UpsellBuyLives_Open {}");
    r.Expect([&] { ui.CloseUpsellBuyLivesPanel(); }, "Gameplay_UpsellBuyLives_Close {}");
    // The callback gets only a placement's identifier, and that identifier selects the event: the
    // same method sends BuyLives_RewardedAd here and UpsellBuyLives_RewardedAd for the next
    // placement, each with the current level.
    r.Expect([&] { ui.OnRewardedVideoComplete(UIController::PlacementId(UIController::PlacementEnum::BuyLives)); },
             "BuyLives_RewardedAd {LevelID: 2}");
    r.Expect(
        [&] { ui.OnRewardedVideoComplete(UIController::PlacementId(UIController::PlacementEnum::UpsellBuyLives)); },
        "UpsellBuyLives_RewardedAd {LevelID: 2}");
    r.Expect([&] { ui.OpenSelectPowerUpPanel(slot); }, "powerup_panel_open {}");
    r.Expect([&] { ui.OpenHelpPanel(); }, "powerup_needhelp_open {}");
    r.Expect([&] { HelpController::Instance->ShowGamePlayHelp(); }, "help_gameplay_open {}");
    r.Expect([&] { HelpController::Instance->HideGamePlayHelp(); }, "help_gameplay_close {}");
    r.Expect([&] { HelpController::Instance->ShowPowerUpHelp(); }, "help_powerup_open {}");
    r.Expect([&] { HelpController::Instance->HidePowerUpHelp(); }, "help_powerup_close {}");
    // Called outside Expect because no event is checked for it. It closes the help before the
    // session returns to the power-up panel underneath.
    HelpController::Instance->HideHelpPanel();
    r.Expect([&] { ui.CloseSelectPowerUpPanel(); }, "powerup_panel_close {}");
    r.Expect([&] { ui.OpenPowerUpPanel(slot); }, "powerup_panel_more_open {}");
    r.Expect([&] { ui.PowerUp_WatchRewardedVideoAction(); }, "powerup_panel_more_starterpack {}");
    r.Expect([&] { ui.ClosePowerUpPanel(); }, "powerup_panel_more_close {}");
    r.Expect(
        [&] {
            // The action that follows is given only the power-up's type as a number, so the slot
            // has to be named beforehand by opening the panel for it. Both halves meet in the
            // event: slot SlotOne, type FreezeAI.
            ui.OpenSelectPowerUpPanel(slot);
            ActionRegistry::Run("PowerUpPanelItem.SelectButtonAction", static_cast<int32_t>(PowerUpTypeEnum::FreezeAI));
        },
        "powerup_load_slot {slot: \"SlotOne\", powerUpType: \"FreezeAI\"}");
    r.Expect([&] { ui.OpenPrizePowerUpPanel(); }, "DailyPowerUp_OpenPanel {}");
    r.Expect([&] { ui.RedeemPowerUpPrizeButtonAction(); }, "DailyPowerUp_Redeemed {}");
    r.Expect([&] { ui.DailyPowerUp_ExitButtonAction(); }, "DailyPowerUp_Rejected {}");

    // Game over: retry with lives, then without; the continue offer and its ways out.
    r.Expect([&] { ui.RetryButtonAction(); }, "GameOver_RetryButton_ReloadLevel {}");
    // Set by hand so that the next press of the same retry button takes the branch without lives.
    // With lives left, the press above reported a reload.
    Player::Instance->Lives = 0;
    r.Expect([&] { ui.RetryButtonAction(); }, "GameOver_RetryButton_BuyMoreLivesOffer {}");
    // The press is repeated because Expect looks for one event at a time. The record is cleared in
    // between, so this press has to send the event itself.
    r.Expect([&] { ui.RetryButtonAction(); }, "Gameplay_GameOverBuyLivesButton {}");
    r.Expect([&] { ui.CloseGameOverBuyLivesPanel(); }, "GameOverBuyLives_CloseButton {}");
    // The next event carries LevelID 2, so a current level must be in place again after the
    // retries.
    ASSERT_TRUE(r.game.StepUntil([] { return LevelController::Instance->CurrentLevel != nullptr; }));
    r.Expect(
        [&] { ui.OnRewardedVideoComplete(UIController::PlacementId(UIController::PlacementEnum::GameOverBuyLives)); },
        "GameOver_BuyLives_RewardedAd {LevelID: 2}");
    r.Expect([&] { ui.StartOverAction(); }, "BuyLives_StartOverButton {}");
    r.Expect([&] { ui.GameOver_MainMenuButtonAction(); }, "GameOver_MainMenuButton {}");
    r.Expect([&] { ui.Settings_MainMenuButtonAction(); }, "Settings_MainMenuButton {}");
    r.Expect([&] { ui.MainMenu_ResumeButtonAction(); }, "MainMenu_ResumeButton {}");

    // The social links on the main menu.
    r.Expect([] { ActionRegistry::Run("SocialMediaController.OpenFacebook"); }, "mainmenu_facebook_click {}");
    // Like the other links, this action is run by its registered name instead of through a method
    // call, so the name in the registry is covered as well.
    r.Expect([] { ActionRegistry::Run("SocialMediaController.OpenInstagram"); }, "mainmenu_instagram_click {}");
    r.Expect([] { ActionRegistry::Run("SocialMediaController.OpenTwitter"); }, "mainmenu_twitter_click {}");
}

TEST(AnalyticsControllerTest, TheLevelClearedOffersReportTheirVideosWithTheLevelTheyWereFor) {
    Reports r;
    // The test waits for no level to load here, unlike the others, so the 4 must be known to the
    // offers by the time StartNewGame returns.
    r.game.StartNewGame(4);
    LevelClearedUpsellController& offers = *LevelClearedUpsellController::Instance;
    // The placement identifiers are read from the live controller instead of being written out, so
    // the test follows whatever values it holds. As on the other screens, the identifier decides
    // which event is sent.
    const AdvertisingController& ads = *AdvertisingController::Instance;
    r.Expect([&] { offers.OnRewardedVideoComplete(ads.UPSELL_CHOOSE_DOOR); },
             "Upsell_ChooseDoor_RewardedAd {LevelID: 4}");
    r.Expect([&] { offers.OnRewardedVideoComplete(ads.UPSELL_POWERUP_EARNRATE); },
             "Upsell_PowerUpEarnRate_RewardedAd {LevelID: 4}");
}

TEST(AnalyticsControllerTest, AChaserWinFailsTheShapeAndOnTheLastLifeTheLevelWithAIWon) {
    Reports r;
    // Made before the game starts, so the failure events further down are recorded in the order
    // they are raised.
    EventRecorder events;
    r.game.StartNewGame(1);
    LevelShape* shape = r.game.StepUntilShapeLoaded();
    ASSERT_NE(shape, nullptr);
    // With one life left, losing the shape also loses the level. This is what makes a single win
    // produce the shape failure, the lost life and the level failure.
    Player::Instance->Lives = 1;
    // Drops what starting and loading the level sent, so that the lists below hold only the
    // results of the win.
    r.analytics.sent.clear();
    // The chaser wins by reaching every waypoint of the shape, so its hits are raised one by one
    // without waiting for it to draw.
    for (Waypoint* waypoint : shape->Waypoints)
        ChaserDrawController::onChaserWaypointHit.Raise(shape, waypoint);
    // The shape's number is read from the loaded shape, since the test does not choose it; the
    // level index is the 1 passed to StartNewGame.
    const std::string shapeFailed =
        "shape_failed {shape_index: " + std::to_string(shape->ID) + ", level_index: 1, failure_reason: \"AIWon\"}";
    // Named picks out the entries of one event. Comparing with a list of one also proves that the
    // many waypoint hits add up to a single failure.
    EXPECT_EQ(r.analytics.Named("shape_failed"), Lines{shapeFailed});
    EXPECT_EQ(r.analytics.Named("LevelFailed"), Lines{"LevelFailed {Reason: \"AIWon\", level_index: 1}"});
    EXPECT_EQ(r.analytics.Named("PlayerRemoveLives"), Lines{"PlayerRemoveLives {NumLives: 1, level_index: 1}"});
    EXPECT_TRUE(events.HasInOrder({"onLevelShapeFailed", "onLevelFailed"}));
}

TEST(AnalyticsControllerTest, LivesGivenOnTheMainMenuHaveNoLevel) {
    Reports r;
    // States the precondition for the -1 expected below: the game is up, but no level has been
    // started.
    ASSERT_EQ(LevelController::Instance->CurrentLevel, nullptr);
    // Goes through the player's own method instead of raising the event directly, so it covers the
    // path from AddLives to the record. The arguments 3, false and true arrive as NumLives,
    // isGameOver and isUpsell.
    r.Expect([] { Player::Instance->AddLives(3, false, true); },
             "PlayerAddLives {NumLives: 3, level_index: -1, isGameOver: false, isUpsell: true}");
}

TEST(AnalyticsControllerTest, ALevelJumpIsReportedAndThenTheLevelsStart) {
    Reports r;
    // Levels 1 and 2 are completed before the panel opens, and the level chosen below is 3, the
    // one after them.
    Player::Instance->AddCompletedLevel(1);
    Player::Instance->AddCompletedLevel(2);
    UIController::Instance->OpenSelectLevelPanel();
    r.game.StepSeconds(0.4);
    r.analytics.sent.clear();
    // Run returns whether the action could be run, so the test stops here if the name is not
    // registered.
    ASSERT_TRUE(ActionRegistry::Run("SelectLevelItem.SelectLevelButtonAction", 3));
    r.game.SkipOffer();
    // Waits on the record itself, because the jump is reported at the press while the start
    // follows only when the level has loaded.
    ASSERT_TRUE(r.game.StepUntil([&] { return !r.analytics.Named("level_start").empty(); }));
    const Lines& sent = r.analytics.sent;
    // The iterators are taken after the last step of the game. A further step could add entries to
    // the vector and make them invalid.
    auto teleport = std::find(sent.begin(), sent.end(), "TeleportToLevel {ID: 3, Teleport: true}");
    auto start = std::find(sent.begin(), sent.end(), "level_start {level_index: 3}");
    // Both must be found before they are compared. A missing start would otherwise equal the end
    // of the list and pass as coming after the jump.
    ASSERT_NE(teleport, sent.end()) << ::testing::PrintToString(sent);
    ASSERT_NE(start, sent.end()) << ::testing::PrintToString(sent);
    // Both iterators point into the same list, so the smaller one is the event that was sent
    // earlier.
    EXPECT_LT(teleport, start);
}

} // namespace
} // namespace quill
