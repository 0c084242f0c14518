// The power-up panels and the slots' faces played through the input layer: widgets are found by
// name and tapped where they are on screen, in the whole game scene.
#include "game/screens/PowerUpPanelItem.h"

#include "engine/core/ActionRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/frame/GameManager.h"
#include "game/persistence/StoredDataController.h"
#include "game/player/Player.h"
#include "game/player/PowerUpSlot.h"
#include "game/player/PowerUpsController.h"
#include "game/scene/PowerUpIcons.h"
#include "game/screens/ActionBadge.h"
#include "game/screens/PowerUpBurst.h"
#include "game/screens/UIController.h"
#include "support/GameFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace quill {
namespace {

// Plays the power-up panels and slots through taps and checks what they leave behind. A tap finds
// a widget by name, lays the canvas out and presses its centre; the result is read back from the
// player, the slots and UIController. The main path is a slot tap that pauses play and opens a
// panel for SelectedSlot, a choice that loads a type into that slot, and a close that clears the
// selection and resumes play. Finished videos are reported by calling OnRewardedVideoComplete
// directly. Passing a data folder lets a second game read what an earlier one saved.
class PowerUpScreens {
public:
    ScriptedInput finger; // outlives the scene
    // Built in the constructor body once the finger exists, and destroyed before it because it is
    // declared later.
    std::unique_ptr<GameFixture> game;

    explicit PowerUpScreens(std::filesystem::path dataDir = {}) {
        game = std::make_unique<GameFixture>(GameSettings{}, 1, std::move(dataDir));
        game->Fixture().GetScene().GetSystem<InputSystem>()->SetSource(&finger);
        Settle();
    }

    Scene& GetScene() { return game->Fixture().GetScene(); }
    UIController& Ui() { return *UIController::Instance; }
    PowerUpsController& Controller() { return *PowerUpsController::Instance; }
    PowerUpSlot& SlotOne() { return *Controller().SlotOne; }
    PowerUpSlot& SlotTwo() { return *Controller().SlotTwo; }
    GameObject* Find(const std::string& name) { return GetScene().FindObject(name); }
    bool Showing(const std::string& name) { return UIController::IsShowing(Find(name)); }
    bool Playing() { return GameManager::Instance->IsPlaying(); }
    int32_t Owned(PowerUpTypeEnum type) { return Player::Instance->GetNumPowerUpsOfType(type); }

    void Settle() { game->StepSeconds(0.4); }

    /// A press and release at `point` (pixels), then the panels settle.
    void TapAt(Vector2 point) {
        // The scene runs once with the finger down and once after it lifts, so that the tap is
        // seen as two separate states.
        finger.Press(point);
        game->Step();
        finger.Release();
        game->Step();
        Settle();
    }
    // Layout is forced before the rectangle is read, because a panel opened by the last step may
    // not have been placed yet.
    Vector2 CentreOf(GameObject* object) {
        GetScene().GetSystem<UiSystem>()->Layout();
        return object->GetComponent<RectTransform>()->ScreenRect().Center();
    }
    // A failed assertion leaves only this helper, and the test goes on without the tap, so later
    // failures may just follow from the first.
    void Tap(const std::string& name) {
        GameObject* object = Find(name);
        ASSERT_NE(object, nullptr) << name;
        ASSERT_TRUE(object->ActiveInHierarchy()) << name << " is not on screen";
        TapAt(CentreOf(object));
    }
    /// Taps the child `child` of the widget named `parent`.
    void TapChild(const std::string& parent, const std::string& child) {
        GameObject* object = Find(parent) ? Find(parent)->FindChild(child) : nullptr;
        ASSERT_NE(object, nullptr) << parent << "/" << child;
        TapAt(CentreOf(object));
    }

    /// Level 2 in play (no story intro) with the overlay showing.
    void PlayLevel() {
        game->StartNewGame(2);
        // Waits for the overlay itself rather than a fixed time, and settles only once it shows,
        // so that the first tap meets a panel at rest.
        ASSERT_TRUE(game->StepUntil([this] { return Showing("GameplayPanel"); }, 60 * 10));
        Settle();
    }

    // Null counts as not shown. A missing widget therefore fails a check that it is visible but
    // passes a check that it is hidden, so pair a negative check with a positive one on the same
    // widget.
    static bool Shown(GameObject* object) { return object && object->ActiveInHierarchy(); }
    static bool Shown(Component* widget) { return widget && Shown(&widget->GetGameObject()); }
    // The fallback text can't equal a number, so a missing entry or label shows up as a readable
    // mismatch instead of a null access.
    static std::string CountOf(GameObject* entry) {
        const PowerUpPanelItem* item = entry ? entry->GetComponent<PowerUpPanelItem>() : nullptr;
        return item && item->QuantityText ? item->QuantityText->GetText() : "(no count)";
    }
    // Returns -1 when there is no burst at all, which keeps that apart from a burst with nothing
    // lit; a check for 0 sparks thus also proves that the burst exists.
    static int32_t Sparks(GameObject* entry) {
        const PowerUpBurst* burst = entry ? entry->GetComponentInChildren<PowerUpBurst>() : nullptr;
        return burst ? burst->LitSparks() : -1;
    }
};

TEST(PowerUpPanelItemTest, SlowAIChosenForSlotTwoLoadsItThereAtNoProgressAndResumesPlay) {
    PowerUpScreens screens;
    screens.PlayLevel();
    PowerUpSlot& slotTwo = screens.SlotTwo();
    ASSERT_FALSE(slotTwo.SlotHasEarningPowerUp());
    ASSERT_TRUE(PowerUpScreens::Shown(slotTwo.AddIcon.Get())) << "an empty slot shows its plus";
    EXPECT_EQ(slotTwo.PowerUpQuantityLabel->GetText(), "0");

    // Nothing to use: the tap opens the choose panel for this slot, pointing at it.
    screens.Tap("SlotTwo_Button");
    EXPECT_TRUE(screens.Showing("SelectPowerUpPanel"));
    EXPECT_EQ(screens.Ui().SelectedSlot, &slotTwo);
    EXPECT_TRUE(PowerUpScreens::Shown(slotTwo.DownArrow));
    // Both slots have an arrow of their own, so opening the panel for one must leave the other's
    // hidden.
    EXPECT_FALSE(PowerUpScreens::Shown(screens.SlotOne().DownArrow));
    EXPECT_FALSE(screens.Playing());

    screens.Tap("SelectPowerUpPanel_SlowAI");
    // Asserted rather than expected, because the next lines dereference the slot's power-up.
    ASSERT_TRUE(slotTwo.SlotHasEarningPowerUp());
    EXPECT_EQ(slotTwo.GetPowerUpInSlot()->PowerUpType, PowerUpTypeEnum::SlowAI);
    EXPECT_EQ(slotTwo.GetPowerUpInSlot()->EarnedAmount, 0.0f);
    EXPECT_FALSE(screens.Showing("SelectPowerUpPanel"));
    EXPECT_FALSE(screens.Showing("PowerUpOverlay"));
    EXPECT_FALSE(PowerUpScreens::Shown(slotTwo.DownArrow)) << "slot two's arrow, not only the first one found";
    EXPECT_EQ(screens.Ui().SelectedSlot, nullptr);
    EXPECT_TRUE(screens.Playing());
    // Its face: the type's icon and a count badge instead of the plus.
    EXPECT_TRUE(PowerUpScreens::Shown(slotTwo.PowerUpIcon.Get()));
    EXPECT_EQ(slotTwo.PowerUpIcon->sprite.texture, PowerUpIcons::IconTexture(PowerUpTypeEnum::SlowAI));
    EXPECT_FALSE(PowerUpScreens::Shown(slotTwo.AddIcon.Get()));
    EXPECT_TRUE(PowerUpScreens::Shown(slotTwo.PowerUpBadge.Get()));

    // Choosing again replaces the type and the progress made toward it.
    slotTwo.GetPowerUpInSlot()->EarnedAmount = 0.75f;
    screens.Tap("SlotTwo_SwapButton");
    screens.Tap("SelectPowerUpPanel_FreezeAI");
    EXPECT_EQ(slotTwo.GetPowerUpInSlot()->PowerUpType, PowerUpTypeEnum::FreezeAI);
    EXPECT_EQ(slotTwo.GetPowerUpInSlot()->EarnedAmount, 0.0f);
    EXPECT_EQ(slotTwo.Fill->fillAmount, 0.0f);
}

TEST(PowerUpPanelItemTest, SwapTogglesMoreOpensTheFullPanelForTheSlotAndAPressBesideThePanelClosesIt) {
    PowerUpScreens screens;
    screens.PlayLevel();
    screens.Tap("SlotOne_SwapButton");
    ASSERT_TRUE(screens.Showing("SelectPowerUpPanel"));
    screens.Tap("SlotOne_SwapButton");
    EXPECT_FALSE(screens.Showing("SelectPowerUpPanel"));
    EXPECT_TRUE(screens.Playing());

    // A press on the panel's glass keeps it; one on the dimmed game beside it closes it.
    screens.Tap("SlotOne_SwapButton");
    GameObject* window = screens.Find("SelectPowerUpPanel")->FindChild("Window");
    const UiRect glass = window->GetComponent<RectTransform>()->ScreenRect();
    // Both presses share the same x, so only the panel's edge separates them. With the edge at y =
    // 900, this one lands at 888, on the glass, and the later one at 980, beside it.
    screens.TapAt({glass.Center().x, glass.Max().y - 12.0f});
    EXPECT_TRUE(screens.Showing("SelectPowerUpPanel"));
    screens.TapAt({glass.Center().x, glass.Max().y + 80.0f});
    EXPECT_FALSE(screens.Showing("SelectPowerUpPanel"));
    EXPECT_FALSE(PowerUpScreens::Shown(screens.SlotOne().DownArrow));
    EXPECT_TRUE(screens.Playing());

    // More: the choose panel gives way to the full panel, still for the same slot.
    screens.Tap("SlotTwo_SwapButton");
    screens.Tap("SelectPowerUp_MoreButton");
    EXPECT_FALSE(screens.Showing("SelectPowerUpPanel"));
    EXPECT_TRUE(screens.Showing("PowerUpPanel"));
    // The selection has to survive the change of panels, because it decides which slot the full
    // panel's choice is loaded into.
    EXPECT_EQ(screens.Ui().SelectedSlot, &screens.SlotTwo());
    EXPECT_FALSE(screens.Playing());
    EXPECT_NE(screens.Find("PowerUpPanel")->FindChild("Window")->FindChild("PowerUpPanel_Pages"), nullptr);
    screens.Tap("PowerUpPanel_SimplifyShape_SelectButton");
    EXPECT_FALSE(screens.Showing("PowerUpPanel"));
    EXPECT_EQ(screens.SlotTwo().GetPowerUpInSlot()->PowerUpType, PowerUpTypeEnum::SimplifyShape);
    EXPECT_TRUE(screens.Playing());
}

TEST(PowerUpPanelItemTest, AStarterPackShowsTheThreeNewCountsAtOnceWithABurstOnEachEntry) {
    PowerUpScreens screens;
    screens.PlayLevel();
    screens.Tap("SlotOne_SwapButton");
    screens.Tap("SelectPowerUp_MoreButton");
    ASSERT_TRUE(screens.Showing("PowerUpPanel"));
    const char* rows[] = {"PowerUpPanel_SlowAI", "PowerUpPanel_FreezeAI", "PowerUpPanel_SimplifyShape"};
    for (const char* row : rows) {
        // The zeros are checked first so that the counts and sparks found later can only come from
        // the pack.
        EXPECT_EQ(PowerUpScreens::CountOf(screens.Find(row)), "0") << row;
        EXPECT_EQ(PowerUpScreens::Sparks(screens.Find(row)), 0) << row;
    }
    screens.Ui().OnRewardedVideoComplete(UIController::PlacementId(UIController::PlacementEnum::PowerUpStarterPack));
    // A single step is all the labels get, which is what holds them to showing the new counts at
    // once; settling here would hide a late refresh and might miss the sparks.
    screens.game->Step();
    for (const char* row : rows) {
        EXPECT_EQ(PowerUpScreens::CountOf(screens.Find(row)), "1") << row;
        EXPECT_GT(PowerUpScreens::Sparks(screens.Find(row)), 0) << row;
    }
    EXPECT_TRUE(screens.Showing("PowerUpPanel")) << "the panel stays open";
    // The bursts die out.
    screens.Settle();
    // The two waits add up to 0.8 seconds, by which time the sparks must be out.
    screens.Settle();
    EXPECT_EQ(PowerUpScreens::Sparks(screens.Find(rows[0])), 0);
}

TEST(PowerUpPanelItemTest, ThePrizePanelShowsOnlyTheWonTypeAndRedeemingItAddsThatType) {
    struct Case {
        PowerUpTypeEnum prize;
        const char* entry;
    };
    for (Case c : {Case{PowerUpTypeEnum::FreezeAI, "PrizePowerUpPanel_FreezeAI"},
                   Case{PowerUpTypeEnum::SlowAI, "PrizePowerUpPanel_SlowAI"},
                   Case{PowerUpTypeEnum::SimplifyShape, "PrizePowerUpPanel_SimplifyShape"}}) {
        // A fresh game for each prize, so that neither the counts nor the entries shown carry over
        // from the case before.
        PowerUpScreens screens;
        // Set before the panel opens, because the entry it shows follows the prize held here.
        screens.Controller().RedeemedPowerUpPrize = PowerUp(c.prize);
        screens.Ui().OpenPrizePowerUpPanel();
        screens.Settle();
        ASSERT_TRUE(screens.Showing("PrizePowerUpPanel")) << c.entry;
        // Wrapping one name in std::string makes the comparison go by characters; two plain
        // pointers would be compared by address.
        for (const char* entry :
             {"PrizePowerUpPanel_SlowAI", "PrizePowerUpPanel_FreezeAI", "PrizePowerUpPanel_SimplifyShape"})
            EXPECT_EQ(PowerUpScreens::Shown(screens.Find(entry)), std::string(entry) == c.entry) << c.entry;
        const int32_t before = screens.Owned(c.prize);
        screens.Tap("Prize_RedeemButton");
        // The redeem tap and the reported video together must add exactly one power-up; a payout
        // on both would give before + 2.
        screens.Ui().OnRewardedVideoComplete(UIController::PlacementId(UIController::PlacementEnum::DailyPowerUp));
        screens.Settle();
        EXPECT_EQ(screens.Owned(c.prize), before + 1) << c.entry;
        // The held prize is emptied once paid, so it can't be redeemed a second time.
        EXPECT_FALSE(screens.Controller().RedeemedPowerUpPrize.has_value());
        EXPECT_FALSE(screens.Showing("PrizePowerUpPanel"));
        EXPECT_TRUE(screens.Showing("PowerUpPanel")) << "the full panel opens for slot one";
        EXPECT_EQ(screens.Ui().SelectedSlot, &screens.SlotOne());
    }
}

TEST(PowerUpPanelItemTest, DecliningThePrizeDropsItAndAddsNothing) {
    PowerUpScreens screens;
    screens.Controller().RedeemedPowerUpPrize = PowerUp(PowerUpTypeEnum::SlowAI);
    screens.Ui().OpenPrizePowerUpPanel();
    screens.Settle();
    screens.Tap("Prize_NoThanksButton");
    EXPECT_FALSE(screens.Showing("PrizePowerUpPanel"));
    // Emptied here as it is after redeeming, but with the owned count still 0, so dropping the
    // prize is not a payout.
    EXPECT_FALSE(screens.Controller().RedeemedPowerUpPrize.has_value());
    EXPECT_EQ(screens.Owned(PowerUpTypeEnum::SlowAI), 0);
}

TEST(PowerUpPanelItemTest, AnActionNamingNoPowerUpLoadsNothingAndSaysSoOnce) {
    PowerUpScreens screens;
    screens.PlayLevel();
    // Opens the choose panel for slot two, so that the actions below have a selected slot they
    // could wrongly fill.
    screens.Tap("SlotTwo_Button");
    // Created after the setup, so that only messages from the actions below are counted.
    LogCapture log;
    // 4 is one past SimplifyShape's 3. Run returns true even for these values: it tells that the
    // action was found and called, not that a power-up was chosen.
    for (int32_t value : {0, 4, -1})
        EXPECT_TRUE(ActionRegistry::Run("PowerUpPanelItem.SelectButtonAction", value));
    EXPECT_EQ(log.Count("names no power-up"), 3);
    EXPECT_FALSE(screens.SlotTwo().SlotHasEarningPowerUp());
    EXPECT_TRUE(screens.Showing("SelectPowerUpPanel")) << "nothing was chosen";
    // Run on the same open panel, so it also shows that the refusals left the slot selection
    // intact.
    EXPECT_TRUE(ActionRegistry::Run("PowerUpPanelItem.SelectButtonAction", 3));
    EXPECT_EQ(screens.SlotTwo().GetPowerUpInSlot()->PowerUpType, PowerUpTypeEnum::SimplifyShape);
}

TEST(PowerUpPanelItemTest, UsingAPowerUpRaisesABadgeWithItsIcon) {
    PowerUpScreens screens;
    screens.PlayLevel();
    Player::Instance->AddPowerUpOfType(PowerUpTypeEnum::SlowAI);
    // The power-up is added straight to the player, and the slot's label needs a step to catch up
    // with the new count.
    screens.game->Step();
    EXPECT_EQ(screens.SlotOne().PowerUpQuantityLabel->GetText(), "1");
    // With one owned, the button uses it; with none, the same kind of tap opens the choose panel
    // instead.
    screens.Tap("SlotOne_Button");
    EXPECT_EQ(screens.Owned(PowerUpTypeEnum::SlowAI), 0);
    EXPECT_EQ(screens.SlotOne().PowerUpQuantityLabel->GetText(), "0");
    // The badge lives a second; the taps above took less than that since the use.
    GameObject* container = screens.Find("PowerUpBadgeContainer");
    // The tap has already used about 0.4 of the badge's one second, so two more Settle calls
    // before this lookup would find it gone.
    const ActionBadge* badge = container ? container->GetComponentInChildren<ActionBadge>() : nullptr;
    ASSERT_NE(badge, nullptr);
    ASSERT_TRUE(badge->Image);
    EXPECT_EQ(badge->Image->sprite.texture, PowerUpIcons::IconTexture(PowerUpTypeEnum::SlowAI));
}

TEST(PowerUpPanelItemTest, ASavedSlotOfAnUnknownTypeResumesEmptyWithItsPlusShowing) {
    // Declared outside the block so that the folder outlives both games that use it.
    TempFolder folder;
    {
        // The block destroys the first game before the second is built; two alive at once would
        // compete for the same Instance pointers.
        PowerUpScreens first(folder.Path());
        // Slot one names no power-up; slot two a good one.
        ASSERT_TRUE(StoredDataController::SaveGameData(SavedGameData{1, 2, 9, 3, 0.5f, 0.25f}));
    }
    // Capturing starts before the second game is built, so a complaint made while it loads counts
    // as well as one made on resuming; the two together must give a single message.
    LogCapture log;
    PowerUpScreens again(folder.Path());
    UIController::onResumeSavedGame.Raise();
    again.Settle();
    EXPECT_EQ(log.Count("unknown power-up type 9"), 1);
    EXPECT_FALSE(again.SlotOne().SlotHasEarningPowerUp());
    // ActiveSelf looks at the icon's own switch, so the check does not depend on whether the panel
    // above it is on screen.
    EXPECT_TRUE(again.SlotOne().AddIcon->GetGameObject().ActiveSelf());
    EXPECT_FALSE(again.SlotOne().PowerUpIcon->GetGameObject().ActiveSelf());
    ASSERT_TRUE(again.SlotTwo().SlotHasEarningPowerUp());
    EXPECT_EQ(again.SlotTwo().PowerUpIcon->sprite.texture, PowerUpIcons::IconTexture(PowerUpTypeEnum::SimplifyShape));
    // An exact comparison works because 0.25 has an exact binary form and must come through saving
    // and loading unchanged.
    EXPECT_EQ(again.SlotTwo().Fill->fillAmount, 0.25f);
}

} // namespace
} // namespace quill
