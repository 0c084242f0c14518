/*
 * Implements a power-up's progress from 0 to 1 and the events for earning and using it, plus the
 * saved game's access to its type and progress. Rates come from the PowerUpsController while one
 * exists and from its built-in values otherwise. Inventory changes are left to listeners such as
 * Player.
 */
#include "game/player/PowerUp.h"

#include "game/persistence/SavedPowerUps.h"
#include "game/player/PowerUpsController.h"

#include <algorithm>

namespace quill {

const char* ToString(PowerUp::PowerUpTypeEnum type) {
    switch (type) {
    case PowerUp::PowerUpTypeEnum::None: return "None";
    case PowerUp::PowerUpTypeEnum::SlowAI: return "SlowAI";
    case PowerUp::PowerUpTypeEnum::FreezeAI: return "FreezeAI";
    case PowerUp::PowerUpTypeEnum::SimplifyShape: return "SimplifyShape";
    }
    // Reached only by a value outside the enumerators, for instance one cast from an integer.
    return "?";
}

// A range check, which relies on the known types having consecutive values from SlowAI to
// SimplifyShape; None (0) is not known.
bool PowerUp::IsKnownType(int32_t value) {
    return value >= static_cast<int32_t>(PowerUpTypeEnum::SlowAI) &&
           value <= static_cast<int32_t>(PowerUpTypeEnum::SimplifyShape);
}

std::string PowerUp::Sprite() const { return std::string("Sprites/PowerUps/") + ToString(PowerUpType) + "Icon_2"; }

float PowerUp::earnRate() const {
    PowerUpsController* controller = PowerUpsController::Instance;
    return controller ? controller->EarnRateFor(PowerUpType) : PowerUpsController::BuiltInEarnRateFor(PowerUpType);
}

float PowerUp::EarningMultiplier() {
    PowerUpsController* controller = PowerUpsController::Instance;
    return controller ? controller->earningMultiplier : PowerUpsController::DefaultEarningMultiplier;
}

void PowerUp::UpdateEarnAmount() {
    float increase = PowerUpsController::Instance ? PowerUpsController::Instance->GetTemporaryEarnRateIncrease() : 1.0f;
    // Multiplied in this order in single precision: the cadences (every 3rd, 5th, 14th shape)
    // follow from these exact float products.
    float step = earnRate() * EarningMultiplier() * increase;
    // With a step of 0.4 the amount goes 0.4, 0.8, then 1.2 clamped to 1.
    EarnedAmount = std::clamp(EarnedAmount + step, 0.0f, 1.0f);
    // The exact comparison works because clamp returns the bound itself. Nothing here resets the
    // amount, so another call while it is still full raises the event again.
    if (EarnedAmount == 1.0f)
        onPowerUpEarned.Raise(this);
}

void PowerUp::Use() { onPowerUpUsed.Raise(this); }

// The saved game's handle on power-ups.

bool SavedPowerUps::IsKnownType(int32_t type) { return PowerUp::IsKnownType(type); }

std::shared_ptr<PowerUp> SavedPowerUps::Make(int32_t type, float earnedAmount) {
    // The cast accepts any number, so check the type with IsKnownType first.
    return std::make_shared<PowerUp>(static_cast<PowerUpTypeEnum>(type), earnedAmount);
}

int32_t SavedPowerUps::StoredType(const PowerUp& powerUp) { return static_cast<int32_t>(powerUp.PowerUpType); }

float SavedPowerUps::EarnedAmount(const PowerUp& powerUp) { return powerUp.EarnedAmount; }

} // namespace quill
