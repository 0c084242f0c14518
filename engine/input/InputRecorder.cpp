#include "engine/input/InputRecorder.h"

#include <algorithm>

namespace quill {

InputRecorder::InputRecorder(size_t maxStreamBytes) : writer(maxStreamBytes) {
    raw.reserve(RecordedFrame::MaxFingers * 2);
}

void InputRecorder::BeginFrame(uint32_t ticks, uint8_t trips, float pixelsPerUnit) {
    if (open)
        EndFrame();
    // Full before the frame that would not fit is played, so that the recording ends with a frame.
    if (!writer.HasRoom())
        full = true;
    frame = RecordedFrame{};
    frame.ticks = std::min(ticks, FrameTicks::Max);
    frame.trips = trips;
    scale = pixelsPerUnit;
    open = true;
}

void InputRecorder::EndFrame() {
    if (!open)
        return;
    open = false;
    if (!full)
        writer.Append(frame);
}

void InputRecorder::ReadFingers(std::vector<Finger>& down) {
    raw.clear();
    if (inner)
        inner->ReadFingers(raw);
    down.clear();
    frame.fingerCount = static_cast<uint8_t>(std::min(raw.size(), RecordedFrame::MaxFingers));
    for (size_t i = 0; i < frame.fingerCount; ++i) {
        RecordedFinger& finger = frame.fingers[i];
        finger.fingerId = raw[i].fingerId;
        finger.x = ReferenceGrid::ToSteps(raw[i].position.x, scale);
        finger.y = ReferenceGrid::ToSteps(raw[i].position.y, scale);
        // The game sees what a replay will give it, not the raw position.
        down.push_back(
            {finger.fingerId, {ReferenceGrid::ToPixels(finger.x, scale), ReferenceGrid::ToPixels(finger.y, scale)}});
    }
}

int InputRecorder::TakeBackPresses() {
    // Presses beyond what a frame records are dropped, for the game as for the replay.
    const int presses = std::clamp(inner ? inner->TakeBackPresses() : 0, 0, 255 - static_cast<int>(frame.backPresses));
    frame.backPresses += static_cast<uint32_t>(presses);
    return presses;
}

} // namespace quill
