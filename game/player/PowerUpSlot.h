// PowerUpSlot: one of the two on-screen slots from which the player fires power-ups. Its earning
// and firing arrive with the power-up economy; the freeze countdown's end is declared here
// because the chaser reacts to it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace quill {

class PowerUpSlot : public Component {
public:
    /// Raised when the FreezeAI countdown of a slot runs out.
    static inline Event<> onPowerUpFreezeAITimerComplete{"onPowerUpFreezeAITimerComplete"};
};

} // namespace quill
