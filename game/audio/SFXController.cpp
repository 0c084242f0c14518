/*
 * Plays sound requests as one-shots on a single audio source, while the clips themselves arrive in
 * the background. LoadLater queues a holder with its loader ticket, and Update moves finished
 * clips from the front of that queue into their holders. A sound wanted sooner pulls its own entry
 * out of the queue through Loaded. The master volume lives in the mixer: loading pushes the stored
 * level into it, and saving reads the level back from it.
 */
#include "game/audio/SFXController.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/ClipLoader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "game/audio/MixerVolume.h"
#include "game/frame/GameEvents.h"
#include "game/persistence/StoredDataController.h"

#include <string>

namespace quill {

namespace {

constexpr const char* MasterParameter = "SFXMasterVol";

// Cuts the pattern around its three-character "{0}" and puts the number between the halves, so 2
// gives "Audio/SFX/firework_rocket_2". The pattern must contain that marker.
std::string RocketResource(size_t number) {
    const std::string_view pattern = SFXController::FireworksRocketResource;
    const size_t slot = pattern.find("{0}");
    return std::string(pattern.substr(0, slot)) + std::to_string(number) + std::string(pattern.substr(slot + 3));
}

} // namespace

// Constructor and destructor are defined here because the header only forward-declares ClipLoader,
// and destroying the unique_ptr needs the complete type.
SFXController::SFXController() = default;
SFXController::~SFXController() = default;

void SFXController::Awake() {
    AudioSource = GetGameObject().GetComponent<quill::AudioSource>();
    // Loaded as every other clip, so that a rocket costs no look-up by name when it flies.
    for (size_t i = 0; i < fireworksRockets.size(); ++i)
        LoadLater(fireworksRockets[i], RocketResource(i + 1));
}

void SFXController::OnEnable() {
    Listen(UIControllerEvents::onResumeSavedGame, &SFXController::OnResumeSavedGame);
    Listen(EdgeEvents::onShapeExit, &SFXController::OnShapeExit);
    Listen(PowerUpEvents::onPowerUpUsed, &SFXController::OnPowerUpUsed);
}

// Saving here as well means the effects file exists after every start.
void SFXController::Start() { LoadSFXData(); }

// Null when the scene has no audio system, so callers must test the result.
AudioMixer* SFXController::Mixer() const {
    AudioSystem* audio = GetScene().GetSystem<AudioSystem>();
    return audio ? &audio->Mixer() : nullptr;
}

// The loader needs no null check: LoadLater creates it before it queues the first entry.
void SFXController::Update() {
    // The worker takes the clips in the order they were asked for, so the first waiting is the
    // first to be ready.
    while (!pendingClips.empty() && loader->IsReady(pendingClips.front().ticket))
        LoadPending(0);
}

void SFXController::LoadLater(Clip& holder, std::string_view resource) {
    if (!loader)
        loader = std::make_unique<ClipLoader>();
    // The queue keeps the holder's address, so the holder must not move or die while it waits.
    // Appending at the back preserves the request order that Update relies on.
    pendingClips.push_back({&holder, loader->Request(resource)});
}

// A null result is possible: the holder was never set or queued, or its load failed.
const SFXController::Clip& SFXController::Loaded(Clip& holder) {
    if (!holder)
        for (size_t i = 0; i < pendingClips.size(); ++i)
            if (pendingClips[i].holder == &holder) {
                LoadPending(i);
                // LoadPending has just erased this entry and shifted the later ones down, so the
                // scan must stop here.
                break;
            }
    return holder;
}

void SFXController::LoadPending(size_t index) {
    // A missing or broken file logs one line and leaves the holder null: that effect is silent.
    *pendingClips[index].holder = loader->Take(pendingClips[index].ticket);
    // Erased only after its holder and ticket have been used. The remaining entries keep their
    // order.
    pendingClips.erase(pendingClips.begin() + static_cast<std::ptrdiff_t>(index));
}

void SFXController::PlayOnce(Clip& holder) {
    if (AudioSource)
        AudioSource->PlayOneShot(Loaded(holder));
}

// The callback is tested before the call because invoking an empty std::function throws.
void SFXController::OnResumeSavedGame() {
    if (!IsGameIntroPanelShown || !IsGameIntroPanelShown())
        PlayReadyGo();
}

void SFXController::OnShapeExit(LevelShape*) { PlayShapeExit(); }

void SFXController::OnPowerUpUsed(PowerUp*) { PlayAddedPowerUp(); }

void SFXController::PlayLevelSuccess() {
    // Two successes in a row never sound the same.
    int32_t variant = Random::Range(1, 4);
    // Range excludes its upper bound, so draws are 1 to 3. After a 2, it redraws until 1 or 3
    // comes up; the initial -1 matches no draw, so the first is always accepted.
    while (variant == lastLevelSuccess)
        variant = Random::Range(1, 4);
    lastLevelSuccess = variant;
    PlayOnce(variant == 1 ? LevelSuccess1 : variant == 2 ? LevelSuccess2 : LevelSuccess3);
}

void SFXController::PlayLevelFail() { PlayOnce(LevelFail2); }
void SFXController::PlayShapeExit() { PlayOnce(ShapeExit); }
void SFXController::PlayElectricity() { PlayOnce(Electricty); }
void SFXController::PlayReadyGo() { PlayOnce(ReadyGo); }
void SFXController::PlayGameOver() { PlayOnce(GameOver); }
void SFXController::PlayButtonClick() { PlayOnce(ButtonClick); }
void SFXController::PlayAddedPowerUp() { PlayOnce(PowerUp1); }
void SFXController::PlayFreezeTimer() { PlayOnce(Timer); }
void SFXController::PlayFreezeBell() { PlayOnce(Bell); }
void SFXController::PlayLevelMeter() { PlayOnce(LevelMeter); }
void SFXController::PlayBossLevelMeter() { PlayOnce(BossLevelMeter); }
void SFXController::PlaySingleType() { PlayOnce(TypingShort); }
void SFXController::PlayWormHoleAlarm() { PlayOnce(WormHoleAlarm); }
void SFXController::PlayWormHoleEnter() { PlayOnce(WormHoleEnter); }
void SFXController::PlayWormHoleExit() { PlayOnce(WormHoleExit); }
void SFXController::PlaySunInOut() { PlayOnce(SunInOut); }
void SFXController::PlaySunRotate() { PlayOnce(SunRotate); }
void SFXController::PlaySunGradient() { PlayOnce(SunGradient); }
void SFXController::PlaySunCoil() { PlayOnce(SunCoil); }
void SFXController::PlaySunShake() { PlayOnce(SunShake); }
void SFXController::PlaySunFresnel() { PlayOnce(SunFresnel); }
void SFXController::PlaySunShrink() { PlayOnce(SunShrink); }
void SFXController::PlayPreExplosion() { PlayOnce(PreExplosion); }
void SFXController::PlayExplosion() { PlayOnce(Explosion); }
void SFXController::PlayPostExplosion() { PlayOnce(PostExplosion2); }
void SFXController::PlayPanelExplosion() { PlayOnce(PanelExplosion); }
void SFXController::PlayFireworksBurst() { PlayOnce(FireWorks); }

void SFXController::PlayFilteredSunFresnel() {
    // The pulse asks every frame near full glow: restarting keeps one pulse sounding, not a pile.
    if (!AudioSource)
        return;
    // This path bypasses PlayOnce, so it must call Loaded itself to get a clip that is still
    // queued.
    AudioSource->clip = Loaded(SunFresnelShort);
    AudioSource->Play();
}

// Draws 1 to 3 and subtracts 1 for the array index; unlike the success sounds, the same rocket may
// repeat.
void SFXController::PlayFireworksRocket() { PlayOnce(fireworksRockets[static_cast<size_t>(Random::Range(1, 4) - 1)]); }

// The mixer must be set before saving, since SaveSFXData stores what the mixer reports rather than
// this argument.
void SFXController::SetSFXVolume(float sfxVolume) {
    if (AudioMixer* mixer = Mixer())
        mixer->SetFloat(MasterParameter, sfxVolume);
    SaveSFXData();
}

float SFXController::GetSFXVolume() const {
    float decibels = 0.0f;
    if (AudioMixer* mixer = Mixer(); mixer && mixer->GetFloat(MasterParameter, decibels))
        return decibels;
    return 0.0f;
}

void SFXController::SaveSFXData() {
    // Without a mixer the level is unknown; saving 0 dB would overwrite the player's choice.
    if (Mixer())
        StoredDataController::SaveSFXData(SFXData{GetSFXVolume()});
}

// With no record the level is DefaultVolume. A stored 25 dB comes back from Checked as 20, and
// because SetSFXVolume also saves, the corrected level replaces the stored one when there is a
// mixer.
void SFXController::LoadSFXData() {
    float volume = DefaultVolume;
    if (std::optional<SFXData> record = StoredDataController::LoadSFXData())
        volume = MixerVolume::Checked(record->Volume, DefaultVolume, "effects");
    SetSFXVolume(volume);
}

} // namespace quill
