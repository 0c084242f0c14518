// PowerUpsController: owns the two power-up slots and the earning rates, draws the daily prize
// once the profile is loaded, and sets up the slots when a game starts or is resumed.
#pragma once

#include "engine/core/ObjectTemplate.h"
#include "engine/core/SingleInstance.h"
#include "engine/ui/Sprite.h"
#include "game/player/PowerUp.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace quill {

class GameObject;
class PowerUpSlot;

/// How the slots reach the power-up panels of the screens, which sit above the player: the scene
/// links them. An empty link does nothing (and answers "closed", "none").
struct PowerUpPanelLinks {
    std::function<bool()> IsSelectPowerUpPanelOpen;
    std::function<void(PowerUpSlot*)> OpenSelectPowerUpPanel;
    std::function<void()> CloseSelectPowerUpPanel;
    std::function<void(PowerUpSlot*)> OpenPowerUpPanel;
    /// The slot the open panel was opened for.
    std::function<PowerUpSlot*()> SelectedSlot;
};

class PowerUpsController : public SingleInstance<PowerUpsController> {
public:
    static constexpr float DefaultEarningMultiplier = 1.5f;
    static constexpr float DefaultEarnRateSlowAI = 0.25f;
    static constexpr float DefaultEarnRateFreezeAI = 0.14f;
    static constexpr float DefaultEarnRateSimplifyShape = 0.05f;
    static constexpr float DefaultTemporaryEarnRateIncrease = 2.0f;
    static constexpr float DefaultDurationFreezeAI = 5.0f;

    // Set in the scene. SlotTwo's object starts inactive and is switched on once the profile is
    // loaded.
    PowerUpSlot* SlotOne = nullptr;
    PowerUpSlot* SlotTwo = nullptr;
    /// The badge shown when a power-up is used, spawned under ContainerObject; none until the
    /// interface widgets exist.
    ObjectTemplate UsePowerUpBadgeTemplate;
    GameObject* ContainerObject = nullptr;
    PowerUpPanelLinks Panels;
    /// Loads a power-up's icon by its resource path (PowerUp::Sprite); an empty sprite for a path
    /// it does not know. Set by the scene, which paints the icons.
    std::function<Sprite(const std::string& path)> LoadSprite;

    float earningMultiplier = DefaultEarningMultiplier;
    float powerUpEarnRateSlowAI = DefaultEarnRateSlowAI;
    float powerUpEarnRateFreezeAI = DefaultEarnRateFreezeAI;
    float powerUpEarnRateSimplifyShape = DefaultEarnRateSimplifyShape;
    float temporaryPowerUpEarnRateIncrease = DefaultTemporaryEarnRateIncrease;
    /// Not stored: once on, it lasts until the program ends.
    bool temporaryPowerUpEarnRateEnabled = false;
    /// Seconds of one freeze.
    float powerUpDurationFreezeAI = DefaultDurationFreezeAI;
    /// The daily prize on offer, from the draw until it is redeemed or declined.
    std::optional<PowerUp> RedeemedPowerUpPrize;

    /// This controller's progress per completed shape for `type`; 0 for an unknown type.
    float EarnRateFor(PowerUpTypeEnum type) const;
    /// The built-in rate, for power-ups earned while no controller exists.
    static float BuiltInEarnRateFor(PowerUpTypeEnum type);

    void EnableTemporaryEarnRateIncrease() { temporaryPowerUpEarnRateEnabled = true; }
    void DisableTemporaryEarnRateIncrease() { temporaryPowerUpEarnRateEnabled = false; }
    /// The extra earning factor: the temporary increase while it is on, else 1.
    float GetTemporaryEarnRateIncrease() const;

    /// When the profile's daily prize is due, draws its type and offers it.
    void CheckEarnedDailyPowerUp();
    /// The prize's video was watched: one power-up of the prize type is added to the inventory.
    void RedeemedDailyPowerUp();
    void RejectedDailyPowerUp() { RedeemedPowerUpPrize.reset(); }
    /// The icon of `powerUp`'s type; empty without a loader.
    Sprite IconOf(const PowerUp& powerUp) const;
    /// Slot 1 or 2; null for any other number.
    PowerUpSlot* SlotNumbered(int32_t slotNumber) const;

    /// The prize type for a draw from 1 to 99: up to 60 SlowAI, 61..90 SimplifyShape, else FreezeAI.
    static PowerUpTypeEnum DailyPrizeForDraw(int32_t draw);

protected:
    void Awake() override;
    void OnEnable() override;

private:
    void OnGameStateReady();
    void OnSavedDataLoaded();
    void OnPowerUpUsed(PowerUp* powerUp);
    void OnStartNewGame(int32_t levelID);
    void OnResumeSavedGame();
};

} // namespace quill
