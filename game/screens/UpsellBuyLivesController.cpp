/*
 * Opens the screen flow's last-life offer when a life is lost, and hands the offer's close button
 * back to the same screen flow.
 */
#include "game/screens/UpsellBuyLivesController.h"

#include "engine/core/ActionRegistry.h"
#include "game/player/Player.h"
#include "game/screens/UIController.h"

namespace quill {

void UpsellBuyLivesController::OnEnable() {
    ActionRegistry::Bind(this, "UpsellBuyLivesController.CloseButtonAction",
                         [this](std::optional<int32_t>) { CloseButtonAction(); });
    Listen(Player::onPlayerRemoveLives, &UpsellBuyLivesController::OnPlayerRemoveLives);
}

void UpsellBuyLivesController::OnPlayerRemoveLives(int32_t) {
    // Looks at the lives held when the event arrives, not at the amount lost: 1 opens the offer, 0
    // or 2 does not.
    if (Player::Instance && Player::Instance->Lives == 1 && UIController::Instance)
        UIController::Instance->OpenUpsellBuyLivesPanel();
}

void UpsellBuyLivesController::CloseButtonAction() {
    if (UIController* ui = UIController::Instance)
        ui->UpsellBuyMoreLivesExitButtonAction();
}

} // namespace quill
