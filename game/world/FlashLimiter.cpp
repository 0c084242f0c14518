/*
 * Limits the change in modelled glare rather than in raw intensity: Step maps both intensities to
 * brightness, bounds the difference and maps the result back.
 */
#include "game/world/FlashLimiter.h"

#include <algorithm>
#include <cmath>

namespace quill {

float FlashLimiter::Brightness(float intensity) const {
    // Written as a negation so that NaN also gives 0.
    if (!(intensity > 0.0f))
        return 0.0f;
    return intensity / (intensity + HalfBrightnessIntensity);
}

float FlashLimiter::IntensityFor(float brightness) const {
    const float b = std::clamp(brightness, 0.0f, 0.999f);
    // With the default 560, a brightness of 0.45 gives 560 * 0.45 / 0.55, about 458.
    return HalfBrightnessIntensity * b / (1.0f - b);
}

float FlashLimiter::Step(float shown, float wanted, float deltaTime) const {
    const float target = std::min(wanted, Peak());
    const float from = Brightness(shown), to = Brightness(target);
    const float allowed = MaxBrightnessChangePerSecond * std::max(deltaTime, 0.0f);
    if (std::abs(to - from) <= allowed)
        return target;
    return IntensityFor(from + (to > from ? allowed : -allowed));
}

} // namespace quill
