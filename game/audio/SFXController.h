// SFXController: every sound effect of the game, played once on the controller's own player
// (overlapping whatever sounds) at the moment the rest of the game asks for it, plus the few it
// starts itself (a resumed game, the finger leaving an outline, a power-up used). Owns the
// master effects volume ("SFXMasterVol"), which the settings slider sets and the effects record
// keeps.
#pragma once

#include "engine/core/SingleInstance.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace quill {

class AudioClip;
class AudioMixer;
class AudioSource;
class ClipLoader;
class LevelShape;
class PowerUp;

class SFXController : public SingleInstance<SFXController> {
public:
    using Clip = std::shared_ptr<const AudioClip>;

    SFXController();
    /// Waits for the clip the loader is decoding, if any.
    ~SFXController() override;

    /// The master volume of a first run.
    static constexpr float DefaultVolume = 1.0f;
    /// The rockets load by this name with 1, 2 or 3 in place of {0}.
    static constexpr std::string_view FireworksRocketResource = "Audio/SFX/firework_rocket_{0}";

    /// The controller's own player, taken from its object when it becomes Instance.
    quill::AudioSource* AudioSource = nullptr;

    // Clip holders, set in the scene (a null holder is a silent effect).
    Clip LevelSuccess1, LevelSuccess2, LevelSuccess3;
    Clip LevelFail2;
    Clip ShapeExit;
    Clip Electricty;
    Clip ReadyGo;
    Clip GameOver;
    Clip ButtonClick;
    Clip PowerUp1;
    Clip Timer;
    Clip Bell;
    Clip LevelMeter;
    Clip BossLevelMeter;
    Clip TypingShort;
    Clip WormHoleAlarm, WormHoleEnter, WormHoleExit;
    Clip SunInOut, SunRotate, SunGradient, SunCoil, SunShake, SunFresnel, SunFresnelShort, SunShrink;
    Clip PreExplosion, Explosion, PostExplosion2, PanelExplosion;
    Clip FireWorks;

    /// Whether the screens show the game-intro panel now; set by the scene (the screens sit
    /// above). Empty: not shown.
    std::function<bool()> IsGameIntroPanelShown;

    void PlayLevelSuccess();
    void PlayLevelFail();
    void PlayShapeExit();
    void PlayElectricity();
    void PlayReadyGo();
    void PlayGameOver();
    void PlayButtonClick();
    void PlayAddedPowerUp();
    void PlayFreezeTimer();
    void PlayFreezeBell();
    void PlayLevelMeter();
    void PlayBossLevelMeter();
    void PlaySingleType();
    void PlayWormHoleAlarm();
    void PlayWormHoleEnter();
    void PlayWormHoleExit();
    void PlaySunInOut();
    void PlaySunRotate();
    void PlaySunGradient();
    void PlaySunCoil();
    void PlaySunShake();
    void PlaySunFresnel();
    /// Not a one-shot: the short glow clip becomes the player's own clip and starts again.
    void PlayFilteredSunFresnel();
    void PlaySunShrink();
    void PlayPreExplosion();
    void PlayExplosion();
    void PlayPostExplosion();
    void PlayPanelExplosion();
    void PlayFireworksBurst();
    /// One of the three rocket clips ("Audio/SFX/firework_rocket_1" to "_3"), drawn from the
    /// shared random source; the controller loads them itself as it awakes.
    void PlayFireworksRocket();

    /// Sets "SFXMasterVol" to `sfxVolume` decibels and saves the effects record.
    void SetSFXVolume(float sfxVolume);
    /// "SFXMasterVol" in decibels, or 0 when the mixer cannot report it.
    float GetSFXVolume() const;
    void SaveSFXData();
    void LoadSFXData();

    /// The success variant (1 to 3) played last; -1 before the first.
    int32_t LastLevelSuccess() const { return lastLevelSuccess; }

    /// Fills `holder` with the clip at `resource` once a worker thread has decoded it, so that
    /// neither start-up nor its first frames wait for the effects; a sound asked for before its
    /// clip is in waits for it (or decodes it at once). `holder` must be one of this
    /// controller's clip holders.
    void LoadLater(Clip& holder, std::string_view resource);
    /// Clips still waiting to load.
    size_t PendingClips() const { return pendingClips.size(); }

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;

private:
    struct PendingClip {
        Clip* holder = nullptr;
        size_t ticket = 0; // the loader's
    };

    AudioMixer* Mixer() const;
    /// `holder`, loaded first if it is still waiting.
    const Clip& Loaded(Clip& holder);
    void LoadPending(size_t index);
    void PlayOnce(Clip& holder);
    void OnResumeSavedGame();
    void OnShapeExit(LevelShape* levelShape);
    void OnPowerUpUsed(PowerUp* powerUp);

    int32_t lastLevelSuccess = -1;
    std::array<Clip, 3> fireworksRockets;
    std::unique_ptr<ClipLoader> loader; // made with the first clip to load
    std::vector<PendingClip> pendingClips;
};

} // namespace quill
