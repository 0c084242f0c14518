/*
 * Runs the sun from game events. Starting, resuming, teleporting and reloading lead to
 * ResetSunForLevel, which records the level number and swaps in a new sun; the component pointers
 * and the material must then be read again, since the old ones belonged to the destroyed object.
 * The glow is one material value where lower means brighter: Update pulses it in boss rounds, and
 * the two ramps drive it during the celebration effects. Those effects share one sequence, which
 * spans several seconds and gives up if the sun is replaced on the way.
 */
#include "game/world/SunController.h"

#include "engine/core/ActionRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/math/Math.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Resources.h"
#include "engine/services/RemoteSettings.h"
#include "game/audio/SFXController.h"
#include "game/config/LevelBiomeTable.h"
#include "game/config/ShippedTables.h"
#include "game/config/TableSource.h"
#include "game/frame/GameEvents.h"
#include "game/frame/GameManager.h"
#include "game/persistence/SavedGameController.h"
#include "game/world/ExplodeSunPanel.h"
#include "game/world/HapticsController.h"
#include "game/world/MoveInOutSunEffect.h"
#include "game/world/RotateSun.h"
#include "game/world/RotateSunGradient.h"
#include "game/world/ShakeSun.h"
#include "game/world/SunSupernova.h"
#include "game/world/TeslaCoilSunEffect.h"

namespace quill {

namespace {

constexpr const char* FresnelPowerProperty = "FresnelPower";
/// Within this of the pulse's low bound the glow counts as full, and hums.
constexpr float NearFullGlow = 0.075f;

} // namespace

// ---- Life cycle ---------------------------------------------------------------------------

void SunController::Awake() {
    // Only the components are read here. currentSunMaterial stays null until the first ResetSun,
    // so before that Update does not pulse and FresnelPower answers with the rest value.
    LookUpSunComponents();
    BindActions();
}

void SunController::OnEnable() {
    // The first four events each rebuild the sun. onLevelLoaded only records the level number,
    // which a later reload or boss round needs.
    Listen(UIControllerEvents::onStartNewGame, &SunController::OnStartNewGame);
    Listen(UIControllerEvents::onResumeSavedGame, &SunController::OnResumeSavedGame);
    Listen(SelectLevelItemEvents::onTeleportToLevel, &SunController::OnTeleportToLevel);
    Listen(LevelControllerEvents::onLevelReloaded, &SunController::OnLevelReloaded);
    Listen(LevelControllerEvents::onLevelLoaded, &SunController::OnLevelLoaded);
    Listen(LevelControllerEvents::onGameOver, &SunController::OnGameOver);
    Listen(LevelEvents::onBossRoundStarted, &SunController::OnBossRoundStarted);
    Listen(LevelEvents::onBossModeEnded, &SunController::OnBossModeEnded);
}

// The members carry the same names as their classes, hence the quill:: in each lookup. Without a
// sun every pointer becomes null, and the code that uses them skips its step.
void SunController::LookUpSunComponents() {
    GameObject* sun = CurrentSunObject;
    ExplodeSunPanel = sun ? sun->GetComponent<quill::ExplodeSunPanel>() : nullptr;
    ShakeSun = sun ? sun->GetComponent<quill::ShakeSun>() : nullptr;
    RotateSun = sun ? sun->GetComponent<quill::RotateSun>() : nullptr;
    RotateSunGradient = sun ? sun->GetComponent<quill::RotateSunGradient>() : nullptr;
    TeslaCoilSunEffect = sun ? sun->GetComponent<quill::TeslaCoilSunEffect>() : nullptr;
    MoveInOutSunEffect = sun ? sun->GetComponent<quill::MoveInOutSunEffect>() : nullptr;
    SunSupernova = sun ? sun->GetComponent<quill::SunSupernova>() : nullptr;
}

// ---- Showing and rebuilding ---------------------------------------------------------------

void SunController::ShowSun() {
    if (CurrentSunObject)
        CurrentSunObject->SetActive(true);
}

void SunController::HideSun() {
    if (CurrentSunObject)
        CurrentSunObject->SetActive(false);
}

// Without a template the present sun stays and callback is not run. Otherwise the order matters:
// the lookup has to follow Instantiate and come before SunSupernova and ExplodeSunPanel are used,
// because until then both still point into the destroyed sun. The callback is handed to the
// panels' Init, so a sun without an ExplodeSunPanel drops it.
void SunController::ResetSun(const Callback& callback) {
    if (!SunTemplate)
        return;
    if (CurrentSunObject)
        GetScene().Destroy(CurrentSunObject);
    CurrentSunObject = GetScene().Instantiate(SunTemplate);
    auto* renderer = CurrentSunObject->GetComponent<MeshRenderer>();
    currentSunMaterial = renderer ? renderer->GetMaterial() : nullptr;
    LookUpSunComponents();
    if (SunSupernova) {
        SunSupernova->Volume = Volume;
        SunSupernova->Init();
    }
    if (ExplodeSunPanel)
        ExplodeSunPanel->Init(callback);
    // A rebuild during a boss round also ends the pulse; it starts again with the next
    // onBossRoundStarted.
    currentFresnelPulseMax = 0.0f;
    currentFresnelPulseSpeed = 0.0f;
    canFresnelPulse = false;
}

// Level 1 keeps its whole sun. Above it the count grows with the level: at the default of nine,
// level 2 asks for 18 panels and level 3 for 27.
void SunController::RemoveExplodedPanelsForLevel(int32_t levelID) {
    if (levelID > 1 && ExplodeSunPanel)
        ExplodeSunPanel->ExplodeRandomPanel(levelID * NumPanelsToExplodeOnLevelSuccess, levelID);
}

void SunController::ResetSunForLevel(int32_t levelID) {
    currentLevelID = levelID;
    // levelID is captured by value, so the panels are removed for this level even if
    // currentLevelID changes before the callback runs.
    ResetSun([this, levelID] { RemoveExplodedPanelsForLevel(levelID); });
}

void SunController::ExecuteEndGame() {
    // On the sun itself: a rebuild that destroys the sun must end the burst with it.
    if (ExplodeSunPanel)
        ExplodeSunPanel->StartSequence(ExplodeSunPanel->ExplodeAllPanels());
}

void SunController::StartSupernova() {
    if (SunSupernova)
        SunSupernova->StartSupernova();
}

// ---- Event handlers -----------------------------------------------------------------------

void SunController::OnStartNewGame(int32_t levelID) { ResetSunForLevel(levelID); }

void SunController::OnResumeSavedGame() {
    const SavedGameController* saved = SavedGameController::Instance;
    // Without a saved game controller the sun is built as for level 1.
    ResetSunForLevel(saved ? saved->CurrentLevelID : 1);
}

void SunController::OnTeleportToLevel(int32_t levelID) { ResetSunForLevel(levelID); }

void SunController::OnLevelReloaded(Level* level) {
    // A reload of a level above 2 carries no level yet (its offer panel comes first): it is the
    // level that was loaded last.
    ResetSunForLevel(level ? LevelHandle::ID(*level) : currentLevelID);
}

void SunController::OnLevelLoaded(Level* level) {
    // A null level leaves the last number in place, which OnLevelReloaded and LevelIDOf fall back
    // on.
    if (level)
        currentLevelID = LevelHandle::ID(*level);
}

void SunController::OnGameOver(Level*) {
    if (HideCurrentLevelAction)
        HideCurrentLevelAction();
    StartSupernova();
    PlaySunShrink();
}

// ---- Boss-round pulse ---------------------------------------------------------------------

std::pair<float, float> SunController::PulseForBossRound(int32_t bossRoundNumber) const {
    // Rounds count from zero, so 2 is the third round. Any number other than 1 or 2 gets the first
    // round's gentler pulse.
    switch (bossRoundNumber) {
    case 2: return {BossRoundThreeFresnelPulseMax, BossRoundThreeFresnelPulseSpeed};
    case 1: return {BossRoundTwoFresnelPulseMax, BossRoundTwoFresnelPulseSpeed};
    default: return {BossRoundOneFresnelPulseMax, BossRoundOneFresnelPulseSpeed};
    }
}

void SunController::OnBossRoundStarted(int32_t bossRoundNumber) {
    const LevelBiomeConfig* biome = GetCurrentLevelBiomeConfig();
    // Wormhole levels get no pulse. When no biome row is found the pulse does play.
    if (biome && biome->IsWormhole())
        return;
    std::tie(currentFresnelPulseMax, currentFresnelPulseSpeed) = PulseForBossRound(bossRoundNumber);
    canFresnelPulse = true;
}

void SunController::OnBossModeEnded() {
    // Update stops writing once canFresnelPulse is off, so without this the glow would freeze
    // wherever the last frame left it.
    SetFresnelPower(BossRoundFresnelPulseMin);
    currentFresnelPulseMax = 0.0f;
    currentFresnelPulseSpeed = 0.0f;
    canFresnelPulse = false;
}

void SunController::Update() {
    const GameManager* manager = GameManager::Instance;
    if (!manager || !manager->IsPlaying() || !canFresnelPulse || !currentSunMaterial)
        return;
    // The "Max" is the lower number, as a lower value glows more. In round one the value swings
    // between 2.5 and 5: at time 1 s, PingPong(3, 2.5) gives 2 and the result is 4.5. The phase
    // comes from the game clock, so a pulse can begin anywhere in its swing.
    const float value =
        Math::PingPong(Time::time() * currentFresnelPulseSpeed, BossRoundFresnelPulseMin - currentFresnelPulseMax) +
        currentFresnelPulseMax;
    SetFresnelPower(value);
    // Holds for several frames around each low point, so the sound is asked for repeatedly. In
    // round one the limit is 2.575.
    if (value < currentFresnelPulseMax + NearFullGlow)
        PlayFilteredSunFresnel();
}

const LevelBiomeConfig* SunController::GetCurrentLevelBiomeConfig() {
    // The terrain will own the biome table and answer for the current level; until it joins, the
    // sun reads the same table from the same sources, once.
    if (!biomeTableTried) {
        // Set before loading, so a failed load is neither repeated nor logged again at the next
        // boss round.
        biomeTableTried = true;
        auto table = LoadLevelBiomeTable();
        if (table)
            biomeTable = std::move(*table);
        else
            Log::Error("The sun pulses in every biome's boss rounds: " + table.Error());
    }
    return biomeTable ? biomeTable->GetLevelBiomeConfigForLevelID(currentLevelID) : nullptr;
}

// ---- Glow ramps ---------------------------------------------------------------------------

float SunController::FresnelPower() const {
    // With no material the return ramp sees the rest value and finishes at once.
    return currentSunMaterial ? currentSunMaterial->GetFloat(FresnelPowerProperty) : RestFresnelPower;
}

// The material pointer is read anew on each call, so a ramp that is still running follows
// currentSunMaterial after a rebuild.
void SunController::SetFresnelPower(float value) {
    if (currentSunMaterial)
        currentSunMaterial->SetFloat(FresnelPowerProperty, value);
}

// speed is the share of the ramp covered per step, not per second, and must be above zero or the
// loop never ends. At 0.075 from a start of 5 the values run 5, 4.625, 4.25 and so on; t passes 1
// on the fifteenth step, so the ramp takes about 1.5 seconds, including the wait after the last
// step. A glow already at 0 goes straight to the callback.
Sequence SunController::ExecuteFresnelToExplosion(float speed, Callback callback) {
    const float start = FresnelPower();
    float t = 0.0f;
    float value = start;
    PlaySunFresnel();
    while (value > 0.0f) {
        value = Math::Lerp(start, 0.0f, t);
        SetFresnelPower(value);
        t += speed;
        co_await Wait(FresnelStepSeconds);
    }
    if (callback)
        callback();
}

// The mirror of the ramp above: it starts from the present glow and climbs to rest, under the same
// rule for speed.
Sequence SunController::ExecuteFresnelReturn(float speed, Callback callback) {
    const float start = FresnelPower();
    float t = 0.0f;
    float value = start;
    while (value < RestFresnelPower) {
        value = Math::Lerp(start, RestFresnelPower, t);
        SetFresnelPower(value);
        t += speed;
        co_await Wait(FresnelStepSeconds);
    }
    if (callback)
        callback();
}

// ---- The five sun effects -----------------------------------------------------------------

int32_t SunController::LevelIDOf(Level* level) const { return level ? LevelHandle::ID(*level) : currentLevelID; }

// The common course of the sun effects: play, wait, brighten, burst, stop, dim, report. A template
// because it only needs Execute and Stop from the effect's type. A missing effect skips just those
// two calls; the glow, the burst and the callback still happen. If the sun is replaced before the
// burst, the sequence ends without calling callback, so a caller must not count on it in that
// case.
template <class Effect>
Sequence SunController::ExecuteSunEffect(const char* logLine, Effect* effect, void (SunController::*sound)(),
                                         float delay, int32_t levelID, Callback callback) {
    Log::Info(logLine);
    if (effect)
        effect->Execute();
    (this->*sound)();
    // A sun rebuilt meanwhile took the effect with it: nothing is left to finish.
    const GameObject* sun = CurrentSunObject;
    // effect points into the sun that was live at the start. The check is repeated after each wait
    // that precedes effect->Stop, since a rebuild during a wait destroys that component.
    auto sunRebuilt = [this, sun] { return CurrentSunObject != sun; };
    if (delay > 0.0f)
        co_await Wait(delay);
    if (sunRebuilt())
        co_return;
    // The panels burst at the brightest moment. With a delay of 5 seconds and the default speed
    // that is about 6.5 seconds after the start.
    co_await ExecuteFresnelToExplosion(SunEffectsFresnelSpeed, nullptr);
    if (sunRebuilt())
        co_return;
    if (ExplodeSunPanel)
        ExplodeSunPanel->ExplodeRandomPanel(NumPanelsToExplodeOnLevelSuccess, levelID);
    Vibrate();
    if (effect)
        effect->Stop();
    co_await ExecuteFresnelReturn(SunEffectsFresnelSpeed, nullptr);
    if (callback)
        callback();
}

// No delay here, so the glow ramp begins at once and the sun shakes while it brightens. The
// level's number is read when the function is called, and the sequence carries that number instead
// of the Level pointer through its waits. The other four effects do the same.
Sequence SunController::ExecuteShakeSun(Level* level, Callback callback) {
    return ExecuteSunEffect("ExecuteShakeSun", ShakeSun, &SunController::PlaySunShake, 0.0f, LevelIDOf(level),
                            std::move(callback));
}

Sequence SunController::ExecuteTeslaCoil(Level* level, Callback callback) {
    return ExecuteSunEffect("ExecuteTeslaCoil", TeslaCoilSunEffect, &SunController::PlaySunCoil,
                            SunEffectsTeslaCoilFresnelDelay, LevelIDOf(level), std::move(callback));
}

Sequence SunController::ExecuteRotationEffect(Level* level, Callback callback) {
    return ExecuteSunEffect("ExecuteRotationEffect", RotateSun, &SunController::PlaySunRotate,
                            SunEffectsRotateFresnelDelay, LevelIDOf(level), std::move(callback));
}

Sequence SunController::ExecutePanelsMoveInOut(Level* level, Callback callback) {
    return ExecuteSunEffect("ExecutePanelsMoveInOut", MoveInOutSunEffect, &SunController::PlaySunInOut,
                            SunEffectsMoveInOutFresnelDelay, LevelIDOf(level), std::move(callback));
}

Sequence SunController::ExecuteRotateGradientEffect(Level* level, Callback callback) {
    return ExecuteSunEffect("ExecuteRotateGradientEffect", RotateSunGradient, &SunController::PlaySunGradient,
                            SunEffectsRotateGradientFresnelDelay, LevelIDOf(level), std::move(callback));
}

// ---- Sounds ------------------------------------------------------------------------------

void SunController::PlaySunShrink() {
    if (SFXController* sfx = SFXController::Instance)
        sfx->PlaySunShrink();
}

void SunController::PlayFilteredSunFresnel() {
    if (SFXController* sfx = SFXController::Instance)
        sfx->PlayFilteredSunFresnel();
}

void SunController::PlaySunFresnel() {
    if (SFXController* sfx = SFXController::Instance)
        sfx->PlaySunFresnel();
}

// The effect sounds all take no arguments and return nothing, because ExecuteSunEffect receives
// them as a member function pointer.
void SunController::PlaySunShake() {
    if (SFXController* sfx = SFXController::Instance)
        sfx->PlaySunShake();
}

void SunController::PlaySunCoil() {
    if (SFXController* sfx = SFXController::Instance)
        sfx->PlaySunCoil();
}

void SunController::PlaySunRotate() {
    if (SFXController* sfx = SFXController::Instance)
        sfx->PlaySunRotate();
}

void SunController::PlaySunInOut() {
    if (SFXController* sfx = SFXController::Instance)
        sfx->PlaySunInOut();
}

void SunController::PlaySunGradient() {
    if (SFXController* sfx = SFXController::Instance)
        sfx->PlaySunGradient();
}

void SunController::Vibrate() { HapticsController::PlaySunBurst(); }

// ---- Developer aids -----------------------------------------------------------------------

namespace {
void LogDone() { Log::Info("Done"); }
} // namespace

// With a null level, LevelIDOf supplies the current level's number. These sequences run on the
// controller, so they outlive a rebuild and depend on the check inside ExecuteSunEffect.
void SunController::TestShakeSun() { StartSequence(ExecuteShakeSun(nullptr, LogDone)); }
void SunController::TestRotationEffect() { StartSequence(ExecuteRotationEffect(nullptr, LogDone)); }
void SunController::TestTeslaCoil() { StartSequence(ExecuteTeslaCoil(nullptr, LogDone)); }
void SunController::TestMoveInOut() { StartSequence(ExecutePanelsMoveInOut(nullptr, LogDone)); }
void SunController::TestRotateGradient() { StartSequence(ExecuteRotateGradientEffect(nullptr, LogDone)); }

// Passes LogDone in place of the panel removal, so the new sun keeps all its panels. Later test
// effects then play for level 1.
void SunController::TestReset() {
    currentLevelID = 1;
    ResetSun(LogDone);
}

void SunController::TestExplodeRandomPanels() {
    // Runs on the panel component, as ExecuteEndGame does, so that a rebuild ends the burst along
    // with the sun.
    if (ExplodeSunPanel)
        ExplodeSunPanel->StartSequence(ExplodeSunPanel->ExplodeRandomPanels(NumPanelsToExplodeOnLevelSuccess));
}

void SunController::TestExplodeAllPanels() { ExecuteEndGame(); }
void SunController::TestSupernova() { StartSupernova(); }

void SunController::BindActions() {
    using Operation = void (SunController::*)();
    // An entry must be a member function without arguments that returns void, to fit Operation.
    static constexpr std::pair<const char*, Operation> Actions[] = {
        {"SunController.TestShakeSun", &SunController::TestShakeSun},
        {"SunController.TestRotationEffect", &SunController::TestRotationEffect},
        {"SunController.TestTeslaCoil", &SunController::TestTeslaCoil},
        {"SunController.TestMoveInOut", &SunController::TestMoveInOut},
        {"SunController.TestRotateGradient", &SunController::TestRotateGradient},
        {"SunController.TestReset", &SunController::TestReset},
        {"SunController.TestExplodeRandomPanels", &SunController::TestExplodeRandomPanels},
        {"SunController.TestExplodeAllPanels", &SunController::TestExplodeAllPanels},
        {"SunController.TestSupernova", &SunController::TestSupernova},
        {"SunController.ShowSun", &SunController::ShowSun},
        {"SunController.HideSun", &SunController::HideSun},
    };
    // operation is copied into each lambda, which ignores the argument the registry passes. The
    // lambda holds this, so it relies on the controller being alive when the action runs.
    for (const auto& [name, operation] : Actions)
        ActionRegistry::Bind(this, name, [this, operation](auto) { (this->*operation)(); });
}

} // namespace quill
