// The lives-won badge shows the number it is given, waits under the hidden overlay, and plays
// out and removes itself once the overlay shows.
#include "game/screens/VideoRewardController.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/screens/UIController.h"
#include "support/GameFixture.h"

#include <gtest/gtest.h>

namespace quill {
namespace {

TEST(VideoRewardControllerTest, TheBadgeShowsItsLivesUnderTheHiddenOverlayAndGoesOnceItHasPlayed) {
    GameFixture game;
    ASSERT_FALSE(UIController::IsShowing(UIController::Instance->GameplayPanel));
    GameObject* badge = VideoRewardController::Instance->ShowVideoRewardLifeBadge(5);
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(badge->Parent(), VideoRewardController::Instance->ContainerObject);
    ASSERT_NE(badge->GetComponentInChildren<Text>(true), nullptr);
    EXPECT_EQ(badge->GetComponentInChildren<Text>(true)->GetText(), "+5");

    Ref<GameObject> spawned(badge);
    game.StepSeconds(3.0);
    EXPECT_TRUE(spawned) << "it waits for the overlay";
    UIController::Instance->OpenGameplayPanel();
    EXPECT_TRUE(game.StepUntil([&] { return !spawned; }, 60 * 3));
}

} // namespace
} // namespace quill
