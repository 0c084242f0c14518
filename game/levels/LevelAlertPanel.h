// Levels and rules: the alert arrows of the level banner in wormhole biomes. Inner and outer
// arrows take turns on game time; the alarm sounds each time the inner ones light up.
#pragma once

#include "engine/core/Component.h"

#include <cstdint>

namespace quill {

class GameObject;

class LevelAlertPanel : public Component {
public:
    // Set in the template.
    GameObject* InnerArrows = nullptr;
    GameObject* OuterArrows = nullptr;
    /// Seconds each arrow set stays lit is twice this (the fold runs over 0..2 × interval).
    float interval = 0.25f;

    /// How often the wormhole alarm was asked for.
    int32_t GetWormholeAlarmSoundCount() const { return wormholeAlarmSoundCount; }

protected:
    void Start() override;
    void Update() override;

private:
    void ShowArrows(bool inner);
    void PlayWormholeAlarmSound();

    int32_t wormholeAlarmSoundCount = 0;
};

} // namespace quill
