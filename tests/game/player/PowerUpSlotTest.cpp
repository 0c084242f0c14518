/*
 * Exercises the two power-up slots inside a complete game. Raising the shape-success event feeds
 * progress to the loaded slots, a full slot adds a power-up to the Player, and pressing a slot's
 * button spends one. The slots hold the progress and the freeze countdown while the Player holds
 * the counts, so the tests check both sides. Freeze tests also switch GameManager between playing
 * and paused, since the countdown depends on it.
 */
#include "game/player/PowerUpSlot.h"

#include "engine/core/GameObject.h"
#include "game/levels/LevelShape.h"
#include "game/levels/ShapeReferee.h"
#include "game/player/Player.h"
#include "game/player/PowerUpsController.h"
#include "support/EventRecorder.h"
#include "support/GameFixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace quill {
namespace {

// The whole game at the main menu: no level, so the completed shapes below are the slots' alone.
class PowerUpSlotTest : public testing::Test {
protected:
    // Raises the event directly, with no shape behind it, so progress depends on the number of
    // successes alone.
    void CompleteShapes(int count) {
        for (int i = 0; i < count; ++i)
            ShapeReferee::onLevelShapeSuccess.Raise(nullptr);
    }
    // Puts a newly made power-up into the slot, with `earned` as the progress it starts from.
    static void Load(PowerUpSlot& slot, PowerUpTypeEnum type, float earned = 0.0f) {
        slot.SetSlot(std::make_shared<PowerUp>(type), 0, earned);
    }
    int32_t Owned(PowerUpTypeEnum type) const { return player.GetNumPowerUpsOfType(type); }

    // Members are built in the order they are declared. The game has to come first because the
    // references below are taken from singletons that it sets up.
    GameFixture game;
    Player& player = *Player::Instance;
    PowerUpsController& controller = *PowerUpsController::Instance;
    PowerUpSlot& slotOne = *controller.SlotOne;
    PowerUpSlot& slotTwo = *controller.SlotTwo;
};

TEST_F(PowerUpSlotTest, EachTypeIsEarnedAtItsCadenceAndTheTemporaryIncreaseShortensIt) {
    ASSERT_TRUE(slotTwo.GetGameObject().ActiveInHierarchy()) << "switched on once the profile was loaded";
    struct Case {
        PowerUpTypeEnum type;
        bool increased;
        int shapes;
    };
    // SlowAI gains 0.375 per shape: two shapes give 0.75, and the third passes 1 and earns it.
    // With the increase on, two shapes are enough.
    for (Case c : {Case{PowerUpTypeEnum::SlowAI, false, 3}, Case{PowerUpTypeEnum::FreezeAI, false, 5},
                   Case{PowerUpTypeEnum::SimplifyShape, false, 14}, Case{PowerUpTypeEnum::SlowAI, true, 2},
                   Case{PowerUpTypeEnum::FreezeAI, true, 3}, Case{PowerUpTypeEnum::SimplifyShape, true, 7}}) {
        std::string label = std::string(ToString(c.type)) + (c.increased ? " increased" : "");
        // Set for each case, because the controller keeps its state through the whole loop.
        c.increased ? controller.EnableTemporaryEarnRateIncrease() : controller.DisableTemporaryEarnRateIncrease();
        Load(slotOne, c.type);
        // An empty second slot earns nothing, so the count can rise by one at most when slot one
        // fills.
        slotTwo.ClearSlot();
        // The player keeps what earlier cases earned, so counts are compared with this value and
        // not with zero.
        int32_t before = Owned(c.type);
        CompleteShapes(c.shapes - 1);
        EXPECT_EQ(Owned(c.type), before) << label;
        EXPECT_GT(slotOne.FillAmount, 0.0f) << label;
        CompleteShapes(1);
        EXPECT_EQ(Owned(c.type), before + 1) << label;
        // Progress restarts from nothing: the 0.125 that SlowAI gathers beyond 1 is dropped, not
        // carried over.
        EXPECT_EQ(slotOne.FillAmount, 0.0f) << label;
        EXPECT_EQ(slotOne.PowerUpQuantityText, std::to_string(before + 1)) << label;
    }
}

TEST_F(PowerUpSlotTest, BothSlotsEarnFromTheSameShape) {
    Load(slotOne, PowerUpTypeEnum::SlowAI);
    Load(slotTwo, PowerUpTypeEnum::SlowAI);
    EventRecorder events;
    CompleteShapes(1);
    EXPECT_FLOAT_EQ(slotOne.FillAmount, 0.375f);
    EXPECT_FLOAT_EQ(slotTwo.FillAmount, 0.375f);
    // These complete the three shapes SlowAI needs. Each slot earns one of its own, hence two
    // events and two owned.
    CompleteShapes(2);
    EXPECT_EQ(events.Count("onPowerUpEarned"), 2);
    EXPECT_EQ(Owned(PowerUpTypeEnum::SlowAI), 2);
}

TEST_F(PowerUpSlotTest, ASlotWithNothingOwnedUsesNothingAndAnOwnedOneIsUsedOnce) {
    EventRecorder events;
    EXPECT_TRUE(slotTwo.AddIconShown);
    EXPECT_FALSE(slotTwo.PowerUpBadgeShown);
    EXPECT_EQ(slotTwo.PowerUpQuantityText, "0");
    // Two ways of having nothing to use: slot two has no power-up loaded, and slot one below has
    // one loaded that the player does not own.
    slotTwo.SlotButtonAction();
    Load(slotOne, PowerUpTypeEnum::SlowAI, 0.5f);
    EXPECT_EQ(slotOne.PowerUpIconSprite, "Sprites/PowerUps/SlowAIIcon_2");
    slotOne.SlotButtonAction();
    EXPECT_EQ(events.Count("onPowerUpUsed"), 0);

    player.AddPowerUpOfType(PowerUpTypeEnum::SlowAI);
    slotOne.SlotButtonAction();
    // The first press spent the single SlowAI, so this one finds none left and must raise no
    // event.
    slotOne.SlotButtonAction();
    EXPECT_EQ(events.Count("onPowerUpUsed"), 1);
    EXPECT_EQ(Owned(PowerUpTypeEnum::SlowAI), 0);
    // Still loaded, progress untouched, showing the empty count.
    ASSERT_TRUE(slotOne.SlotHasEarningPowerUp());
    EXPECT_EQ(slotOne.GetPowerUpInSlot()->EarnedAmount, 0.5f);
    EXPECT_EQ(slotOne.PowerUpQuantityText, "0");
}

TEST_F(PowerUpSlotTest, AFreezeCountsDownOnlyWhileTheGameIsPlaying) {
    GameManager& manager = *GameManager::Instance;
    // The fixture starts at the main menu, where the countdown would stand still.
    manager.Play();
    player.AddPowerUpOfType(PowerUpTypeEnum::FreezeAI);
    Load(slotOne, PowerUpTypeEnum::FreezeAI);
    EventRecorder events;
    slotOne.SlotButtonAction();
    game.StepSeconds(3.0);
    manager.Pause();
    game.StepSeconds(3.0);
    EXPECT_TRUE(slotOne.IsFreezeTimerEnabled());
    // The freeze lasts 5 seconds. Three were played and the three paused ones do not count, which
    // leaves 2, or 0.4 of the bar.
    EXPECT_NEAR(slotOne.FreezeTimer(), 2.0f, 0.05f);
    EXPECT_NEAR(slotOne.FreezeAIFillAmount, 0.4f, 0.05f);
    manager.Play();
    // 1.9 of the remaining 2 seconds must not end the freeze; the 0.2 that follow take it past
    // zero.
    game.StepSeconds(1.9);
    EXPECT_EQ(events.Count("onPowerUpFreezeAITimerComplete"), 0);
    game.StepSeconds(0.2);
    EXPECT_EQ(events.Count("onPowerUpFreezeAITimerComplete"), 1);
    EXPECT_FALSE(slotOne.IsFreezeTimerEnabled());
}

TEST_F(PowerUpSlotTest, ASecondFreezeRestartsTheCountdownWhichEndsOnce) {
    GameManager::Instance->Play();
    player.AddPowerUpOfType(PowerUpTypeEnum::FreezeAI);
    player.AddPowerUpOfType(PowerUpTypeEnum::FreezeAI);
    Load(slotOne, PowerUpTypeEnum::FreezeAI);
    EventRecorder events;
    slotOne.SlotButtonAction();
    game.StepSeconds(3.0);
    slotOne.SlotButtonAction();
    // The second use sets the timer back to 5 instead of adding 5 to the 2 seconds left.
    EXPECT_EQ(slotOne.FreezeTimer(), 5.0f);
    EXPECT_EQ(slotOne.FreezeAIFillAmount, 1.0f);
    game.StepSeconds(4.9);
    EXPECT_EQ(events.Count("onPowerUpFreezeAITimerComplete"), 0);
    // Runs well past the end of the restarted countdown, so a second completion from the first
    // freeze would show up in the count.
    game.StepSeconds(3.0);
    EXPECT_EQ(events.Count("onPowerUpFreezeAITimerComplete"), 1);
    EXPECT_EQ(events.Count("onPowerUpUsed"), 2);
}

} // namespace
} // namespace quill
