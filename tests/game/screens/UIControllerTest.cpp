// The screen flow played through the input layer: buttons are found by name and tapped at their
// centre on screen, as a player's finger would, in the whole game scene.
#include "game/screens/UIController.h"
#include "game/config/ScreenText.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/PanelAnimator.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/frame/GameManager.h"
#include "game/levels/Level.h"
#include "game/levels/LevelController.h"
#include "game/persistence/SavedGameController.h"
#include "game/persistence/StoredDataController.h"
#include "game/player/Player.h"
#include "game/player/PowerUp.h"
#include "game/player/PowerUpsController.h"
#include "support/EventRecorder.h"
#include "support/GameFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace quill {
namespace {

using State = GameManager::GameStateEnum;

// Wraps a whole game whose input comes from a scripted finger. Widgets are looked up by name at
// each use, so no pointer is kept across panels or levels.
class Screens {
public:
    ScriptedInput finger; // outlives the scene
    std::unique_ptr<GameFixture> game;

    explicit Screens(const GameSettings& settings = {}, std::filesystem::path dataDir = {}) {
        // The game is built in the constructor's body, after the finger, and is destroyed before
        // it. The input system keeps the finger's address from the next line on, so swapping the
        // two members would leave it dangling during teardown.
        game = std::make_unique<GameFixture>(settings, 1, std::move(dataDir));
        game->Fixture().GetScene().GetSystem<InputSystem>()->SetSource(&finger);
        Settle();
    }

    Scene& GetScene() { return game->Fixture().GetScene(); }
    UIController& Ui() { return *UIController::Instance; }
    GameObject* Find(const std::string& name) { return GetScene().FindObject(name); }
    bool Showing(const std::string& name) { return UIController::IsShowing(Find(name)); }
    State GameState() { return GameManager::Instance->GameState; }

    /// Lets panel animations finish.
    void Settle() { game->StepSeconds(0.4); }

    /// Taps the widget named `name` where it is on screen, then lets the panels settle.
    void Tap(const std::string& name) {
        GameObject* object = Find(name);
        ASSERT_NE(object, nullptr) << name;
        // A widget that exists but is inactive, or sits under an inactive parent, fails here
        // instead of being tapped where no player could see it. As in any helper, the assertion
        // ends only this function and the test carries on.
        ASSERT_TRUE(object->ActiveInHierarchy()) << name << " is not on screen";
        UiSystem* ui = GetScene().GetSystem<UiSystem>();
        // The layout is run first so that the rectangle's centre is where the widget is now, for
        // example after a panel has slid in.
        ui->Layout();
        finger.Press(object->GetComponent<RectTransform>()->ScreenRect().Center());
        // Press and release each get a step of their own, so the input system sees the finger down
        // in one frame and up in a later one. With both in the same step there would be no frame
        // in which it is down.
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

    /// Main menu → difficulty → intro → level 1 in play.
    void StartGameThroughMenus(const char* difficultyButton = "Difficulty_NormalButton") {
        // Restart takes the place of Play once a level past the first has been saved, so this
        // picks whichever the menu offers. Both lead to the difficulty panel.
        Tap(Ui().MainMenu_PlayButton->ActiveSelf() ? "MainMenu_PlayButton" : "MainMenu_RestartButton");
        Tap(difficultyButton);
        Tap("GameIntroPanel_Button");
        // The gameplay panel appears only after the level has loaded and its banner has passed, so
        // it is awaited rather than expected straight away.
        ASSERT_TRUE(game->StepUntil([this] { return Showing("GameplayPanel"); }));
        Settle();
    }

    /// Loses every life at once, as the last chaser win does.
    void LoseTheGame() {
        // Removing as many lives as the player has leaves exactly 0 whatever the difficulty gave.
        // The game-over event must then be raised by hand, with the level still current.
        Player::Instance->RemoveLives(Player::Instance->Lives);
        LevelController::onGameOver.Raise(LevelController::Instance->CurrentLevel);
        // The game-over panel follows the supernova.
        game->StepUntil([&] { return Showing("GameOverPanel"); }, 60 * 20);
        Settle();
    }
};

TEST(UIControllerTest, APlayerStartsAGameThroughTheMenus) {
    Screens screens;
    EventRecorder events;
    EXPECT_TRUE(screens.Showing("MainMenuPanel"));
    EXPECT_TRUE(screens.Showing("MainMenu_PlayButton"));
    EXPECT_FALSE(screens.Showing("MainMenu_ResumeButton"));
    EXPECT_FALSE(screens.Showing("MainMenu_RestartButton"));
    EXPECT_EQ(LevelController::Instance->CurrentLevel, nullptr);

    screens.Tap("MainMenu_PlayButton");
    EXPECT_TRUE(screens.Showing("DifficultyPanel"));
    screens.Tap("Difficulty_HardButton");
    EXPECT_FALSE(screens.Showing("DifficultyPanel"));
    EXPECT_FALSE(screens.Showing("MainMenuPanel"));
    EXPECT_TRUE(GameManager::Instance->IsDifficulty(GameManager::DifficultyEnum::Hard));
    // The recorder keeps the event's arguments as text, so level 1 is compared as the string "1".
    EXPECT_EQ(events.LastArguments("onStartNewGame"), "1");
    // Level 1 waits for the story intro.
    EXPECT_TRUE(screens.Showing("GameIntroPanel"));
    EXPECT_EQ(LevelController::Instance->CurrentLevel, nullptr);
    // The story types itself out.
    EXPECT_TRUE(screens.game->StepUntil([&] { return screens.Ui().GameIntroPanel_Text->GetText().size() > 10; }));

    screens.Tap("GameIntroPanel_Button");
    EXPECT_FALSE(screens.Showing("GameIntroPanel"));
    // The load is awaited through the recorded event, since dismissing the intro only sets it
    // going. Exactly one load is expected, so a second one would show up as a failure.
    ASSERT_TRUE(screens.game->StepUntil([&] { return events.Count("onLevelLoaded") == 1; }));
    // The level banner hands over to the gameplay panel.
    EXPECT_TRUE(screens.game->StepUntil([&] { return screens.Showing("GameplayPanel"); }, 60 * 8));
    screens.Settle();
    EXPECT_EQ(screens.Ui().LivesText->GetText(), std::to_string(Player::Instance->Lives));
    EXPECT_EQ(screens.Ui().LeaderboardText->GetText(), "-");
    EXPECT_EQ(screens.GameState(), State::Playing);
}

TEST(UIControllerTest, TheMenuOffersResumeAndRestartOnceALevelPastTheFirstWasSaved) {
    TempFolder folder;
    {
        // The first launch is confined to this block, so it is closed before the second one opens
        // the same folder. Only what was saved on disk reaches the second menu.
        Screens first({}, folder.Path());
        first.game->StartNewGame(2);
        // The save is awaited before the block ends; closing the game sooner could leave nothing
        // for the next launch to resume.
        ASSERT_TRUE(first.game->StepUntil([] { return SavedGameController::Instance->HasSavedGame(); }));
    }
    Screens again({}, folder.Path());
    EXPECT_FALSE(again.Showing("MainMenu_PlayButton"));
    EXPECT_TRUE(again.Showing("MainMenu_ResumeButton"));
    EXPECT_TRUE(again.Showing("MainMenu_RestartButton"));
    // Restart asks for a difficulty, then begins level 1 afresh without the saved game.
    EventRecorder events;
    again.Tap("MainMenu_RestartButton");
    ASSERT_TRUE(again.Showing("DifficultyPanel"));
    again.Tap("Difficulty_EasyButton");
    EXPECT_EQ(events.LastArguments("onStartNewGame"), "1");
    EXPECT_FALSE(SavedGameController::Instance->HasSavedGame());
    EXPECT_TRUE(again.Showing("GameIntroPanel"));
}

TEST(UIControllerTest, ThePausePanelPausesAndItsMainMenuButtonAsksFirst) {
    Screens screens;
    screens.StartGameThroughMenus();
    screens.Tap("PauseButton");
    EXPECT_TRUE(screens.Showing("SettingsPanel"));
    EXPECT_FALSE(screens.Showing("GameplayPanel"));
    EXPECT_EQ(screens.GameState(), State::Paused);
    // Not signed in to the game services: no leaderboard or achievements.
    EXPECT_FALSE(screens.Showing("LeaderboardButton"));
    EXPECT_FALSE(screens.Showing("AchievementButton"));

    screens.Tap("Settings_MainMenuButton");
    EXPECT_TRUE(screens.Showing("ConfirmationPanel"));
    // The expected text comes from the same key that the game's text table uses, in upper case, so
    // rewording the question does not break the test.
    EXPECT_EQ(screens.Ui().ConfirmationText->GetText(), ScreenText::Upper("confirmation_areyousure"));
    screens.Tap("ConfirmationCloseButton");
    EXPECT_FALSE(screens.Showing("ConfirmationPanel"));
    EXPECT_TRUE(screens.Showing("SettingsPanel"));
    EXPECT_EQ(screens.GameState(), State::Paused);

    // The confirmation is opened a second time because closing it above cancelled the first
    // request and left the pause panel in place.
    screens.Tap("Settings_MainMenuButton");
    screens.Tap("ConfirmationButton");
    EXPECT_FALSE(screens.Showing("ConfirmationPanel"));
    EXPECT_FALSE(screens.Showing("SettingsPanel"));
    EXPECT_TRUE(screens.Showing("MainMenuPanel"));
    EXPECT_FALSE(screens.Showing("GameplayPanel"));
    EXPECT_EQ(LevelController::Instance->CurrentLevel, nullptr);
}

TEST(UIControllerTest, ResumeAndTheBackKeyFollowTheGameState) {
    Screens screens;
    screens.StartGameThroughMenus();
    EXPECT_TRUE(screens.Showing("PauseButton"));
    EXPECT_FALSE(screens.Showing("ResumeButton"));
    screens.Back(); // in play: pauses
    EXPECT_TRUE(screens.Showing("SettingsPanel"));
    EXPECT_EQ(screens.GameState(), State::Paused);
    screens.Back(); // the pause panel is the top panel: resumes
    EXPECT_FALSE(screens.Showing("SettingsPanel"));
    EXPECT_TRUE(screens.Showing("GameplayPanel"));
    EXPECT_EQ(screens.GameState(), State::Playing);
    // Paused by something else, the overlay offers Resume in Pause's place.
    GameManager::Instance->Pause();
    // The overlay swaps its buttons in response to the game state, so it gets a step after the
    // pause before they are checked.
    screens.game->Step();
    EXPECT_FALSE(screens.Showing("PauseButton"));
    EXPECT_TRUE(screens.Showing("ResumeButton"));
    screens.Tap("ResumeButton");
    EXPECT_EQ(screens.GameState(), State::Playing);
    EXPECT_TRUE(screens.Showing("PauseButton"));
}

TEST(UIControllerTest, LevelSelectClosesBackToWhereItWasOpened) {
    Screens screens;
    screens.StartGameThroughMenus();
    screens.Tap("PauseButton");
    screens.Tap("Settings_SelectLevelButton");
    screens.Tap("SelectLevel_CloseButton");
    EXPECT_TRUE(screens.Showing("SettingsPanel"));
    EXPECT_EQ(screens.GameState(), State::Paused);
    // Play has to be resumed first, so that the panel opened next comes from the overlay and not
    // from the pause panel. That origin decides whether closing it leaves the game paused or
    // playing.
    screens.Tap("Settings_ResumeButton");
    // Opened from the overlay (the meters do that), closing it resumes play.
    screens.Ui().OpenSelectLevelPanel();
    screens.Settle();
    EXPECT_EQ(screens.GameState(), State::Paused);
    screens.Tap("SelectLevel_CloseButton");
    EXPECT_EQ(screens.GameState(), State::Playing);
    EXPECT_FALSE(screens.Showing("SettingsPanel"));
}

TEST(UIControllerTest, AfterTheLastLifeRetryOffersAContinueThatAFinishedVideoGrants) {
    Screens screens;
    screens.StartGameThroughMenus();
    // Level 1 is marked completed so that the last check can show that a continue keeps progress
    // while it reloads the level.
    Player::Instance->AddCompletedLevel(1);
    screens.LoseTheGame();
    EXPECT_TRUE(screens.Showing("GameOverPanel"));
    EXPECT_FALSE(screens.Showing("GameplayPanel"));

    screens.Tap("GameOver_RetryButton");
    ASSERT_TRUE(screens.Showing("GameOverBuyLivesPanel"));
    EXPECT_EQ(screens.Ui().GameOver_RewardedAdLivesButtonAmountText->GetText(), "+3");
    // No video service yet: the watch button grants nothing and the offer stays.
    screens.Tap("GameOverBuyLives_WatchButton");
    EXPECT_EQ(Player::Instance->Lives, 0);
    EXPECT_TRUE(screens.Showing("GameOverBuyLivesPanel"));
    // An unknown placement grants nothing either.
    screens.Ui().OnRewardedVideoComplete("SomeOtherVideo");
    EXPECT_EQ(Player::Instance->Lives, 0);

    EventRecorder events;
    // The completion is reported directly, with the placement's own id, in place of a video
    // service. Lives go from 0 to 3, matching the +3 on the button, and the same level is reloaded
    // instead of a new game being started.
    screens.Ui().OnRewardedVideoComplete(UIController::PlacementId(UIController::PlacementEnum::GameOverBuyLives));
    screens.Settle();
    EXPECT_EQ(Player::Instance->Lives, 3);
    // The badge waits under the lives until the overlay is back.
    GameObject* badge = screens.Find("VideoRewardLifeBadge");
    ASSERT_NE(badge, nullptr);
    // Passing true includes inactive children, which is needed because the badge is not yet
    // visible while the overlay is hidden.
    ASSERT_NE(badge->GetComponentInChildren<Text>(true), nullptr);
    EXPECT_EQ(badge->GetComponentInChildren<Text>(true)->GetText(), "+3");
    EXPECT_FALSE(screens.Showing("GameOverBuyLivesPanel"));
    EXPECT_FALSE(screens.Showing("GameOverPanel"));
    EXPECT_EQ(events.Count("onLevelReloaded"), 1);
    EXPECT_EQ(LevelController::Instance->currentLevelID, 1);
    EXPECT_TRUE(Player::Instance->HasCompletedLevel(1));
}

TEST(UIControllerTest, StartOverBeginsLevelOneWithFullLivesAndKeepsProgress) {
    Screens screens;
    screens.StartGameThroughMenus("Difficulty_HardButton");
    Player::Instance->AddCompletedLevel(1);
    Player::Instance->AddPowerUpOfType(PowerUp::PowerUpTypeEnum::FreezeAI);
    screens.LoseTheGame();
    screens.Tap("GameOver_RetryButton");
    EventRecorder events;
    screens.Tap("GameOverBuyLives_StartOverButton");
    // Starting over begins a new game without asking for a difficulty, so Hard must carry over
    // from the lost game. Completed levels and the earned power-up also stay; only the lives are
    // refilled.
    EXPECT_EQ(events.LastArguments("onStartNewGame"), "1");
    EXPECT_FALSE(screens.Showing("GameOverPanel"));
    EXPECT_EQ(Player::Instance->Lives, Player::Instance->numStartingLives);
    EXPECT_TRUE(Player::Instance->HasCompletedLevel(1));
    EXPECT_EQ(Player::Instance->GetNumPowerUpsOfType(PowerUp::PowerUpTypeEnum::FreezeAI), 1);
    EXPECT_TRUE(GameManager::Instance->IsDifficulty(GameManager::DifficultyEnum::Hard));
}

TEST(UIControllerTest, TheStarterPackVideoAddsOneOfEachPowerUp) {
    Screens screens;
    using Type = PowerUp::PowerUpTypeEnum;
    // No game has been started at this point, so the pack must reach the player even from the main
    // menu.
    screens.Ui().OnRewardedVideoComplete(UIController::PlacementId(UIController::PlacementEnum::PowerUpStarterPack));
    for (Type type : {Type::SlowAI, Type::FreezeAI, Type::SimplifyShape})
        EXPECT_EQ(Player::Instance->GetNumPowerUpsOfType(type), 1) << ToString(type);
    // The total of 3 rules out extras that the loop over the three listed types would not notice.
    EXPECT_EQ(Player::Instance->PowerUps.size(), 3u);
}

TEST(UIControllerTest, VolumeSlidersStoreDecibelsWithSilenceAtTheFloor) {
    struct Case {
        float slider;
        float level;
    } const cases[] = {{1.0f, 0.0f}, {0.5f, 20.0f * std::log10(0.5f)}, {0.0f, UIController::SilentVolumeLevel}};
    // Half volume is 20 * log10(0.5), about -6.02 dB, and the way back, 10 to the power of -6.02 /
    // 20, gives 0.5 again. The logarithm of 0 has no finite value, so the bottom of the slider is
    // tied to a fixed silent level in both directions.
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(UIController::VolumeLevelForSlider(c.slider), c.level) << c.slider;
        EXPECT_NEAR(UIController::SliderForVolumeLevel(c.level), c.slider, 1e-6f) << c.slider;
    }
    Screens screens;
    screens.StartGameThroughMenus();
    screens.Tap("PauseButton");
    screens.Ui().MusicVolumeSlider->SetValue(0.0f);
    screens.Ui().SFXVolumeSlider->SetValue(0.5f);
    // The stored data is read straight after the sliders move, without a step, so a change must be
    // stored as it happens and not when the panel closes.
    EXPECT_FLOAT_EQ(StoredDataController::LoadMusicData()->Volume, UIController::SilentVolumeLevel);
    EXPECT_FLOAT_EQ(StoredDataController::LoadSFXData()->Volume, 20.0f * std::log10(0.5f));
    screens.game->Step();
    // After a step the slider must still be at 0, so the stored silent level has not come back as
    // some small volume above the floor.
    EXPECT_FLOAT_EQ(screens.Ui().MusicVolumeSlider->Value(), 0.0f);
}

} // namespace
} // namespace quill
