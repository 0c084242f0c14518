// The last-life offer opens when a lost life leaves exactly one, and pauses the game.
#include "game/screens/UpsellBuyLivesController.h"

#include "game/player/Player.h"
#include "game/screens/UIController.h"
#include "support/GameFixture.h"

#include <gtest/gtest.h>

namespace quill {
namespace {

TEST(UpsellBuyLivesControllerTest, ALossLeavingOneLifeOpensTheOfferAndALossLeavingTwoDoesNot) {
    // From 3 a loss leaves 2 and nothing opens, from 2 it leaves 1 and the offer opens, and from 1
    // it leaves 0, where the offer must stay shut: the rule is exactly one life, not one or fewer.
    const std::pair<int32_t, bool> cases[] = {{3, false}, {2, true}, {1, false}};
    for (const auto& [livesBefore, offer] : cases) {
        // A fresh game for each case keeps an open panel or a pause from reaching the next.
        GameFixture game;
        game.StartNewGame(1);
        game.StepSeconds(0.5);
        Player::Instance->Lives = livesBefore;
        Player::Instance->RemoveLives(1);
        game.StepSeconds(0.4);
        UIController& ui = *UIController::Instance;
        EXPECT_EQ(UIController::IsShowing(ui.UpsellBuyMoreLivesPanel), offer) << livesBefore;
        EXPECT_EQ(GameManager::Instance->IsPaused(), offer) << livesBefore;
        if (offer) {
            UpsellBuyLivesController::Instance->CloseButtonAction();
            game.StepSeconds(0.4);
            EXPECT_FALSE(UIController::IsShowing(ui.UpsellBuyMoreLivesPanel));
            EXPECT_TRUE(GameManager::Instance->IsPlaying());
        }
    }
}

} // namespace
} // namespace quill
