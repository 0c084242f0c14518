/*
 * Replays a coded input stream as if it were live: BeginFrame decodes one frame, and fingers and
 * back presses are answered from it until the next call.
 */
#include "engine/input/InputPlayer.h"

#include <utility>

namespace quill {

InputPlayer::InputPlayer(std::string recorded, uint32_t frames) : stream(std::move(recorded)), reader(stream, frames) {}

bool InputPlayer::BeginFrame(float pixelsPerUnit) {
    scale = pixelsPerUnit;
    backTaken = false;
    if (!reader.Next(frame)) {
        // The last fingers must not linger past the end, so the frame becomes a default one
        // without fingers or presses.
        frame = RecordedFrame{};
        return false;
    }
    return true;
}

void InputPlayer::ReadFingers(std::vector<Finger>& down) {
    down.clear();
    for (size_t i = 0; i < frame.fingerCount; ++i) {
        const RecordedFinger& finger = frame.fingers[i];
        down.push_back(
            {finger.fingerId, {ReferenceGrid::ToPixels(finger.x, scale), ReferenceGrid::ToPixels(finger.y, scale)}});
    }
}

int InputPlayer::TakeBackPresses() {
    if (backTaken)
        return 0;
    backTaken = true;
    return static_cast<int>(frame.backPresses);
}

} // namespace quill
