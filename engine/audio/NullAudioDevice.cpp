/*
 * Turns elapsed game seconds into whole mixer frames and renders them on the calling thread, then
 * passes the block to the capture and WAV outputs. Start must supply the mixer first; time that
 * passes without one, or while paused, is not owed later. Close lets go of the mixer and finishes
 * the WAV file.
 */
#include "engine/audio/NullAudioDevice.h"

#include "engine/audio/AudioFormat.h"
#include "engine/audio/MixerCore.h"
#include "engine/core/Log.h"

#include <cmath>

namespace quill {

void NullAudioDevice::Start(MixerCore& core) { mixer = &core; }

void NullAudioDevice::Close() {
    mixer = nullptr;
    if (wav && !wav->Close())
        Log::Error("Audio: writing the audio output file failed; it is incomplete");
    wav.reset();
}

void NullAudioDevice::OnFrame(double seconds) {
    lastFrames = 0;
    if (!mixer || paused || !(seconds > 0.0))
        return;
    owed += seconds * MixRate;
    const auto frames = static_cast<size_t>(std::floor(owed + 1e-6)); // 1/60 s is 800 frames, not 799
    // The fraction carries over: at 48000 Hz, steps of 1/144 s render 333, 333 and 334 frames.
    owed -= static_cast<double>(frames);
    if (frames == 0)
        return;
    if (block.size() < frames * 2)
        block.resize(frames * 2); // grows only when a frame is longer than any before
    mixer->Render(block.data(), frames);
    lastFrames = frames;
    rendered += static_cast<int64_t>(frames);
    if (capture)
        captured.insert(captured.end(), block.begin(), block.begin() + static_cast<std::ptrdiff_t>(frames * 2));
    if (wav)
        wav->Append(block.data(), frames);
}

} // namespace quill
