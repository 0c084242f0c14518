/*
 * Folds game time into a rising and falling value and lights one of two arrow sets from it.
 */
#include "game/levels/LevelAlertPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Math.h"
#include "game/audio/SFXController.h"

namespace quill {

void LevelAlertPanel::Start() { ShowArrows(false); }

void LevelAlertPanel::Update() {
    // With interval 0.25 the fold runs 0 to 0.5 and back each second.
    const float folded = Math::PingPong(Time::time(), 2.0f * interval);
    const bool inner = folded > interval;
    // Must precede ShowArrows: inactive inner arrows mark the switch.
    if (inner && InnerArrows && !InnerArrows->ActiveSelf())
        PlayWormholeAlarmSound();
    ShowArrows(inner);
}

void LevelAlertPanel::ShowArrows(bool inner) {
    if (InnerArrows && InnerArrows->ActiveSelf() != inner)
        InnerArrows->SetActive(inner);
    if (OuterArrows && OuterArrows->ActiveSelf() == inner)
        OuterArrows->SetActive(!inner);
}

void LevelAlertPanel::PlayWormholeAlarmSound() {
    if (SFXController* sfx = SFXController::Instance)
        sfx->PlayWormHoleAlarm();
    ++wormholeAlarmSoundCount;
}

} // namespace quill
