// Player and power-ups: a power-up is a type and how far the next one of that type has been
// earned (0..1). Slots earn and fire them, the profile keeps the owned ones by type, and the
// chaser and the level quadrants react to a used one. The rates come from PowerUpsController.
#pragma once

#include "engine/core/Event.h"
#include "game/frame/GameEvents.h"

#include <cstdint>
#include <string>

namespace quill {

class PowerUp : public PowerUpEvents {
public:
    /// 0 is "none" in stored records.
    enum class PowerUpTypeEnum : int32_t { None = 0, SlowAI = 1, FreezeAI = 2, SimplifyShape = 3 };
    friend const char* ToString(PowerUpTypeEnum type);

    /// Raised when a slot's power-up becomes fully earned.
    static inline Event<PowerUp*> onPowerUpEarned{"onPowerUpEarned"};
    // onPowerUpUsed (PowerUpEvents): raised when the player uses a power-up.

    explicit PowerUp(PowerUpTypeEnum type = PowerUpTypeEnum::None, float earnedAmount = 0.0f)
        : PowerUpType(type), EarnedAmount(earnedAmount) {}

    PowerUpTypeEnum PowerUpType;
    /// Progress toward one more power-up of this type; 1 means it has just been earned.
    float EarnedAmount = 0.0f;

    /// True for SlowAI, FreezeAI and SimplifyShape.
    static bool IsKnownType(int32_t value);

    /// The icon's resource path, "Sprites/PowerUps/<type>Icon_2".
    std::string Sprite() const;
    /// Progress per completed shape for this type; 0 for an unknown type.
    float earnRate() const;
    /// The factor applied to every earn rate.
    static float EarningMultiplier();
    /// Adds one completed shape's progress (clamped to 1); raises onPowerUpEarned on reaching 1.
    void UpdateEarnAmount();
    bool HasEarnedPowerUp() const { return EarnedAmount == 1.0f; }
    /// Raises onPowerUpUsed; the progress is left as it is.
    void Use();
};

using PowerUpTypeEnum = PowerUp::PowerUpTypeEnum;

} // namespace quill
