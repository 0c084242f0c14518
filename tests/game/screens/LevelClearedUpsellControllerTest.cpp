// The offer before a level: none up to level 2; above it the level waits for the offer to close,
// whether skipped or after a watched video; the panel draw avoids repeats; the doors' prizes.
#include "game/screens/LevelClearedUpsellController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/levels/Level.h"
#include "game/levels/LevelController.h"
#include "game/player/Player.h"
#include "game/player/PowerUpsController.h"
#include "game/screens/UIController.h"
#include "game/services/AdvertisingController.h"
#include "support/GameFixture.h"

#include <gtest/gtest.h>

namespace quill {
namespace {

using PowerUpTypeEnum = PowerUp::PowerUpTypeEnum;

// Drives a game scene to check that a level start is held back by an offer panel until that offer
// ends. Offers connects a scripted finger to the fixture's input system; StartAt raises the start
// event, Tap presses widgets where the layout puts them, and finished videos are raised directly
// on AdvertisingController's event. Both helpers then step simulated time so that panels and
// levels have settled before a test reads them. Results are read back through the controllers' and
// the player's Instance pointers. Tests that depend on a prize or panel draw seed Random
// themselves, so a run repeats exactly.
std::string Rows(int count) {
    std::string rows = "[";
    // The separator goes before each row but the first, so the JSON has no trailing comma: Rows(2)
    // gives [{"id": 1, "s": ["3,1"]}, {"id": 2, "s": ["3,1"]}].
    for (int id = 1; id <= count; ++id)
        rows += (id > 1 ? ", " : "") + std::string(R"({"id": )") + std::to_string(id) + R"(, "s": ["3,1"]})";
    return rows + "]";
}

// Members are destroyed in reverse order of declaration, so the game, whose input system holds the
// finger's address, goes first. Swapping the two would leave that pointer dangling during
// teardown.
class Offers {
public:
    ScriptedInput finger; // outlives the scene
    // Ids 1 to 6 cover the levels 2, 3 and 4 that the tests start.
    GameFixture game{GameSettings{Rows(6)}};

    Offers() { game.Fixture().GetScene().GetSystem<InputSystem>()->SetSource(&finger); }

    LevelClearedUpsellController& Controller() { return *LevelClearedUpsellController::Instance; }
    GameObject* Find(const std::string& name) { return game.Fixture().GetScene().FindObject(name); }
    bool Showing(GameObject* panel) { return UIController::IsShowing(panel); }
    Level* CurrentLevel() { return game.CurrentLevel(); }
    bool Paused() { return GameManager::Instance->IsPaused(); }

    /// A new game at `levelID` as level select starts one, without pressing on past an offer.
    void StartAt(int32_t levelID) {
        UIController::Instance->MainMenuPanel->SetActive(false);
        UIController::onStartNewGame.Raise(levelID);
        // By the end of this wait either the offer is showing or the level exists; the tests check
        // that straight after the call.
        game.StepSeconds(0.4);
    }

    // A failed assertion returns from this helper only, so the calling test carries on without the
    // tap; read the first failure reported.
    void Tap(const std::string& name) {
        GameObject* object = Find(name);
        ASSERT_NE(object, nullptr) << name;
        ASSERT_TRUE(object->ActiveInHierarchy()) << name << " is not on screen";
        // A panel may have opened since the last layout, and the press point is taken from the
        // laid-out rectangle.
        game.Fixture().GetScene().GetSystem<UiSystem>()->Layout();
        finger.Press(object->GetComponent<RectTransform>()->ScreenRect().Center());
        // The scene has to run once with the finger down; released without this step, the press
        // would be over before any frame saw it.
        game.Step();
        finger.Release();
        game.StepSeconds(0.4);
    }
};

TEST(LevelClearedUpsellControllerTest, LevelTwoLoadsAtOnceAndLevelThreeOnlyOnceItsSkippedOfferCloses) {
    Offers offers;
    offers.StartAt(2);
    ASSERT_NE(offers.CurrentLevel(), nullptr);
    EXPECT_EQ(offers.CurrentLevel()->ID, 2);
    EXPECT_EQ(offers.Controller().CurrentUpsellPanel, nullptr);
    EXPECT_FALSE(offers.Paused());

    offers.StartAt(3);
    GameObject* panel = offers.Controller().CurrentUpsellPanel;
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(offers.Showing(panel));
    EXPECT_TRUE(offers.Paused());
    // Level 2 was current until this start, so null shows both that it is gone and that level 3
    // has not been created behind the offer.
    EXPECT_EQ(offers.CurrentLevel(), nullptr);
    EXPECT_EQ(offers.Controller().currentLevelID, 3);

    // Either panel may have been drawn, so the button's name is built from the panel that is up.
    offers.Tap(panel->name + "_SkipButton");
    EXPECT_FALSE(offers.Showing(panel));
    ASSERT_NE(offers.CurrentLevel(), nullptr);
    EXPECT_EQ(offers.CurrentLevel()->ID, 3);
    EXPECT_TRUE(GameManager::Instance->IsPlaying());
    // Closing moves the panel from current to previous, which is what the next ChooseUpsellPanel
    // call compares its draws with.
    EXPECT_EQ(offers.Controller().PreviousUpsellPanel, panel);
    EXPECT_EQ(offers.Controller().CurrentUpsellPanel, nullptr);
}

TEST(LevelClearedUpsellControllerTest, WithoutTheOffersLinkALevelIsCreatedAtOnce) {
    Offers offers;
    // Level 4 would normally bring an offer; with the callable empty the start must neither call
    // it nor wait for a close that can't come.
    LevelController::Instance->ShowRandomUpsellPanelAction = nullptr;
    offers.StartAt(4);
    ASSERT_NE(offers.CurrentLevel(), nullptr);
    EXPECT_EQ(offers.CurrentLevel()->ID, 4);
    EXPECT_EQ(offers.Controller().CurrentUpsellPanel, nullptr);
}

TEST(LevelClearedUpsellControllerTest, ThePreviousPanelComesBackOnlyWhenFourDrawsAllHitIt) {
    Offers offers;
    LevelClearedUpsellController& controller = offers.Controller();
    ASSERT_EQ(controller.UpsellPanels.size(), 2u);
    // The odds below need this to stay put: if ChooseUpsellPanel updated it on each call, the
    // first panel would come back about half the time.
    controller.PreviousUpsellPanel = controller.UpsellPanels[0];
    Random::InitState(12345);
    constexpr int Trials = 16000;
    int repeats = 0;
    for (int i = 0; i < Trials; ++i)
        repeats += controller.ChooseUpsellPanel() == controller.UpsellPanels[0] ? 1 : 0;
    // One time in sixteen: 1000 expected; a single redraw would give 4000, none 8000.
    EXPECT_NEAR(repeats, Trials / 16, 150);

    // With one panel, the fourth draw is used even though it repeats.
    controller.UpsellPanels.resize(1);
    // The cap on draws is what ends this call; redrawing until the panel differed would never
    // finish.
    EXPECT_EQ(controller.ChooseUpsellPanel(), controller.UpsellPanels[0]);
}

TEST(LevelClearedUpsellControllerTest, TheDoorsHidePowerUpsAndLivesByTheDraw) {
    struct Case {
        float v;
        PowerUpTypeEnum powerUp;
        int32_t lives;
    };
    // The pairs pin the inclusive upper ends of the first five bands: 0.15 is still SlowAI and
    // 0.151 is already SimplifyShape. A draw gives a power-up or lives, not both.
    const Case cases[] = {
        {0.0f, PowerUpTypeEnum::SlowAI, 0},          {0.15f, PowerUpTypeEnum::SlowAI, 0},
        {0.151f, PowerUpTypeEnum::SimplifyShape, 0}, {0.35f, PowerUpTypeEnum::SimplifyShape, 0},
        {0.36f, PowerUpTypeEnum::FreezeAI, 0},       {0.5f, PowerUpTypeEnum::FreezeAI, 0},
        {0.51f, PowerUpTypeEnum::None, 1},           {0.65f, PowerUpTypeEnum::None, 1},
        {0.66f, PowerUpTypeEnum::None, 3},           {0.9f, PowerUpTypeEnum::None, 3},
        {0.95f, PowerUpTypeEnum::None, 5},           {1.0f, PowerUpTypeEnum::None, 5},
    };
    for (const Case& c : cases) {
        const LevelClearedUpsellController::DoorAward award = LevelClearedUpsellController::AwardForDraw(c.v);
        EXPECT_EQ(award.powerUpType, c.powerUp) << c.v;
        EXPECT_EQ(award.lives, c.lives) << c.v;
    }
}

TEST(LevelClearedUpsellControllerTest, AWatchedDoorVideoAwardsAPopUpAndTheLevelWaitsForItsClose) {
    // Seeds until both kinds of prize came up: each run checks what it won against its pop-up.
    bool sawPowerUp = false, sawLives = false;
    for (int seed = 1; seed <= 12 && !(sawPowerUp && sawLives); ++seed) {
        Offers offers;
        offers.StartAt(3);
        LevelClearedUpsellController& controller = offers.Controller();
        GameObject* panel = controller.CurrentUpsellPanel;
        // Taken after the start, so that the differences below come from the prize alone.
        const int32_t livesBefore = Player::Instance->Lives;
        const size_t powerUpsBefore = Player::Instance->PowerUps.size();
        // Seeded after the offer is up, so the draws that picked the panel don't shift the prize
        // draw.
        Random::InitState(seed);
        AdvertisingController::onRewardedVideoComplete.Raise(AdvertisingController::Instance->UPSELL_CHOOSE_DOOR);
        offers.game.StepSeconds(0.4);
        EXPECT_TRUE(offers.Showing(panel)) << "the offer stays behind the pop-up";
        EXPECT_EQ(offers.CurrentLevel(), nullptr);

        const bool powerUp = offers.Showing(controller.UpsellPopup_PowerUp);
        // Comparing two bools for inequality fails both when neither pop-up shows and when both
        // do.
        ASSERT_NE(powerUp, offers.Showing(controller.UpsellPopup_Lives)) << "exactly one pop-up";
        if (powerUp) {
            sawPowerUp = true;
            ASSERT_EQ(Player::Instance->PowerUps.size(), powerUpsBefore + 1);
            // The size check above makes this index valid: the won power-up is the one appended
            // last.
            const PowerUpTypeEnum won = Player::Instance->PowerUps[powerUpsBefore];
            EXPECT_EQ(controller.CurrentUpsellPowerUpType, won);
            const std::pair<GameObject*, PowerUpTypeEnum> pictures[] = {
                {controller.PopUp_PowerUp_SlowAI, PowerUpTypeEnum::SlowAI},
                {controller.PopUp_PowerUp_FreezeAI, PowerUpTypeEnum::FreezeAI},
                {controller.PopUp_PowerUp_SimplifyShape, PowerUpTypeEnum::SimplifyShape}};
            for (const auto& [picture, type] : pictures)
                EXPECT_EQ(picture->ActiveSelf(), type == won) << ToString(type);
            offers.Tap("UpsellPopup_PowerUp_ContinueButton");
            for (const auto& [picture, type] : pictures)
                EXPECT_FALSE(picture->ActiveSelf()) << ToString(type);
        } else {
            sawLives = true;
            const int32_t won = Player::Instance->Lives - livesBefore;
            EXPECT_TRUE(won == 1 || won == 3 || won == 5) << won;
            EXPECT_EQ(controller.PopUp_Lives_AmountText->GetText(), "+" + std::to_string(won));
            offers.Tap("UpsellPopup_Lives_ContinueButton");
        }
        // The one Continue tap closes the offer behind the pop-up too, and that close releases the
        // level.
        EXPECT_FALSE(offers.Showing(panel));
        ASSERT_NE(offers.CurrentLevel(), nullptr);
        EXPECT_EQ(offers.CurrentLevel()->ID, 3);
    }
    EXPECT_TRUE(sawPowerUp);
    EXPECT_TRUE(sawLives);
}

TEST(LevelClearedUpsellControllerTest, TheEarnRateVideoSwitchesOnTheBoostAndLetsTheLevelLoad) {
    Offers offers;
    offers.StartAt(3);
    PowerUpsController& powerUps = *PowerUpsController::Instance;
    ASSERT_EQ(powerUps.GetTemporaryEarnRateIncrease(), 1.0f);
    // Other videos are not this controller's to grant.
    AdvertisingController::onRewardedVideoComplete.Raise("SomeOtherVideo");
    EXPECT_NE(offers.Controller().CurrentUpsellPanel, nullptr);
    EXPECT_EQ(offers.CurrentLevel(), nullptr);

    AdvertisingController::onRewardedVideoComplete.Raise(AdvertisingController::Instance->UPSELL_POWERUP_EARNRATE);
    // No button is tapped here: unlike a door prize, this video closes the offer by itself.
    offers.game.StepSeconds(0.4);
    EXPECT_GT(powerUps.GetTemporaryEarnRateIncrease(), 1.0f);
    EXPECT_EQ(offers.Controller().CurrentUpsellPanel, nullptr);
    ASSERT_NE(offers.CurrentLevel(), nullptr);
    EXPECT_EQ(offers.CurrentLevel()->ID, 3);
}

} // namespace
} // namespace quill
