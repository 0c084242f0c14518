// NullAudioDevice: the device of headless runs, tests, and of windows where no sound device
// opens. It renders the mix in step with the game's frames, on the main thread, the frames' own
// seconds' worth each time (800 frames at 1/60 s), so a run gives the same samples every time.
// It can keep what it rendered (tests) and write it to a WAV file (`--audio-out`).
#pragma once

#include "engine/audio/AudioDevice.h"
#include "engine/audio/WavFile.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace quill {

class NullAudioDevice : public AudioDevice {
public:
    void Start(MixerCore& mixer) override;
    void Close() override;
    void SetPaused(bool value) override { paused = value; }
    /// Renders `seconds` of audio (with the fractions of earlier frames carried over).
    void OnFrame(double seconds) override;
    std::string Description() const override { return "the null audio device"; }

    /// Keeps every rendered frame in memory from now on (tests).
    void SetCapture(bool keep) { capture = keep; }
    /// Every frame rendered while capturing, interleaved stereo.
    const std::vector<float>& Captured() const { return captured; }
    void ClearCapture() { captured.clear(); }
    /// The frames of the last OnFrame, interleaved stereo.
    std::span<const float> LastBlock() const { return {block.data(), lastFrames * 2}; }
    /// Writes every later frame to `writer` (closed with the device).
    void SetWriter(std::unique_ptr<WavWriter> writer) { wav = std::move(writer); }
    int64_t FramesRendered() const { return rendered; }
    bool IsPaused() const { return paused; }

private:
    MixerCore* mixer = nullptr;
    std::unique_ptr<WavWriter> wav;
    std::vector<float> block;
    std::vector<float> captured;
    size_t lastFrames = 0;
    double owed = 0.0; // frames not yet rendered, fractions included
    int64_t rendered = 0;
    bool capture = false;
    bool paused = false;
};

} // namespace quill
