/*
 * Sends the vibrations through one Play, which checks the player's choice. Shape and life pulses
 * come from events subscribed to on enable; the sun's come from static calls that find the
 * controller through Instance.
 */
#include "game/world/HapticsController.h"

#include "engine/platform/Haptics.h"
#include "game/frame/GameEvents.h"
#include "game/persistence/AccessibilitySettings.h"
#include "game/player/Player.h"

namespace quill {

void HapticsController::OnEnable() {
    Listen(ShapeRefereeEvents::onLevelShapeSuccess, &HapticsController::OnLevelShapeSuccess);
    Listen(Player::onPlayerRemoveLives, &HapticsController::OnPlayerRemoveLives);
}

void HapticsController::OnLevelShapeSuccess(LevelShape*) { Play(ShapeCompletedPulse); }

// The argument is ignored, so the pulse is the same whatever number the event carries.
void HapticsController::OnPlayerRemoveLives(int32_t) { Play(LifeLostPulse); }

void HapticsController::Play(const Pulse& pulse) const {
    // Asked at each pulse rather than kept, so no copy of the setting can go stale here.
    if (AccessibilitySettings::Current().Haptics)
        Haptics::Current().Pulse(pulse.Strength, pulse.Milliseconds);
}

void HapticsController::PlaySunBurst() {
    if (const HapticsController* haptics = Instance)
        haptics->Play(haptics->SunBurstPulse);
}

void HapticsController::PlaySupernova() {
    if (const HapticsController* haptics = Instance)
        haptics->Play(haptics->SupernovaPulse);
}

} // namespace quill
