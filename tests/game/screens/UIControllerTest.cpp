// The screen flow played through the input layer: buttons are found by name and tapped at their
// centre on screen, as a player's finger would, in the whole game scene.
#include "game/screens/UIController.h"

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
#include "game/player/PowerUpsController.h"
#include "support/EventRecorder.h"
#include "support/GameFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace quill {
namespace {

using State = GameManager::GameStateEnum;

class Screens {
public:
    ScriptedInput finger; // outlives the scene
    std::unique_ptr<GameFixture> game;

    explicit Screens(const GameSettings& settings = {}, std::filesystem::path dataDir = {}) {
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
        ASSERT_TRUE(object->ActiveInHierarchy()) << name << " is not on screen";
        UiSystem* ui = GetScene().GetSystem<UiSystem>();
        ui->Layout();
        finger.Press(object->GetComponent<RectTransform>()->ScreenRect().Center());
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
        Tap(Ui().MainMenu_PlayButton->ActiveSelf() ? "MainMenu_PlayButton" : "MainMenu_RestartButton");
        Tap(difficultyButton);
        Tap("GameIntroPanel_Button");
        ASSERT_TRUE(game->StepUntil([this] { return Showing("GameplayPanel"); }));
        Settle();
    }

    /// Loses every life at once, as the last chaser win does.
    void LoseTheGame() {
        Player::Instance->RemoveLives(Player::Instance->Lives);
        LevelController::onGameOver.Raise(LevelController::Instance->CurrentLevel);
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
    EXPECT_EQ(events.LastArguments("onStartNewGame"), "1");
    // Level 1 waits for the story intro.
    EXPECT_TRUE(screens.Showing("GameIntroPanel"));
    EXPECT_EQ(LevelController::Instance->CurrentLevel, nullptr);
    EXPECT_EQ(screens.Ui().GameIntroPanel_Text->GetText(), "intro_text");

    screens.Tap("GameIntroPanel_Button");
    EXPECT_FALSE(screens.Showing("GameIntroPanel"));
    ASSERT_TRUE(screens.game->StepUntil([&] { return events.Count("onLevelLoaded") == 1; }));
    screens.Settle();
    EXPECT_TRUE(screens.Showing("GameplayPanel"));
    EXPECT_EQ(screens.Ui().LivesText->GetText(), std::to_string(Player::Instance->Lives));
    EXPECT_EQ(screens.Ui().LeaderboardText->GetText(), "-");
    EXPECT_EQ(screens.GameState(), State::Playing);
}

} // namespace
} // namespace quill
