// InputPlayer: the input source of a replay. Each frame it gives the game the recorded fingers
// (on the reference grid, in the pixels of the replay's screen), back presses and frame time. The
// program drives it once a frame:
//
//   if (!player.BeginFrame(scale)) stop; scene.Tick(player.FrameSeconds());
#pragma once

#include "engine/input/Input.h"
#include "engine/input/InputRecording.h"

#include <cstdint>
#include <string>
#include <vector>

namespace quill {

class InputPlayer : public InputSource {
public:
    /// Plays `stream`, which must decode to `frames` frames (InputRecordingFile::Read checked it).
    InputPlayer(std::string stream, uint32_t frames);
    // The reader looks into the player's own copy of the stream.
    InputPlayer(const InputPlayer&) = delete;
    InputPlayer& operator=(const InputPlayer&) = delete;

    /// Moves to the next recorded frame; false when there is none (the replay is over).
    bool BeginFrame(float pixelsPerUnit);
    /// The frame begun last.
    const RecordedFrame& Frame() const { return frame; }
    double FrameSeconds() const { return FrameTicks::ToSeconds(frame.ticks); }
    uint32_t FramesPlayed() const { return reader.FramesRead(); }

    void ReadFingers(std::vector<Finger>& down) override;
    int TakeBackPresses() override;

private:
    std::string stream;
    InputStreamReader reader;
    RecordedFrame frame;
    float scale = 1.0f;
    bool backTaken = false;
};

} // namespace quill
