// A life lost to the chaser with lives to spare shows the lose-life badge under the lives; the
// last life shows none (the level fails instead).
#include "game/screens/LoseLifeBadgeController.h"

#include "engine/core/GameObject.h"
#include "game/levels/LevelShape.h"
#include "game/levels/ShapeReferee.h"
#include "game/player/Player.h"
#include "game/screens/ActionBadge.h"
#include "support/EventRecorder.h"
#include "support/GameFixture.h"

#include <gtest/gtest.h>

namespace quill {
namespace {

TEST(LoseLifeBadgeControllerTest, AChaserWinWithLivesToSpareShowsTheBadgeAndTheLastLifeDoesNot) {
    const std::pair<int32_t, int> cases[] = {{3, 1}, {1, 0}};
    for (const auto& [lives, badges] : cases) {
        GameFixture game;
        game.StartNewGame(1);
        LevelShape* shape = game.StepUntilShapeLoaded();
        ASSERT_NE(shape, nullptr);
        GameObject* container = LoseLifeBadgeController::Instance->ContainerObject;
        ASSERT_NE(container, nullptr);
        Player::Instance->Lives = lives;
        EventRecorder events;
        ShapeReferee::onLevelShapeFailed.Raise(shape, LevelFailureReason::AIWon);
        EXPECT_EQ(Player::Instance->Lives, lives - 1);
        EXPECT_EQ(container->ChildCount(), badges) << lives;
        if (badges) {
            EXPECT_NE(container->GetComponentInChildren<ActionBadge>(true), nullptr);
        }
        EXPECT_EQ(events.Count("onLevelFailed"), badges ? 0 : 1) << lives;
    }
}

} // namespace
} // namespace quill
