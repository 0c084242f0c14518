// MusicController: the background music for the whole run. A playlist shuffled once at start-up
// plays clip after clip on two players that take turns, each clip joined to the next by a
// 5-second cross-fade in decibels on the players' own mixer groups. Owns the master music volume
// ("MusicMasterVol"), which the settings slider sets and the music record keeps.
#pragma once

#include "engine/core/Sequence.h"
#include "engine/core/SingleInstance.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace quill {

class AudioClip;
class AudioMixer;
class AudioSource;

class MusicController : public SingleInstance<MusicController> {
public:
    /// The master volume of a first run, before the player touched the slider.
    static constexpr float DefaultVolume = 1.0f;
    /// Seconds each cross-fade lasts; the next clip starts this long before the current one ends.
    static constexpr float CrossFadeSeconds = 5.0f;
    static constexpr float FadeFloorGain = 0.0001f; // -80 dB

    // Set in the scene.
    /// The playlist; shuffled in place before the first frame.
    std::vector<std::shared_ptr<const AudioClip>> AudioClips;
    /// Routed to the groups whose faders are "MusicSub1Vol" and "MusicSub2Vol".
    quill::AudioSource* AudioSource1 = nullptr;
    quill::AudioSource* AudioSource2 = nullptr;

    /// The player of the clip now starting or playing, and the one taking over at a cross-fade.
    // Qualified: the field's name hides the type's inside the class.
    quill::AudioSource* AudioSource = nullptr;
    quill::AudioSource* NextAudioSource = nullptr;

    /// Starts the current player from the beginning of its clip.
    void Play();
    /// The current player's clip is sounding.
    bool IsPlaying() const;
    /// Sets "MusicMasterVol" to `musicVolume` decibels and saves the music record.
    void SetMusicVolume(float musicVolume);
    /// "MusicMasterVol" in decibels, or 0 when the mixer cannot report it.
    float GetMusicVolume() const;
    void SaveMusicData();
    void LoadMusicData();

    void PlayRandomClip();
    void CrossFadeMusic();
    /// Shuffles `clips` in place with the shared random source.
    static void GenerateAudioPlaylist(std::vector<std::shared_ptr<const AudioClip>>& clips);

    /// Playlist position of the next clip.
    int32_t AudioIndex() const { return audioIndex; }

protected:
    void Start() override;
    void Update() override;

private:
    AudioMixer* Mixer() const;
    void SetParameter(const std::string& name, float decibels);
    Sequence ExecuteCrossFadeAfter(float seconds);
    Sequence ExecuteFadeOut(quill::AudioSource* source, std::string parameter);
    Sequence ExecuteFadeIn(std::string parameter);

    std::string currentMixer;
    std::string nextMixer;
    int32_t audioIndex = 0;
};

} // namespace quill
