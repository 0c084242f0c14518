#include "game/player/PowerUp.h"

namespace quill {

const char* ToString(PowerUp::PowerUpTypeEnum type) {
    switch (type) {
    case PowerUp::PowerUpTypeEnum::None: return "None";
    case PowerUp::PowerUpTypeEnum::SlowAI: return "SlowAI";
    case PowerUp::PowerUpTypeEnum::FreezeAI: return "FreezeAI";
    case PowerUp::PowerUpTypeEnum::SimplifyShape: return "SimplifyShape";
    }
    return "?";
}

} // namespace quill
