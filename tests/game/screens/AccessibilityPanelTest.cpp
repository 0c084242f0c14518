// The accessibility panel played through the input layer: the pause panel's button opens it over
// the pause panel, a tap on a row flips that choice (and a choice flipped by name moves the
// switch), the back key closes it first; the left-handed choice mirrors the gameplay overlay, in
// this run and the next.
#include "game/screens/AccessibilityPanel.h"

#include "engine/core/ActionRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/platform/SaveWriter.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiSystem.h"
#include "game/frame/GameManager.h"
#include "game/persistence/AccessibilitySettings.h"
#include "game/screens/UIController.h"
#include "support/GameFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace quill {
namespace {

using Choice = AccessibilityPanel::ChoiceEnum;

// Runs a whole game with a scripted finger in place of real input, and finds objects by name. A
// tap goes through the same path as a player's: lay out the interface, press at the object's
// centre, step, release, step, then let the screen settle. The tests below use it to compare three
// views of one choice: the stored setting, the switch on the panel and the places of the overlay's
// controls.
class Screens {
public:
    // Members are destroyed in reverse order, so being declared before the game keeps this alive
    // while the input system still points at it.
    ScriptedInput finger; // outlives the scene
    std::unique_ptr<GameFixture> game;

    explicit Screens(std::filesystem::path dataDir = {}) {
        game = std::make_unique<GameFixture>(GameSettings{}, 1, std::move(dataDir));
        // The input system is given the address of a member, so a Screens must stay where it was
        // built.
        game->Fixture().GetScene().GetSystem<InputSystem>()->SetSource(&finger);
        Settle();
    }
    GameObject* Find(const std::string& name) { return game->Fixture().GetScene().FindObject(name); }
    bool Showing(const std::string& name) { return UIController::IsShowing(Find(name)); }
    // Runs after construction and after each tap or back press, so that checks read the screen 0.4
    // seconds later and not in the frame of the press.
    void Settle() { game->StepSeconds(0.4); }
    UiRect ScreenRectOf(const std::string& name) {
        // Laid out first so that the rectangle takes in changes made since the last step. The name
        // must exist: the result of Find is not checked here.
        game->Fixture().GetScene().GetSystem<UiSystem>()->Layout();
        return Find(name)->GetComponent<RectTransform>()->ScreenRect();
    }
    // Press and release fall in separate steps, so the game sees the finger down in one frame and
    // up in a later one. A failed ASSERT leaves this helper only; the calling test goes on.
    void Tap(const std::string& name) {
        GameObject* object = Find(name);
        ASSERT_NE(object, nullptr) << name;
        ASSERT_TRUE(object->ActiveInHierarchy()) << name << " is not on screen";
        finger.Press(ScreenRectOf(name).Center());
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
    void PlayLevelOne() {
        game->StartNewGame(1);
        ASSERT_TRUE(game->StepUntil([this] { return Showing("GameplayPanel"); }, 60 * 10));
        Settle();
    }
};

TEST(AccessibilityPanelTest, ThePausePanelOpensItAndEachRowFlipsItsChoice) {
    Screens screens;
    screens.PlayLevelOne();
    screens.Tap("PauseButton");
    ASSERT_TRUE(screens.Showing("SettingsPanel"));
    screens.Tap("Settings_AccessibilityButton");
    ASSERT_TRUE(screens.Showing("AccessibilityPanel"));
    EXPECT_TRUE(screens.Showing("SettingsPanel")) << "it opens over the pause panel";
    EXPECT_TRUE(GameManager::Instance->IsPaused());

    struct Row {
        const char* name;
        Choice choice;
    };
    const Row rows[] = {
        {"Accessibility_ReduceMotionToggle", Choice::ReduceMotion},
        {"Accessibility_LimitFlashesToggle", Choice::LimitFlashes},
        {"Accessibility_HighContrastToggle", Choice::HighContrastTrails},
        {"Accessibility_HapticsToggle", Choice::Haptics},
        {"Accessibility_LeftHandedToggle", Choice::LeftHandedLayout},
    };
    for (const Row& row : rows) {
        auto* toggle = screens.Find(row.name)->GetComponent<Toggle>();
        // Read, not assumed, since a choice may start on or off. The tap flips it and the action
        // flips it back, so each row ends as it began.
        const bool before = AccessibilityPanel::IsOn(row.choice);
        EXPECT_EQ(toggle->IsOn(), before) << row.name;
        screens.Tap(row.name);
        EXPECT_EQ(AccessibilityPanel::IsOn(row.choice), !before) << row.name;
        EXPECT_EQ(toggle->IsOn(), !before) << row.name;
        // By name, as a script does: the switch follows.
        ActionRegistry::Run(AccessibilityPanel::ActionFor(row.choice));
        // The action changes the choice at once; the switch is checked after a step.
        screens.game->Step();
        EXPECT_EQ(toggle->IsOn(), before) << row.name;
    }

    screens.Back();
    EXPECT_FALSE(screens.Showing("AccessibilityPanel"));
    EXPECT_TRUE(screens.Showing("SettingsPanel")) << "the back key closes the topmost panel only";
    // Opened a second time to try the other way out, the close button.
    screens.Tap("Settings_AccessibilityButton");
    screens.Tap("Accessibility_CloseButton");
    EXPECT_FALSE(screens.Showing("AccessibilityPanel"));
    EXPECT_TRUE(screens.Showing("SettingsPanel"));
}

TEST(AccessibilityPanelTest, TheLeftHandedLayoutMirrorsTheOverlayInThisRunAndTheNext) {
    TempFolder folder;
    // Declared outside the block so that the second run can be held against the first one's
    // numbers after that game is gone.
    float width = 0.0f;
    float slotOneX = 0.0f, slotTwoX = 0.0f;
    {
        Screens screens(folder.Path());
        screens.PlayLevelOne();
        width = screens.game->Fixture().GetScene().GetSystem<UiSystem>()->ScreenSize().x;
        EXPECT_GT(screens.ScreenRectOf("PauseButton").Center().x, width * 0.5f);
        EXPECT_LT(screens.ScreenRectOf("LivesPanel").Center().x, width * 0.5f);
        slotOneX = screens.Find("SlotOne_Button")->GetComponent<RectTransform>()->AnchoredPosition().x;
        slotTwoX = screens.Find("SlotTwo_Button")->GetComponent<RectTransform>()->AnchoredPosition().x;
        // Must be strict: with both slots at the same x, the swap checked below would pass without
        // any swap.
        ASSERT_LT(slotOneX, slotTwoX);

        AccessibilitySettings::Instance->SetLeftHandedLayout(true);
        screens.game->Step();
        EXPECT_LT(screens.ScreenRectOf("PauseButton").Center().x, width * 0.5f) << "pause on the left";
        EXPECT_GT(screens.ScreenRectOf("LivesPanel").Center().x, width * 0.5f);
        // The slots trade places exactly: at 100 and 300, slot one must then read 300 and slot two
        // 100.
        EXPECT_EQ(screens.Find("SlotOne_Button")->GetComponent<RectTransform>()->AnchoredPosition().x, slotTwoX);
        EXPECT_EQ(screens.Find("SlotTwo_Button")->GetComponent<RectTransform>()->AnchoredPosition().x, slotOneX);
        // Puts the setting on disk before the next run reads the same folder. The block then ends,
        // so the first game is destroyed before the second is built.
        SaveWriter::Flush();
    }
    Screens again(folder.Path());
    // Checked before anything sets it in this run, so the value can only have come from the
    // folder.
    EXPECT_TRUE(AccessibilitySettings::Current().LeftHandedLayout);
    again.PlayLevelOne();
    EXPECT_LT(again.ScreenRectOf("PauseButton").Center().x, width * 0.5f);
    EXPECT_EQ(again.Find("SlotOne_Button")->GetComponent<RectTransform>()->AnchoredPosition().x, slotTwoX);
    // Turning it off in a run that started mirrored must bring back the first run's places, which
    // shows that they were not lost when the layout was loaded.
    AccessibilitySettings::Instance->SetLeftHandedLayout(false);
    again.game->Step();
    EXPECT_GT(again.ScreenRectOf("PauseButton").Center().x, width * 0.5f);
    EXPECT_EQ(again.Find("SlotOne_Button")->GetComponent<RectTransform>()->AnchoredPosition().x, slotOneX);
}

} // namespace
} // namespace quill
