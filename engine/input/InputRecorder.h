// InputRecorder: the input source of a recorded run. It stands between InputSystem and the real
// source (the window's pointer, the bot's finger): it snaps every finger to the reference grid,
// passes that on and codes the frame into its stream (InputRecording.h). The program drives it
// once a frame, around Scene::Tick:
//
//   recorder.BeginFrame(ticks, trips, scale); scene.Tick(FrameTicks::ToSeconds(ticks)); recorder.EndFrame();
//
// `scale` is the interface's pixels per reference unit at the time; InputPlayer replays the
// stream with the replay's own, the same when the screens are.
#pragma once

#include "engine/input/Input.h"
#include "engine/input/InputRecording.h"

#include <cstdint>
#include <vector>

namespace quill {

class InputRecorder : public InputSource {
public:
    /// Records up to `maxStreamBytes` of input, then only passes it on (IsFull).
    explicit InputRecorder(size_t maxStreamBytes);

    /// The source read and recorded (not owned; null: no fingers, no presses).
    void SetInner(InputSource* source) { inner = source; }
    InputSource* Inner() const { return inner; }

    /// Opens the next frame; ends the one before if it was not ended. When the stream has no room
    /// for it, the recorder is full from this frame on (before the frame is played).
    void BeginFrame(uint32_t ticks, uint8_t trips, float pixelsPerUnit);
    /// Codes the frame opened last.
    void EndFrame();
    /// The stream reached its limit; frames after FramesRecorded() are not in it.
    bool IsFull() const { return full; }
    uint32_t FramesRecorded() const { return writer.Frames(); }
    const InputStreamWriter& Stream() const { return writer; }

    void ReadFingers(std::vector<Finger>& down) override;
    int TakeBackPresses() override;

private:
    InputSource* inner = nullptr;
    InputStreamWriter writer;
    RecordedFrame frame;
    std::vector<Finger> raw;
    float scale = 1.0f;
    bool open = false;
    bool full = false;
};

} // namespace quill
