// World and effects: the vibrations. HapticsController plays the device's vibration at the moments
// that are felt: a short pulse when a shape is completed, a longer one when a life is lost, one
// when a sun effect bursts its panels, and a rumble through the supernova's flash. Only while the
// player's haptics choice is on (AccessibilitySettings); silent where the device has nothing to
// rumble with (engine/platform/Haptics). Depends on the shapes' and the player's events.
#pragma once

#include "engine/core/SingleInstance.h"

#include <cstdint>

namespace quill {

class LevelShape;

class HapticsController : public SingleInstance<HapticsController> {
public:
    struct Pulse {
        float Strength = 0.0f;
        int32_t Milliseconds = 0;
    };

    // Scene values.
    Pulse ShapeCompletedPulse{0.45f, 40};
    Pulse LifeLostPulse{0.9f, 260};
    Pulse SunBurstPulse{0.6f, 120};
    /// Asked for in every frame of the supernova's flash: it rumbles on as long as the flash.
    Pulse SupernovaPulse{0.8f, 80};

    /// Plays `pulse` if the haptics choice is on.
    void Play(const Pulse& pulse) const;
    /// The sun's and the supernova's vibrations, from wherever a controller exists (none: nothing).
    static void PlaySunBurst();
    static void PlaySupernova();

protected:
    void OnEnable() override;

private:
    void OnLevelShapeSuccess(LevelShape* levelShape);
    void OnPlayerRemoveLives(int32_t lives);
};

} // namespace quill
