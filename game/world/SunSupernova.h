// SunSupernova: the lost game's end. The sun shrinks, bursts into all its panels, the screen's
// bloom flares up to a blinding white and dies down, terrain and horizon vanish, and the
// game-over screen follows the end event.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/math/Math.h"
#include "game/world/FlashLimiter.h"

namespace quill {

class ExplodeSunPanel;
class Material;
class PostProcessVolume;

class SunSupernova : public Component {
public:
    using OnSupernoveStart = Event<>;
    static inline OnSupernoveStart onSupernovaStart{"onSupernovaStart"};
    static inline Event<> onSupernovaComplete{"onSupernovaComplete"};

    /// Within this of its target the bloom intensity snaps onto it; within this of the target
    /// scale on x the shrinking sun bursts.
    static constexpr float IntensitySnap = 1.0f;
    static constexpr float BurstScaleMargin = 1.0f;

    /// Set by the sun controller before Init.
    PostProcessVolume* Volume = nullptr;
    float TargetVolumeIntensity = 600.0f;
    float initialVolumeIntensity = 6.5f;
    float initialVolumeThreshold = 0.9f;
    Vector3 TargetSunSize{90.0f, 90.0f, 90.0f};
    ExplodeSunPanel* explodeSunPanel = nullptr;
    bool canShrinkSun = false;
    bool canIncreaseExplosion = false;
    bool canDecreaseExplosion = false;
    Material* sunMaterial = nullptr;
    /// Blend parameter of the running phase, shared by the whole class; 0 when a phase ends.
    static inline float t = 0.0f;
    /// With limit flashes on, the flare swells and fades through this limiter, up to its peak.
    FlashLimiter FlareLimiter;

    /// Captures the bloom settings and finds the same sun's panels and material.
    void Init();
    /// Raises onSupernovaStart, pauses the game and starts the sequence.
    void StartSupernova();
    void CaptureVolumeSettings();
    void ResetVolumeSettings();

protected:
    void Update() override;

private:
    Sequence ExecuteSupernova();
    Sequence ExecuteFlash();
    Sequence ExecuteFade();
    Sequence ExecuteEnd();
    void ShrinkStep();
    void FlashStep();
    void FadeStep();
    void Burst();
    float BloomIntensity() const;
    void SetBloomIntensity(float value);
    /// TargetVolumeIntensity, or the limiter's peak below it with limit flashes on.
    float FlarePeak() const;
    /// Moves the bloom towards `wanted` for this frame, through the limiter with limit flashes
    /// on, else at once (snapping onto `end` within IntensitySnap).
    void StepBloomIntensity(float wanted, float end);

    // Seams to the parts of the game that come later.
    /// SFXController.PlayPreExplosion, PlayExplosion and PlayPostExplosion.
    void PlayPreExplosion();
    void PlayExplosion();
    void PlayPostExplosion();
    /// The device's vibration (a no-op where there is none, or with the haptics choice off).
    void Vibrate();
    /// TerrainController.HideTerrain and SkyboxController.HideHorizon.
    void HideTerrain() {}
    void HideHorizon() {}
};

} // namespace quill
