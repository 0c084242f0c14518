#include "game/audio/MusicController.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/Decibels.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/math/Math.h"
#include "game/audio/MixerVolume.h"
#include "game/persistence/StoredDataController.h"

#include <cmath>
#include <utility>

namespace quill {

namespace {

constexpr const char* MasterParameter = "MusicMasterVol";
constexpr const char* Sub1Parameter = "MusicSub1Vol";
constexpr const char* Sub2Parameter = "MusicSub2Vol";

bool Sounds(const AudioSource* source) { return source && source->IsPlaying(); }

} // namespace

void MusicController::Start() {
    LoadMusicData();
    GenerateAudioPlaylist(AudioClips);
    PlayRandomClip();
}

void MusicController::Update() {
    // Starts the music again after an interruption, and moves on when a clip ended without a
    // cross-fade. Without a mixer nothing ever plays, and the playlist would spin.
    if (Mixer() && !Sounds(AudioSource))
        PlayRandomClip();
}

AudioMixer* MusicController::Mixer() const {
    AudioSystem* audio = GetScene().GetSystem<AudioSystem>();
    return audio ? &audio->Mixer() : nullptr;
}

void MusicController::SetParameter(const std::string& name, float decibels) {
    if (AudioMixer* mixer = Mixer())
        mixer->SetFloat(name, decibels);
}

void MusicController::Play() {
    if (AudioSource)
        AudioSource->Play();
}

bool MusicController::IsPlaying() const { return Sounds(AudioSource); }

void MusicController::SetMusicVolume(float musicVolume) {
    SetParameter(MasterParameter, musicVolume);
    SaveMusicData();
}

float MusicController::GetMusicVolume() const {
    float decibels = 0.0f;
    if (AudioMixer* mixer = Mixer(); mixer && mixer->GetFloat(MasterParameter, decibels))
        return decibels;
    return 0.0f;
}

void MusicController::SaveMusicData() {
    // Without a mixer the level is unknown; saving 0 dB would overwrite the player's choice.
    if (Mixer())
        StoredDataController::SaveMusicData(MusicData{GetMusicVolume()});
}

void MusicController::LoadMusicData() {
    // Nothing is saved here: a first run leaves no music file until the slider moves.
    float volume = DefaultVolume;
    if (std::optional<MusicData> record = StoredDataController::LoadMusicData())
        volume = MixerVolume::Checked(record->Volume, DefaultVolume, "music");
    SetParameter(MasterParameter, volume);
}

void MusicController::GenerateAudioPlaylist(std::vector<std::shared_ptr<const AudioClip>>& clips) {
    const auto count = static_cast<int32_t>(clips.size());
    for (int32_t i = 0; i < count; ++i)
        std::swap(clips[static_cast<size_t>(i)], clips[static_cast<size_t>(Random::Range(i, count))]);
}

void MusicController::PlayRandomClip() {
    if (AudioClips.empty() || !AudioSource1 || !AudioSource2)
        return;
    AudioSource = Sounds(AudioSource1) ? AudioSource2 : AudioSource1;
    if (audioIndex >= static_cast<int32_t>(AudioClips.size()))
        audioIndex = 0;
    AudioSource->clip = AudioClips[static_cast<size_t>(audioIndex)];
    Play();
    // A clip that could not start (logged by the mixer) gets no cross-fade: the next frame moves
    // on to the next clip, and no waits pile up.
    if (AudioSource->IsPlaying())
        StartSequence(ExecuteCrossFadeAfter(AudioSource->clip->Length() - CrossFadeSeconds));
    ++audioIndex;
}

Sequence MusicController::ExecuteCrossFadeAfter(float seconds) {
    co_await Wait(seconds);
    CrossFadeMusic();
}

void MusicController::CrossFadeMusic() {
    if (!AudioSource1 || !AudioSource2)
        return;
    AudioSource = Sounds(AudioSource1) ? AudioSource1 : AudioSource2;
    const bool first = AudioSource == AudioSource1;
    currentMixer = first ? Sub1Parameter : Sub2Parameter;
    nextMixer = first ? Sub2Parameter : Sub1Parameter;
    NextAudioSource = first ? AudioSource2 : AudioSource1;
    StartSequence(ExecuteFadeOut(AudioSource, currentMixer));
    StartSequence(ExecuteFadeIn(nextMixer));
    PlayRandomClip();
}

// Both fades move the gain linearly and set it as decibels, so the two players' sum stays near
// full level through the overlap.
Sequence MusicController::ExecuteFadeOut(quill::AudioSource* source, std::string parameter) {
    float t = 0.0f;
    while (t < CrossFadeSeconds) {
        t += Time::deltaTime();
        SetParameter(parameter, 20.0f * std::log10(Math::Lerp(1.0f, FadeFloorGain, t / CrossFadeSeconds)));
        co_await NextFrame();
    }
    source->Stop();
}

Sequence MusicController::ExecuteFadeIn(std::string parameter) {
    SetParameter(parameter, SilenceDecibels);
    float t = 0.0f;
    while (t < CrossFadeSeconds) {
        t += Time::deltaTime();
        SetParameter(parameter, 20.0f * std::log10(Math::Lerp(FadeFloorGain, 1.0f, t / CrossFadeSeconds)));
        co_await NextFrame();
    }
}

} // namespace quill
