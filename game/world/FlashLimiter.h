// FlashLimiter: keeps a full-screen brightening (the supernova's bloom flare) within the usual
// photosensitivity guidance: fewer than three flashes a second, where a flash is a pair of
// opposing changes of at least a tenth of the screen's brightness range. The screen's brightness
// under a bloom intensity I is modelled as B = I / (I + HalfBrightnessIntensity): 0 is no glare,
// 1 a white screen, and HalfBrightnessIntensity the intensity at which the game's scene shows half
// its glare (measured on the supernova; see docs/accessibility.md). The limiter moves the shown
// intensity towards the wanted one by at most MaxBrightnessChangePerSecond of B a second, and
// never above MaxBrightness. At 0.5 a second, a tenth of the range takes at least 0.2 s, so
// opposing changes can make at most 2.5 flashes a second, and one frame at 60 fps changes B by at
// most 0.0083.
#pragma once

namespace quill {

class FlashLimiter {
public:
    float HalfBrightnessIntensity = 40.0f;
    float MaxBrightness = 0.8f;
    float MaxBrightnessChangePerSecond = 0.5f;

    /// The modelled brightness (0..1) under `intensity` (0 or less: none).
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
