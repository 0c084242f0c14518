// AudioDevice: where the mix goes. A device pulls blocks from the MixerCore, on its own thread
// (SDL's audio device, engine/audio/sdl) or in step with the game's frames (NullAudioDevice).
#pragma once

#include <string>

namespace quill {

class MixerCore;

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    /// Begins rendering `mixer`, which stays alive until Close. Called once, by AudioSystem.
    virtual void Start(MixerCore& mixer) = 0;
    /// Stops rendering; once it returns the device never touches the mixer again.
    virtual void Close() = 0;
    /// A paused device renders nothing and its voices stand still (the game in the background).
    virtual void SetPaused(bool paused) = 0;
    /// At the end of every game frame, with the game seconds it lasted (main thread).
    virtual void OnFrame(double seconds) = 0;
    /// For the log: what plays the sound.
    virtual std::string Description() const = 0;
};

} // namespace quill
