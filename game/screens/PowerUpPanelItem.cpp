/*
 * Ties one panel entry to the player's power-ups in both directions. Outward, the count is polled
 * each frame and the added event sets off the burst. Inward, a tap or the named action ends in the
 * same static method, which fills the selected slot, closes a panel, plays the click and reports
 * the load. That method takes the type as a parameter and uses no entry's state.
 */
#include "game/screens/PowerUpPanelItem.h"

#include "engine/core/ActionRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "game/audio/SFXController.h"
#include "game/player/Player.h"
#include "game/player/PowerUpSlot.h"
#include "game/screens/PowerUpBurst.h"
#include "game/screens/UIController.h"
#include "game/services/AnalyticsController.h"

#include <memory>
#include <string>

namespace quill {

void PowerUpPanelItem::Awake() {
    // Every entry means the same by it, so whichever entry bound it last serves.
    ActionRegistry::Bind(this, "PowerUpPanelItem.SelectButtonAction", [this](std::optional<int32_t> argument) {
        if (std::optional<PowerUpTypeEnum> type = TypeForArgument(argument))
            LoadIntoSelectedSlot(*type);
    });
}

void PowerUpPanelItem::OnEnable() { Listen(Player::onAddedPowerUp, &PowerUpPanelItem::OnAddedPowerUp); }

void PowerUpPanelItem::Update() {
    Text* text = QuantityText.Get();
    if (!text)
        return;
    // Read every frame: a starter pack shows its three new counts while the panel is open.
    const int32_t owned = Player::Instance ? Player::Instance->GetNumPowerUpsOfType(PowerUpType) : 0;
    // The empty-text test matters for a count of 0: quantity also starts at 0, so comparing the
    // numbers alone would leave a blank label blank.
    if (owned != quantity || text->GetText().empty()) {
        quantity = owned;
        text->SetText(std::to_string(quantity));
    }
}

void PowerUpPanelItem::SelectButtonAction() { LoadIntoSelectedSlot(PowerUpType); }

void PowerUpPanelItem::LoadIntoSelectedSlot(PowerUpTypeEnum type) {
    UIController* ui = UIController::Instance;
    if (!ui)
        return;
    // Kept before the panel closes, which forgets the slot.
    PowerUpSlot* slot = ui->SelectedSlot;
    // Without a selected slot only the loading and the report are skipped; the panel still closes
    // and the click still plays.
    if (slot)
        slot->SetSlot(std::make_shared<PowerUp>(type), 0, 0.0f);
    if (UIController::IsShowing(ui->PowerUpPanel))
        ui->ClosePowerUpPanel();
    else
        ui->CloseSelectPowerUpPanel();
    PlayButtonClick();
    if (slot)
        ReportLoadSlot(slot->GetGameObject().name, type);
}

void PowerUpPanelItem::ExecutePowerUpEffect() {
    if (PowerUpBurst* burst = PowerUpEffect.Get())
        burst->Emit(numAddedPowerUpParticlesToEmit);
}

// The event carries any type to every listening entry, so each one filters for its own; entries
// sharing a type burst together.
void PowerUpPanelItem::OnAddedPowerUp(PowerUpTypeEnum powerUpType) {
    if (powerUpType == PowerUpType)
        ExecutePowerUpEffect();
}

std::optional<PowerUpTypeEnum> PowerUpPanelItem::TypeForArgument(std::optional<int32_t> argument) const {
    if (!argument)
        return PowerUpType;
    // Checked before the cast, since casting an arbitrary integer could produce an enum value that
    // stands for no power-up.
    if (PowerUp::IsKnownType(*argument))
        return static_cast<PowerUpTypeEnum>(*argument);
    Log::Warning("PowerUpPanelItem.SelectButtonAction: " + std::to_string(*argument) +
                 " names no power-up; nothing is loaded");
    return std::nullopt;
}

void PowerUpPanelItem::PlayButtonClick() {
    if (SFXController* sfx = SFXController::Instance)
        sfx->PlayButtonClick();
}

void PowerUpPanelItem::ReportLoadSlot(std::string_view slot, PowerUpTypeEnum type) {
    if (AnalyticsController* analytics = AnalyticsController::Instance)
        analytics->CustomEvent("powerup_load_slot", {{"slot", std::string(slot)}, {"powerUpType", ToString(type)}});
}

} // namespace quill
