// World and effects: the sun. SunController owns the live sun: it builds a fresh one from the sun
// template whenever a game starts, is resumed, reloaded or jumped to another level (blowing off
// nine panels per level already behind the player), pulses the sun's rim glow in boss rounds,
// plays the five sun effects that celebrate a cleared level, starts the supernova when the game
// is lost and blows the sun apart when it is won. Depends on the game frame's events and state,
// the saved game, the biome table and the sun's own components.
#pragma once

#include "engine/core/ObjectTemplate.h"
#include "engine/core/SingleInstance.h"
#include "game/config/LevelBiomeConfigs.h"

#include <cstdint>
#include <functional>
#include <optional>

namespace quill {

class ExplodeSunPanel;
class GameObject;
class Level;
class Material;
class MoveInOutSunEffect;
class PostProcessVolume;
class RotateSun;
class RotateSunGradient;
class ShakeSun;
class SunSupernova;
class TeslaCoilSunEffect;

class SunController : public SingleInstance<SunController> {
public:
    using Callback = std::function<void()>;
    /// The rim glow ("FresnelPower") at rest and at full glow.
    static constexpr float RestFresnelPower = 5.0f;
    /// Seconds between the steps of a glow ramp.
    static constexpr float FresnelStepSeconds = 0.1f;

    // Set in the scene.
    ObjectTemplate SunTemplate;
    GameObject* CurrentSunObject = nullptr;
    PostProcessVolume* Volume = nullptr;

    // The live sun's components, looked up again after each rebuild.
    quill::ExplodeSunPanel* ExplodeSunPanel = nullptr;
    quill::ShakeSun* ShakeSun = nullptr;
    quill::RotateSun* RotateSun = nullptr;
    quill::RotateSunGradient* RotateSunGradient = nullptr;
    quill::TeslaCoilSunEffect* TeslaCoilSunEffect = nullptr;
    quill::MoveInOutSunEffect* MoveInOutSunEffect = nullptr;
    quill::SunSupernova* SunSupernova = nullptr;

    int32_t NumPanelsToExplodeOnLevelSuccess = 9;
    /// The live sun's own material instance (its panels draw with it); none before the first
    /// rebuild.
    Material* currentSunMaterial = nullptr;

    float BossRoundFresnelPulseMin = 5.0f;
    float BossRoundOneFresnelPulseMax = 2.5f;
    float BossRoundTwoFresnelPulseMax = 1.5f;
    float BossRoundThreeFresnelPulseMax = 0.5f;
    float BossRoundOneFresnelPulseSpeed = 3.0f;
    float BossRoundTwoFresnelPulseSpeed = 6.0f;
    float BossRoundThreeFresnelPulseSpeed = 9.0f;
    float currentFresnelPulseMax = 0.0f;
    float currentFresnelPulseSpeed = 0.0f;
    bool canFresnelPulse = false;

    float SunEffectsFresnelSpeed = 0.075f;
    float SunEffectsRotateFresnelDelay = 5.0f;
    float SunEffectsRotateGradientFresnelDelay = 5.0f;
    float SunEffectsTeslaCoilFresnelDelay = 5.0f;
    float SunEffectsMoveInOutFresnelDelay = 5.0f;

    void ShowSun();
    void HideSun();
    /// Destroys the live sun and builds a new one; `callback` runs once its panels exist.
    void ResetSun(const Callback& callback);

    // The five sun effects: each plays, bursts nine panels and then calls `callback`. The caller
    // starts the sequence on its own object.
    Sequence ExecuteShakeSun(Level* level, Callback callback);
    Sequence ExecuteTeslaCoil(Level* level, Callback callback);
    Sequence ExecuteRotationEffect(Level* level, Callback callback);
    Sequence ExecutePanelsMoveInOut(Level* level, Callback callback);
    Sequence ExecuteRotateGradientEffect(Level* level, Callback callback);
    /// The glow ramps of the effects: down to full glow (0), and back to rest (5).
    Sequence ExecuteFresnelToExplosion(float speed, Callback callback);
    Sequence ExecuteFresnelReturn(float speed, Callback callback);

    void RemoveExplodedPanelsForLevel(int32_t levelID);
    /// The game is won: every panel flies.
    void ExecuteEndGame();
    void StartSupernova();

    // Developer aids, bound by name; nothing in the game calls them.
    void TestShakeSun();
    void TestRotationEffect();
    void TestTeslaCoil();
    void TestMoveInOut();
    void TestRotateGradient();
    void TestReset();
    void TestExplodeRandomPanels();
    void TestExplodeAllPanels();
    void TestSupernova();

    /// The bound and the speed of the pulse in boss round `bossRoundNumber` (0 for the first).
    std::pair<float, float> PulseForBossRound(int32_t bossRoundNumber) const;

    /// The biome row of the level being played (the terrain's answer once it exists), or null
    /// without a biome table.
    const LevelBiomeConfig* GetCurrentLevelBiomeConfig();

    /// Reads the sun's components off CurrentSunObject (the scene's own sun at start).
    void LookUpSunComponents();

    /// Runs the supernova's first step: LevelController.HideCurrentLevel. Set in the scene.
    std::function<void()> HideCurrentLevelAction;

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    void OnStartNewGame(int32_t levelID);
    void OnResumeSavedGame();
    void OnTeleportToLevel(int32_t levelID);
    void OnLevelReloaded(Level* level);
    void OnLevelLoaded(Level* level);
    void OnGameOver(Level* level);
    void OnBossRoundStarted(int32_t bossRoundNumber);
    void OnBossModeEnded();
    void ResetSunForLevel(int32_t levelID);
    void BindActions();

    template <class Effect>
    Sequence ExecuteSunEffect(const char* logLine, Effect* effect, void (SunController::*sound)(), float delay,
                              int32_t levelID, Callback callback);
    int32_t LevelIDOf(Level* level) const;
    void SetFresnelPower(float value);
    float FresnelPower() const;

    // The sounds, through SFXController.Play… when there is an effects controller.
    void PlaySunShrink();
    void PlayFilteredSunFresnel();
    void PlaySunFresnel();
    void PlaySunShake();
    void PlaySunCoil();
    void PlaySunRotate();
    void PlaySunInOut();
    void PlaySunGradient();
    /// The device's vibration as the panels burst (HapticsController).
    void Vibrate();

    /// The level loaded last (its number): boss rounds look up its biome; the developer aids
    /// play their effects for it. A reload of a later level also learns its number here.
    int32_t currentLevelID = 1;
    std::optional<LevelBiomeConfigs> biomeTable;
    bool biomeTableTried = false;
};

} // namespace quill
