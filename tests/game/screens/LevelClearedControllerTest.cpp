// A cleared level: its sun effect (never the rotation on level 1, never one twice in a row, none
// in a wormhole biome), the panel, level 1's sub panel with its continue button, and the next
// level after it.
#include "game/screens/LevelClearedController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/levels/Level.h"
#include "game/levels/LevelController.h"
#include "game/levels/LevelReferee.h"
#include "game/screens/LevelClearedUpsellController.h"
#include "game/screens/UIController.h"
#include "support/GameFixture.h"

#include <gtest/gtest.h>

#include <array>

namespace quill {
namespace {

using Effect = LevelClearedController::SunEffectEnum;

// Builds a level table as JSON with ids 1 to count and the same content in each row. Rows(2) gives
// [{"id": 1, "s": ["3,1"]}, {"id": 2, "s": ["3,1"]}]; the comma goes before every row but the
// first, so none trails.
std::string Rows(int count) {
    std::string rows = "[";
    for (int id = 1; id <= count; ++id)
        rows += (id > 1 ? ", " : "") + std::string(R"({"id": )") + std::to_string(id) + R"(, "s": ["3,1"]})";
    return rows + "]";
}

class Cleared {
public:
    ScriptedInput finger; // outlives the scene
    // Twelve rows make level 12 the last one, which the test of the game's end relies on.
    GameFixture game{GameSettings{Rows(12)}};

    Cleared() { game.Fixture().GetScene().GetSystem<InputSystem>()->SetSource(&finger); }

    LevelClearedController& Controller() { return *LevelClearedController::Instance; }
    bool Showing(GameObject* panel) { return UIController::IsShowing(panel); }
    // Gives 0 when no level is loaded, as between two levels, so a comparison fails cleanly there
    // instead of reading through null.
    int32_t LevelID() { return game.CurrentLevel() ? game.CurrentLevel()->ID : 0; }

    // Clears the level by raising the referee's success event directly, without drawing anything.
    // It returns on the first frame the panel shows, so the callers' waits count from there. The
    // limit of 1200 frames is 20 seconds at 60 frames a second; running into it is not reported
    // here, so the callers check the panel themselves.
    void PlayAndClear(int32_t levelID) {
        game.StartNewGame(levelID);
        game.StepSeconds(0.5);
        ASSERT_EQ(LevelID(), levelID);
        LevelReferee::onLevelSuccess.Raise(game.CurrentLevel());
        // The panel follows the sun's effect.
        game.StepUntil([&] { return Showing(Controller().LevelClearedPanel); }, 60 * 20);
    }

    void Tap(const std::string& name) {
        GameObject* object = game.Fixture().GetScene().FindObject(name);
        ASSERT_NE(object, nullptr) << name;
        ASSERT_TRUE(object->ActiveInHierarchy()) << name << " is not on screen";
        game.Fixture().GetScene().GetSystem<UiSystem>()->Layout();
        finger.Press(object->GetComponent<RectTransform>()->ScreenRect().Center());
        game.Step();
        finger.Release();
        game.StepSeconds(0.4);
    }
};

// Every third draw is for level 1, the others for levels 2 to 6, so the two rules meet: after any
// effect, the next draw must differ from it and, on level 1, also avoid the rotation.
TEST(LevelClearedControllerTest, TheSunEffectIsNeverTheRotationOnLevelOneNorTheSameTwiceInARow) {
    Cleared cleared;
    LevelClearedController& controller = cleared.Controller();
    // −1 stands for no effect yet. It equals none of the five, so the first draw is not restricted
    // by a previous one.
    EXPECT_EQ(controller.lastLevelSuccessRand, -1);
    // A fixed seed gives the same 400 draws in each run, so the counts below cannot fail by
    // chance.
    Random::InitState(7);
    std::array<int, 5> drawn{};
    int32_t previous = -1;
    for (int i = 0; i < 400; ++i) {
        const int32_t levelID = i % 3 == 0 ? 1 : 2 + i % 5;
        const int32_t effect = static_cast<int32_t>(controller.ChooseSunEffect(levelID));
        ASSERT_GE(effect, 0);
        ASSERT_LT(effect, 5);
        EXPECT_NE(effect, previous) << "draw " << i;
        if (levelID == 1) {
            EXPECT_NE(effect, static_cast<int32_t>(Effect::Rotation)) << "draw " << i;
        }
        EXPECT_EQ(controller.lastLevelSuccessRand, effect);
        ++drawn[static_cast<size_t>(effect)];
        previous = effect;
    }
    // An even spread would be 80 each. The rotation is barred from the 134 draws for level 1 and
    // so comes up less often; 40 leaves room for that and still catches an effect that is hardly
    // drawn.
    for (int count : drawn)
        EXPECT_GT(count, 40);
}

TEST(LevelClearedControllerTest, ALaterLevelShowsThePanelAndGoesOnByItselfToTheNextLevelsOffer) {
    Cleared cleared;
    cleared.PlayAndClear(2);
    LevelClearedController& controller = cleared.Controller();
    EXPECT_TRUE(cleared.Showing(controller.LevelClearedPanel));
    EXPECT_FALSE(UIController::IsShowing(UIController::Instance->GameplayPanel));
    EXPECT_NE(controller.lastLevelSuccessRand, -1) << "a sun effect played";

    // Stops 0.2 seconds short of the panel's time, then steps 0.4, which ends 0.2 past it. The
    // move is thus pinned to the constant from both sides.
    cleared.game.StepSeconds(LevelClearedController::LevelClearedPanelSeconds - 0.2);
    EXPECT_EQ(cleared.LevelID(), 2);
    cleared.game.StepSeconds(0.4);
    EXPECT_FALSE(cleared.Showing(controller.LevelClearedPanel));
    EXPECT_FALSE(cleared.Showing(controller.LevelClearedSubPanel));
    // Level 3 waits for its offer.
    EXPECT_EQ(cleared.game.CurrentLevel(), nullptr);
    ASSERT_NE(LevelClearedUpsellController::Instance->CurrentUpsellPanel, nullptr);
    EXPECT_EQ(LevelClearedUpsellController::Instance->currentLevelID, 3);
}

TEST(LevelClearedControllerTest, LevelOneWaitsForItsSubPanelsContinueButtonAndGoesOnOnce) {
    Cleared cleared;
    cleared.PlayAndClear(1);
    LevelClearedController& controller = cleared.Controller();
    EXPECT_NE(controller.lastLevelSuccessRand, static_cast<int32_t>(Effect::Rotation));
    // Five seconds beyond the time that sends later levels on, level 1 is still waiting, so no
    // timer moves it.
    cleared.game.StepSeconds(LevelClearedController::LevelClearedPanelSeconds + 5.0);
    EXPECT_TRUE(cleared.Showing(controller.LevelClearedPanel));
    EXPECT_TRUE(cleared.Showing(controller.LevelClearedSubPanel));
    EXPECT_EQ(cleared.LevelID(), 1);

    cleared.Tap("LevelClearedContinueButton");
    EXPECT_FALSE(cleared.Showing(controller.LevelClearedPanel));
    EXPECT_FALSE(cleared.Showing(controller.LevelClearedSubPanel));
    EXPECT_EQ(cleared.LevelID(), 2);
    // A second press (a script's, or a double tap) does not skip a level.
    controller.LevelClearedContinueButtonAction();
    // Two frames give a wrongly accepted press time to load level 3 before the check.
    cleared.game.Step(2);
    EXPECT_EQ(cleared.LevelID(), 2);
}

TEST(LevelClearedControllerTest, AWormholeBiomeShowsThePanelWithoutASunEffect) {
    // The shipped biome table puts level 8 on land and level 9 in a wormhole.
    const std::pair<int32_t, bool> cases[] = {{8, true}, {9, false}};
    // Each case builds its own game, because the last effect has to start at −1: an effect left
    // over from level 8 would look like one played on level 9.
    for (const auto& [levelID, effect] : cases) {
        Cleared cleared;
        cleared.PlayAndClear(levelID);
        EXPECT_EQ(cleared.Controller().lastLevelSuccessRand != -1, effect) << levelID;
        cleared.game.StepSeconds(0.4);
        EXPECT_TRUE(cleared.Showing(cleared.Controller().LevelClearedPanel)) << levelID;
    }
}

// Past the panel's time the panel closes, but level 12 stays the current one: there is no row 13
// to go on to.
TEST(LevelClearedControllerTest, TheLastRowLeavesTheWayOnToTheGameWonSequence) {
    Cleared cleared;
    cleared.PlayAndClear(12);
    cleared.game.StepSeconds(LevelClearedController::LevelClearedPanelSeconds + 1.0);
    EXPECT_FALSE(cleared.Showing(cleared.Controller().LevelClearedPanel));
    EXPECT_EQ(cleared.LevelID(), 12);
}

// The new game starts while level 2's wait is still running, and the steps go one second past its
// end. A continue left pending would fire in that time and take the player off level 1.
TEST(LevelClearedControllerTest, ANewGameDuringThePanelDropsItsContinue) {
    Cleared cleared;
    cleared.PlayAndClear(2);
    cleared.game.StartNewGame(1);
    cleared.game.StepSeconds(LevelClearedController::LevelClearedPanelSeconds + 1.0);
    EXPECT_FALSE(cleared.Showing(cleared.Controller().LevelClearedPanel));
    EXPECT_FALSE(cleared.Controller().IsAwaitingContinue());
    EXPECT_EQ(cleared.LevelID(), 1);
}

} // namespace
} // namespace quill
