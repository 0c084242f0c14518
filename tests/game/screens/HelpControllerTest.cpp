// The help panel in the whole game scene, opened over a level in play and used by tapping its
// buttons where they are on screen.
#include "game/screens/HelpController.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/frame/GameManager.h"
#include "game/screens/PaginatedHorizontalSwipe.h"
#include "game/screens/UIController.h"
#include "support/EventRecorder.h"
#include "support/GameFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace quill {
namespace {

using State = GameManager::GameStateEnum;

class HelpScreens {
public:
    ScriptedInput finger; // outlives the scene
    std::unique_ptr<GameFixture> game;

    // Leaves a level running with its panel fully shown, so that opening the help has a game to
    // pause. The check is an EXPECT because googletest's fatal assertions cannot be used in a
    // constructor.
    HelpScreens() {
        game = std::make_unique<GameFixture>();
        game->Fixture().GetScene().GetSystem<InputSystem>()->SetSource(&finger);
        game->StartNewGame(1);
        EXPECT_TRUE(game->StepUntil([this] { return Showing("GameplayPanel"); }));
        Settle();
    }

    HelpController& Help() { return *HelpController::Instance; }
    GameObject* Find(const std::string& name) { return game->Fixture().GetScene().FindObject(name); }
    bool Showing(const std::string& name) { return UIController::IsShowing(Find(name)); }
    // Looks only at activity in the hierarchy, which suits parts inside the panel, while Showing
    // asks the UIController about whole panels. The object is used unchecked, so the name must
    // exist in the scene.
    bool Visible(const std::string& name) { return Find(name)->ActiveInHierarchy(); }
    State GameState() { return GameManager::Instance->GameState; }
    std::string Header() { return Help().HeaderText->GetText(); }
    void Settle() { game->StepSeconds(0.4); }

    // The lookup and the activity are asserted separately, so a misspelt name and a hidden button
    // give different failures. The layout is refreshed before the rectangle is read, and press and
    // release fall in separate frames to make a click.
    void Tap(const std::string& name) {
        GameObject* object = Find(name);
        ASSERT_NE(object, nullptr) << name;
        ASSERT_TRUE(object->ActiveInHierarchy()) << name << " is not on screen";
        game->Fixture().GetScene().GetSystem<UiSystem>()->Layout();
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
    // Goes through the controller, not a button, so it works from whatever state the previous
    // steps left.
    void Open() {
        UIController::Instance->OpenHelpPanel();
        Settle();
    }
};

TEST(HelpControllerTest, TheGridLeadsToATopicAndTheBackButtonShowsOnlyInsideOne) {
    HelpScreens screens;
    ASSERT_EQ(screens.GameState(), State::Playing);
    screens.Open();
    EXPECT_TRUE(screens.Help().IsHelpPanelOpen());
    EXPECT_EQ(screens.GameState(), State::Paused) << "opening pauses";
    EXPECT_EQ(screens.Header(), "HELP");
    EXPECT_TRUE(screens.Visible("HelpSelectionGrid"));
    EXPECT_FALSE(screens.Visible("HelpPanel_BackButton"));

    struct Topic {
        const char* button;
        const char* topic;
        const char* header;
    };
    // The second topic is reached from the grid the first one returned to, so a back button that
    // failed to restore the grid would also break the next tap.
    for (const Topic& t : {Topic{"Help_GamePlayButton", "GamePlayHelp", "HOW TO PLAY"},
                           Topic{"Help_PowerUpButton", "PowerUpHelp", "POWER-UPS"}}) {
        screens.Tap(t.button);
        EXPECT_TRUE(screens.Visible(t.topic)) << t.topic;
        EXPECT_FALSE(screens.Visible("HelpSelectionGrid")) << t.topic;
        EXPECT_TRUE(screens.Visible("HelpPanel_BackButton")) << t.topic;
        EXPECT_EQ(screens.Header(), t.header);
        screens.Tap("HelpPanel_BackButton");
        EXPECT_FALSE(screens.Visible(t.topic)) << t.topic;
        EXPECT_TRUE(screens.Visible("HelpSelectionGrid")) << t.topic;
        EXPECT_FALSE(screens.Visible("HelpPanel_BackButton")) << t.topic;
        EXPECT_EQ(screens.Header(), "HELP");
    }
}

TEST(HelpControllerTest, ClosingLeavesTheGamePausedAndTheTopicOpenForTheNextOpening) {
    HelpScreens screens;
    screens.Open();
    screens.Tap("Help_PowerUpButton");
    // The pause button is ignored while the help shows.
    UIController::Instance->PauseButtonAction();
    screens.Settle();
    // The settings panel is what the pause button would bring up, so its absence shows that the
    // press had no effect.
    EXPECT_FALSE(screens.Showing("SettingsPanel"));

    screens.Tap("HelpPanel_CloseButton");
    EXPECT_FALSE(screens.Help().IsHelpPanelOpen());
    EXPECT_EQ(screens.GameState(), State::Paused) << "another panel resumes the game";
    // The panel was closed from inside a topic without using its back button. Reopening therefore
    // finds that topic and its header, not the grid.
    screens.Open();
    EXPECT_TRUE(screens.Visible("PowerUpHelp"));
    EXPECT_EQ(screens.Header(), "POWER-UPS");
}

// The same key does two things depending on depth: the first press returns from the topic to the
// grid with the panel still open, the second closes the panel.
TEST(HelpControllerTest, TheBackKeyStepsOutOfATopicThenClosesThePanel) {
    HelpScreens screens;
    screens.Open();
    screens.Tap("Help_GamePlayButton");
    screens.Back();
    EXPECT_TRUE(screens.Help().IsHelpPanelOpen());
    EXPECT_TRUE(screens.Visible("HelpSelectionGrid"));
    screens.Back();
    EXPECT_FALSE(screens.Help().IsHelpPanelOpen());
    EXPECT_FALSE(screens.Showing("SettingsPanel")) << "the back key closed the help only";
}

TEST(HelpControllerTest, ATopicsCarouselAnnouncesItsFirstPageEachTimeItOpens) {
    HelpScreens screens;
    screens.Open();
    // The recorder starts once the panel is open, so only what the following taps raise is
    // counted.
    EventRecorder events;
    screens.Tap("Help_GamePlayButton");
    screens.Tap("GamePlayHelp_PageButton3");
    screens.Tap("HelpPanel_BackButton");
    screens.Tap("Help_GamePlayButton");
    // One event for the first opening, one for the page button and one for the second opening;
    // going back to the grid adds none. The last argument is 0, so the page chosen before leaving
    // is not kept.
    EXPECT_EQ(events.Names({"onSelectedItem"}).size(), 3u);
    EXPECT_EQ(events.LastArguments("onSelectedItem"), "0");
}

} // namespace
} // namespace quill
