// FlashLimiter: keeps a full-screen brightening (the supernova's bloom flare) within the usual
// photosensitivity guidance: fewer than three flashes a second, where a flash is a pair of
// opposing changes of at least a tenth of the screen's relative luminance, and a bounded change of
// luminance a frame and a second. The glare that a bloom intensity I adds to the screen is
// modelled as B = I / (I + HalfBrightnessIntensity), fitted to the game's supernova: B = 1 would
// add about 0.41 to the screen's mean relative luminance (docs/accessibility.md has the
// measurements). The limiter moves the shown intensity towards the wanted one by at most
// MaxBrightnessChangePerSecond of B a second, and never above MaxBrightness. At 0.5 of B a second
// the screen brightens or darkens by at most about 0.2 a second (0.0034 a frame at 60 fps), so a
// change of a tenth takes half a second and opposing changes make at most one flash a second.
#pragma once

namespace quill {

class FlashLimiter {
public:
    float HalfBrightnessIntensity = 560.0f;
    float MaxBrightness = 0.45f;
    float MaxBrightnessChangePerSecond = 0.5f;

    /// The modelled glare (0..1) under `intensity` (0 or less: none).
    float Brightness(float intensity) const;
    /// The intensity that shows `brightness` (clamped below 1).
    float IntensityFor(float brightness) const;
    /// The highest intensity allowed: the one that shows MaxBrightness.
    float Peak() const { return IntensityFor(MaxBrightness); }
    /// The intensity to show this frame, `deltaTime` seconds after `shown`: `wanted` itself when
    /// it is within the allowed change, else as far towards it as allowed; never above Peak()
    /// (a `wanted` above it is taken as Peak()).
    float Step(float shown, float wanted, float deltaTime) const;
};

} // namespace quill
