/*
 * Turns a player's calls into voices of the scene's AudioSystem, which is looked up when first
 * needed. The handle in own follows the clip started by Play, while one-shots are known only by
 * the source id. That is why Stop goes through the id and reaches both, and Pause goes through the
 * handle and leaves one-shots sounding.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace quill {

const AudioSystem* AudioSource::System() const {
    if (!system)
        system = GetScene().GetSystem<AudioSystem>();
    return system;
}

AudioSystem* AudioSource::System() {
    // The cast selects the const overload, which does the look-up; a plain call would recurse into
    // this one.
    const AudioSystem* found = static_cast<const AudioSource*>(this)->System();
    if (found && sourceId == 0)
        sourceId = system->NewSourceId();
    return system;
}

int AudioSource::Group() {
    // The look-up and its warning run only when the name has changed since the last call. This
    // uses system directly, so callers must have had a non-null System() first.
    if (outputGroup != resolvedGroupName) {
        resolvedGroupName = outputGroup;
        resolvedGroup = system->Mixer().FindGroup(outputGroup);
        if (resolvedGroup < 0) {
            Log::Warning("Audio: " + GetGameObject().name + " plays into mixer group \"" + outputGroup +
                         "\", which does not exist; it plays into the master");
            resolvedGroup = 0;
        }
    }
    return resolvedGroup;
}

void AudioSource::Play() {
    AudioSystem* audio = System();
    if (!audio || !clip || !IsActiveAndEnabled())
        return;
    // Stopping first frees the old clip's slot for the new start; an empty or outdated handle is
    // ignored.
    audio->Stop(own);
    own = audio->Start(sourceId, clip, Group(), volume, false);
}

void AudioSource::Stop() {
    if (AudioSystem* audio = System())
        audio->StopSource(sourceId);
    own = {};
}

void AudioSource::Pause() {
    if (AudioSystem* audio = System())
        audio->SetVoicePaused(own, true);
}

void AudioSource::UnPause() {
    if (AudioSystem* audio = System())
        audio->SetVoicePaused(own, false);
}

void AudioSource::PlayOneShot(const std::shared_ptr<const AudioClip>& oneShotClip, float volumeScale) {
    AudioSystem* audio = System();
    if (!audio || !oneShotClip || !IsActiveAndEnabled())
        return;
    audio->Start(sourceId, oneShotClip, Group(), volume * volumeScale, true);
}

bool AudioSource::IsPlaying() const {
    const AudioSystem* audio = System();
    return audio && audio->IsPlaying(own);
}

float AudioSource::Time() const {
    const AudioSystem* audio = System();
    return audio ? static_cast<float>(audio->PlaybackSeconds(own)) : 0.0f;
}

void AudioSource::OnDisable() {
    // A player that goes away takes its sounds with it, as a disabled one does.
    if (sourceId != 0)
        Stop();
}

} // namespace quill
