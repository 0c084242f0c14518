// A power-up: its type and how far it has been earned (0..1). The earning and the slots that
// fire power-ups build on this; the level quadrants already react to a used SimplifyShape.
#pragma once

#include "engine/core/Event.h"

#include <cstdint>

namespace quill {

class PowerUp {
public:
    /// 0 is "none" in stored records.
    enum class PowerUpTypeEnum : int32_t { None = 0, SlowAI = 1, FreezeAI = 2, SimplifyShape = 3 };
    friend const char* ToString(PowerUpTypeEnum type);

    /// Raised when a slot's power-up becomes fully earned.
    static inline Event<PowerUp*> onPowerUpEarned{"onPowerUpEarned"};
    /// Raised when the player uses a power-up.
    static inline Event<PowerUp*> onPowerUpUsed{"onPowerUpUsed"};

    explicit PowerUp(PowerUpTypeEnum type = PowerUpTypeEnum::None) : PowerUpType(type) {}

    PowerUpTypeEnum PowerUpType;
    float EarnedAmount = 0.0f;
};

using PowerUpTypeEnum = PowerUp::PowerUpTypeEnum;

} // namespace quill
