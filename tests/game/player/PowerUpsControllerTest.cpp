/*
 * Covers the daily prize, the slots at the start of a new game and the tuning read from remote
 * settings. The prize tests first write a profile with a chosen stamp under a fixed clock, then
 * start a game on the same folder, because the prize is decided during start-up. Redeeming then
 * passes through the controller to the Player and on to the stored profile. The draw itself is
 * tested apart, as a plain function from a number to a type.
 */
#include "game/player/PowerUpsController.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Clock.h"
#include "engine/platform/DataFolder.h"
#include "game/persistence/StoredDataController.h"
#include "game/player/Player.h"
#include "game/player/PowerUpSlot.h"
#include "support/GameFixture.h"

#include "game/screens/UIController.h"

#include <gtest/gtest.h>

#include <memory>

namespace quill {
namespace {

TEST(PowerUpsControllerTest, TheDailyDrawSplitsAtSixtyAndNinety) {
    struct Case {
        int32_t draw;
        PowerUpTypeEnum prize;
    };
    // Both sides of each limit are tried: 60 and 90 still belong to the band below them, while 61
    // and 91 open the next.
    for (Case c : {Case{1, PowerUpTypeEnum::SlowAI}, Case{60, PowerUpTypeEnum::SlowAI},
                   Case{61, PowerUpTypeEnum::SimplifyShape}, Case{90, PowerUpTypeEnum::SimplifyShape},
                   Case{91, PowerUpTypeEnum::FreezeAI}, Case{99, PowerUpTypeEnum::FreezeAI}})
        EXPECT_EQ(PowerUpsController::DailyPrizeForDraw(c.draw), c.prize) << c.draw;
}

class DailyPrizeTest : public testing::Test {
protected:
    void TearDown() override { Clock::ClearOverride(); }

    // A profile whose prize clock was stamped `hoursAgo` before now, in a fresh data folder.
    void StampedHoursAgo(int64_t hoursAgo) {
        // The clock and the profile must both be in place before a GameFixture is built, since
        // start-up compares the two.
        Clock::SetOverride([this] { return now; });
        // The profile is saved before any game exists, so the folder is set here; the tests then
        // give the same path to GameFixture.
        DataFolder::SetPath(data.Path());
        PlayerData profile;
        profile.numLives = 3;
        // Hours become seconds and then ticks, so 48 hours put the stamp exactly two days before
        // `now`.
        profile.lastEarnedPowerUpPrize =
            RoundTripDate(now - hoursAgo * 3600 * Clock::TicksPerSecond, RoundTripDate::KindEnum::Utc)
                .ToRoundTripString();
        ASSERT_TRUE(StoredDataController::SavePlayerData(profile));
    }

    TempFolder data;
    int64_t now = RoundTripDate::FromParts(2024, 6, 1, 8, 0, 0, 0, RoundTripDate::KindEnum::Utc)->Ticks();
};

TEST_F(DailyPrizeTest, ANotYetDuePrizeIsNotOffered) {
    StampedHoursAgo(23);
    GameFixture game({}, 1, data.Path());
    EXPECT_FALSE(PowerUpsController::Instance->RedeemedPowerUpPrize.has_value());
}

TEST_F(DailyPrizeTest, OnlyADuePrizeOpensThePrizePanelOverTheMenu) {
    // Both rounds share one folder: the second stamp overwrites the first profile before the next
    // game starts.
    for (int hoursAgo : {23, 48}) {
        StampedHoursAgo(hoursAgo);
        GameFixture game({}, 1, data.Path());
        // Gives the menu time to bring up the panel before its state is read.
        game.StepSeconds(0.5);
        EXPECT_EQ(UIController::IsShowing(game.Fixture().GetScene().FindObject("PrizePowerUpPanel")), hoursAgo == 48)
            << hoursAgo << " hours";
    }
}

TEST_F(DailyPrizeTest, ADuePrizeIsOfferedAtStartUpAndRedeemingItRestartsTheClock) {
    StampedHoursAgo(48);
    GameFixture game({}, 1, data.Path());
    PowerUpsController& controller = *PowerUpsController::Instance;
    Player& player = *Player::Instance;
    ASSERT_TRUE(controller.RedeemedPowerUpPrize.has_value());
    // Copied now because redeeming empties the optional. The type is the outcome of a draw, so the
    // test takes whichever one came up.
    PowerUpTypeEnum prize = controller.RedeemedPowerUpPrize->PowerUpType;

    controller.RedeemedDailyPowerUp();
    EXPECT_FALSE(controller.RedeemedPowerUpPrize.has_value());
    EXPECT_EQ(player.GetNumPowerUpsOfType(prize), 1);
    // The stamp moves to the current time, so no whole day has passed and the check that follows
    // says no.
    EXPECT_EQ(player.LastEarnedPowerUpPrize.Ticks(), now);
    EXPECT_FALSE(player.HasEarnedDailyPowerUp());
    EXPECT_EQ(StoredDataController::LoadPlayerData()->powerUps, std::vector<int32_t>{static_cast<int32_t>(prize)});
}

TEST(PowerUpsControllerTest, ANewGameStartsWithSlowAIInSlotOneAndSlotTwoEmpty) {
    GameFixture game;
    PowerUpsController& controller = *PowerUpsController::Instance;
    // Both slots get other types with some progress, so that anything the new game failed to reset
    // would be visible.
    controller.SlotOne->SetSlot(std::make_shared<PowerUp>(PowerUpTypeEnum::SimplifyShape), 0, 0.3f);
    controller.SlotTwo->SetSlot(std::make_shared<PowerUp>(PowerUpTypeEnum::FreezeAI), 0, 0.5f);
    game.StartNewGame(1);
    ASSERT_TRUE(controller.SlotOne->SlotHasEarningPowerUp());
    EXPECT_EQ(controller.SlotOne->GetPowerUpInSlot()->PowerUpType, PowerUpTypeEnum::SlowAI);
    EXPECT_EQ(controller.SlotOne->FillAmount, 0.0f);
    EXPECT_FALSE(controller.SlotTwo->SlotHasEarningPowerUp());
    EXPECT_TRUE(controller.SlotTwo->AddIconShown);
}

TEST(PowerUpsControllerTest, RemoteSettingsTuneTheProfileAndTheEarning) {
    GameFixture game(GameSettings{"", "", R"("Player_NumStartingLives": 5, "DailyPowerUp_EarnRateInDays": 3,
        "PowerUp_EarnRate_SlowAI": 0.5, "PowerUp_EarnRate_FreezeAI": 0.2, "PowerUp_EarnRate_SimplifyShape": 0.1,
        "PowerUp_EarnRate_TemporaryIncrease": 3, "PowerUp_FreezeAIDuration": 8, "PowerUp_EarningMultiplier": 2)"});
    Player& player = *Player::Instance;
    EXPECT_EQ(player.numStartingLives, 5);
    EXPECT_EQ(player.Lives, 3) << "the lives in hand are not re-derived";
    EXPECT_EQ(player.dailyPowerUpEarnRate, 3);
    PowerUpsController& controller = *PowerUpsController::Instance;
    EXPECT_EQ(controller.EarnRateFor(PowerUpTypeEnum::SlowAI), 0.5f);
    EXPECT_EQ(controller.EarnRateFor(PowerUpTypeEnum::FreezeAI), 0.2f);
    EXPECT_EQ(controller.EarnRateFor(PowerUpTypeEnum::SimplifyShape), 0.1f);
    // The increase counts as a factor of 1 until it is enabled; the configured 3 applies from then
    // on.
    EXPECT_EQ(controller.GetTemporaryEarnRateIncrease(), 1.0f);
    controller.EnableTemporaryEarnRateIncrease();
    EXPECT_EQ(controller.GetTemporaryEarnRateIncrease(), 3.0f);
    EXPECT_EQ(controller.powerUpDurationFreezeAI, 8.0f);
    EXPECT_EQ(PowerUp::EarningMultiplier(), 2.0f);
}

} // namespace
} // namespace quill
