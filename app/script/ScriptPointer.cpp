#include "app/script/ScriptPointer.h"

namespace quill {

void ScriptPointer::Press(const Vector2& newPosition) {
    position = newPosition;
    pressed = true;
}

void ScriptPointer::ReadFingers(std::vector<Finger>& down) {
    // The other source is read every frame, so that it keeps track of its own state.
    others.clear();
    if (underlying)
        underlying->ReadFingers(others);
    // The pointer must go up between the script's finger and another, or neither press is one.
    if (others.empty())
        muted = false;
    else if (pressed || reportedScript)
        muted = true;
    down.clear();
    reportedScript = pressed;
    reportedOthers = false;
    if (pressed) {
        down.push_back({FingerId, position});
        return;
    }
    if (muted)
        return;
    down.assign(others.begin(), others.end()); // keeps the capacity
    reportedOthers = !down.empty();
}

} // namespace quill
