#include "game/screens/PrizePowerUpPanel.h"

#include "engine/core/GameObject.h"
#include "game/player/PowerUpsController.h"
#include "game/screens/PowerUpPanelItem.h"

#include <array>

namespace quill {

void PrizePowerUpPanel::ShowPrize() {
    const std::array<PowerUpPanelItem*, 3> entries{SlowAIPowerUp.Get(), SimplifyPowerUp.Get(), FreezePowerUp.Get()};
    for (PowerUpPanelItem* entry : entries)
        if (entry)
            entry->GetGameObject().SetActive(false);
    const PowerUpsController* controller = PowerUpsController::Instance;
    if (!controller || !controller->RedeemedPowerUpPrize)
        return;
    for (PowerUpPanelItem* entry : entries) {
        if (entry && entry->PowerUpType == controller->RedeemedPowerUpPrize->PowerUpType) {
            entry->GetGameObject().SetActive(true);
            entry->ExecutePowerUpEffect();
            return;
        }
    }
}

} // namespace quill
