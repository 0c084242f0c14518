// PowerUpPanelItem: one power-up type's entry in the power-up panels (the choose panel, the full
// panel, the daily prize). It shows how many of its type the player owns, refreshed every frame,
// bursts when one of its type is added, and, tapped, loads its type into the slot the panel was
// opened for and closes the panel.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/player/PowerUp.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace quill {

class PowerUpBurst;
class Text;

class PowerUpPanelItem : public Component {
public:
    // Scene values.
    PowerUpTypeEnum PowerUpType = PowerUpTypeEnum::SlowAI;
    /// The owned count; an entry without one shows no count.
    Ref<Text> QuantityText;
    Ref<PowerUpBurst> PowerUpEffect;
    int32_t numAddedPowerUpParticlesToEmit = 8;

    /// Loads a new power-up of this entry's type, at no progress, into the panel's slot.
    void SelectButtonAction();
    void ExecutePowerUpEffect();
    /// The owned count as last shown.
    int32_t Quantity() const { return quantity; }

    /// What every entry's select button runs ("PowerUpPanelItem.SelectButtonAction", with the
    /// type's value): loads `type` into the slot the open panel was opened for, closes the full
    /// panel if it shows and the choose panel otherwise, and reports which slot got which type.
    static void LoadIntoSelectedSlot(PowerUpTypeEnum type);

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    void OnAddedPowerUp(PowerUpTypeEnum powerUpType);
    /// The type named by an action's argument (this entry's own without one); none, with one log
    /// line, for a value that names no power-up.
    std::optional<PowerUpTypeEnum> TypeForArgument(std::optional<int32_t> argument) const;

    // The other controllers this one reaches; each does nothing without them.
    /// The effects controller's button click.
    static void PlayButtonClick();
    /// The analytics report "powerup_load_slot" with the slot's object name and the type.
    static void ReportLoadSlot(std::string_view slot, PowerUpTypeEnum type);

    int32_t quantity = 0;
};

} // namespace quill
