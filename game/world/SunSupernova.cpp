/*
 * Plays the sun's end as a chain of timed phases: shrink, burst, flash, fade and end. Update runs
 * the step of each phase whose flag is up; a step that finds its goal reached lowers its flag, and
 * a Sequence waits before the next one is raised. The steps share the static blend parameter t, so
 * each must leave it at 0 for its successor. Init has to come before StartSupernova, because it
 * captures the bloom values that the flash starts from and the fade returns to.
 */
#include "game/world/SunSupernova.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/PostProcessVolume.h"
#include "engine/render/Renderer.h"
#include "game/audio/SFXController.h"
#include "game/frame/GameManager.h"
#include "game/persistence/AccessibilitySettings.h"
#include "game/world/CameraShakeController.h"
#include "game/world/ExplodeSunPanel.h"
#include "game/world/HapticsController.h"

#include <algorithm>
#include <cmath>

namespace quill {

namespace {

constexpr float ShrinkRate = 0.1f;
constexpr float FlashRate = 5.0f;
constexpr float SecondsBeforeFlash = 2.0f;
constexpr float SecondsBeforeFade = 1.0f;
constexpr float SecondsBeforeEnd = 1.0f;
constexpr float CameraShakeSeconds = 10.0f;
constexpr float CameraShakeAmplitude = 2.0f;

} // namespace

void SunSupernova::Init() {
    // Volume must be set by now: otherwise the capture is skipped, and ResetVolumeSettings would
    // write the default intensity and threshold into a volume attached later.
    CaptureVolumeSettings();
    explodeSunPanel = GetGameObject().GetComponent<ExplodeSunPanel>();
    auto* renderer = GetGameObject().GetComponent<MeshRenderer>();
    sunMaterial = renderer ? renderer->GetMaterial() : nullptr;
}

void SunSupernova::CaptureVolumeSettings() {
    // Without a bloom override the defaults stay, and the flash has nothing to drive.
    if (!Volume || !Volume->bloom.active)
        return;
    initialVolumeIntensity = Volume->bloom.intensity;
    initialVolumeThreshold = Volume->bloom.threshold;
}

void SunSupernova::ResetVolumeSettings() {
    if (!Volume)
        return;
    Volume->bloom.intensity = initialVolumeIntensity;
    Volume->bloom.threshold = initialVolumeThreshold;
}

void SunSupernova::StartSupernova() {
    onSupernovaStart.Raise();
    if (GameManager::Instance)
        GameManager::Instance->Pause();
    StartSequence(ExecuteSupernova());
}

Sequence SunSupernova::ExecuteSupernova() {
    co_await NextFrame();
    canShrinkSun = true;
    if (sunMaterial)
        sunMaterial->SetInt("DimBackFace", 0);
}

void SunSupernova::Update() {
    if (canShrinkSun)
        ShrinkStep();
    if (canIncreaseExplosion)
        FlashStep();
    if (canDecreaseExplosion)
        FadeStep();
}

// The lerp starts from the current scale rather than the first one, so the steps compound and the
// sun closes in faster than t alone suggests. From 190 towards 90, a blend of 0.1 gives 180, and
// another 0.1 gives 171.
void SunSupernova::ShrinkStep() {
    Transform& transform = GetTransform();
    if (TargetSunSize.x < transform.LocalScale().x) {
        t += Time::deltaTime() * ShrinkRate;
        transform.SetLocalScale(
            Math::Lerp(transform.LocalScale(), TargetSunSize, Math::Clamp01(Math::SmoothStep(0.0f, 1.0f, t))));
        // With the target at 90, a scale of 91 or less bursts. Setting the exact target afterwards
        // makes the test below end the phase in the same frame, so Burst runs once and t is back
        // at 0 before the flash reads it.
        if (transform.LocalScale().x - TargetSunSize.x <= BurstScaleMargin) {
            Burst();
            transform.SetLocalScale(TargetSunSize);
        }
    }
    if (!(transform.LocalScale().x > TargetSunSize.x)) {
        t = 0.0f;
        canShrinkSun = false;
    }
}

// From here to onSupernovaComplete takes about 4.4 seconds without the limiter: waits of 2, 1 and
// 1, plus 0.2 each for flash and fade, as t grows by 5 a second.
void SunSupernova::Burst() {
    if (explodeSunPanel)
        explodeSunPanel->StartSequence(explodeSunPanel->ExplodeAllPanels());
    PlayPreExplosion();
    if (CameraShakeController* shake = CameraShakeController::Instance)
        shake->StartSequence(shake->ExplodeCamera(CameraShakeSeconds, CameraShakeAmplitude));
    StartSequence(ExecuteFlash());
}

Sequence SunSupernova::ExecuteFlash() {
    co_await Wait(SecondsBeforeFlash);
    canIncreaseExplosion = true;
    PlayExplosion();
}

void SunSupernova::FlashStep() {
    Vibrate();
    const float peak = FlarePeak();
    if (Volume && BloomIntensity() < peak) {
        // At t = 0 this writes the starting intensity. Once t reaches 1 the wanted value stays at
        // the peak, which gives the limiter as many further frames as it needs; the phase ends on
        // the first frame that finds the bloom there.
        StepBloomIntensity(t >= 1.0f ? peak : Math::Lerp(initialVolumeIntensity, peak, t), peak);
        t += Time::deltaTime() * FlashRate;
        return;
    }
    t = 0.0f;
    canIncreaseExplosion = false;
    StartSequence(ExecuteFade());
}

Sequence SunSupernova::ExecuteFade() {
    HideTerrain();
    HideHorizon();
    co_await Wait(SecondsBeforeFade);
    canDecreaseExplosion = true;
    PlayPostExplosion();
}

void SunSupernova::FadeStep() {
    if (Volume && BloomIntensity() > initialVolumeIntensity) {
        const float from = FlarePeak();
        StepBloomIntensity(t >= 1.0f ? initialVolumeIntensity : Math::Lerp(from, initialVolumeIntensity, t),
                           initialVolumeIntensity);
        t += Time::deltaTime() * FlashRate;
        return;
    }
    t = 0.0f;
    canDecreaseExplosion = false;
    StartSequence(ExecuteEnd());
}

Sequence SunSupernova::ExecuteEnd() {
    co_await Wait(SecondsBeforeEnd);
    // Restored before the event, so its listeners already find the captured bloom values.
    ResetVolumeSettings();
    onSupernovaComplete.Raise();
}

float SunSupernova::BloomIntensity() const {
    // Without a volume there is no bloom to drive: the flash and the fade end at once.
    return Volume ? Volume->bloom.intensity : initialVolumeIntensity;
}

void SunSupernova::Vibrate() { HapticsController::PlaySupernova(); }

float SunSupernova::FlarePeak() const {
    if (!AccessibilitySettings::Current().LimitFlashes)
        return TargetVolumeIntensity;
    return std::min(TargetVolumeIntensity, FlareLimiter.Peak());
}

void SunSupernova::StepBloomIntensity(float wanted, float end) {
    if (!AccessibilitySettings::Current().LimitFlashes) {
        // With an end of 600, a wanted 599.2 is written as 600, so the caller's comparison with
        // the end is met exactly.
        SetBloomIntensity(std::abs(end - wanted) <= IntensitySnap ? end : wanted);
        return;
    }
    // No snap here: the limiter arrives at `end` exactly, and a snap would be a jump.
    SetBloomIntensity(FlareLimiter.Step(BloomIntensity(), wanted, Time::deltaTime()));
}

void SunSupernova::SetBloomIntensity(float value) {
    if (Volume)
        Volume->bloom.intensity = value;
}

void SunSupernova::PlayPreExplosion() {
    if (SFXController* sfx = SFXController::Instance)
        sfx->PlayPreExplosion();
}

void SunSupernova::PlayExplosion() {
    if (SFXController* sfx = SFXController::Instance)
        sfx->PlayExplosion();
}

void SunSupernova::PlayPostExplosion() {
    if (SFXController* sfx = SFXController::Instance)
        sfx->PlayPostExplosion();
}

} // namespace quill
