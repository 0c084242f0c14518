// SdlAudioDevice: the mix played through SDL2's audio: 48 kHz stereo float, blocks of 512
// frames (about 11 ms; with SDL's own buffering a tap sounds within ~20 ms), rendered by SDL's
// callback on its audio thread. Only this folder includes SDL's audio.
#pragma once

#include "engine/audio/AudioDevice.h"
#include "engine/core/Result.h"

#include <cstdint>
#include <memory>

namespace quill {

class SdlAudioDevice : public AudioDevice {
public:
    /// Opens the system's default output, or says why it cannot (no audio driver or device);
    /// the caller falls back to the null device. Main thread only.
    static Result<std::unique_ptr<SdlAudioDevice>> Open();
    ~SdlAudioDevice() override;

    void Start(MixerCore& mixer) override;
    void Close() override;
    void SetPaused(bool paused) override;
    /// While paused, applies the game's commands itself (the callback does not run), so the
    /// queue never fills in the background.
    void OnFrame(double seconds) override;
    std::string Description() const override;

private:
    SdlAudioDevice() = default;
    static void Callback(void* self, uint8_t* stream, int bytes);

    MixerCore* mixer = nullptr;
    uint32_t deviceId = 0;
    int blockFrames = 0;
    bool paused = false;
};

} // namespace quill
