// AudioSource: a player of sounds on a scene object, routed to one mixer group. Play() plays its
// own clip from the start (one at a time); PlayOneShot() plays any clip over whatever sounds,
// as often as asked, within the mixer's voice limit. Players reach the scene's AudioSystem;
// without one (scenes that have no sound) every call quietly does nothing and nothing plays.
#pragma once

#include "engine/audio/AudioSystem.h"
#include "engine/core/Component.h"

#include <memory>
#include <string>

namespace quill {

class AudioClip;

class AudioSource : public Component {
public:
    /// The clip Play() plays.
    std::shared_ptr<const AudioClip> clip;
    /// Linear gain of what this source starts (0..1, more amplifies); read when a play starts.
    float volume = 1.0f;
    /// The mixer group the source plays into; an unknown name plays into the master (logged once).
    std::string outputGroup = "Master";

    /// Plays `clip` from its start, stopping the source's own clip if it still sounds. Nothing
    /// when the source is not active and enabled, or has no clip.
    void Play();
    /// Stops the source's own clip and its one-shots (quick fades, no clicks).
    void Stop();
    /// Holds the own clip where it is; UnPause goes on from there.
    void Pause();
    void UnPause();
    /// Plays `oneShotClip` once at `volumeScale` × volume, overlapping what already sounds. No
    /// allocation. Nothing for a null clip or an inactive source.
    void PlayOneShot(const std::shared_ptr<const AudioClip>& oneShotClip, float volumeScale = 1.0f);

    /// The own clip is sounding (not paused, not ended, not stopped). One-shots do not count.
    bool IsPlaying() const;
    /// Seconds into the own clip; 0 when it is not playing.
    float Time() const;

protected:
    void OnDisable() override;

private:
    AudioSystem* System();
    const AudioSystem* System() const;
    int Group();

    mutable AudioSystem* system = nullptr;
    VoiceHandle own;
    uint32_t sourceId = 0;
    std::string resolvedGroupName;
    int resolvedGroup = 0;
};

} // namespace quill
