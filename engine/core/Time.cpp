/*
 * Keeps the game clock, adding a clamped delta each frame, so a 0.5 s stall advances it by only
 * 0.1 s.
 */
#include "engine/core/Time.h"

#include "engine/core/ProcessState.h"

#include <algorithm>

namespace quill {

const bool Time::resetWithEachScene = ProcessState::ResetWithEachScene("frame clock", &Time::Reset);

void Time::Reset() {
    delta = 0.0;
    now = 0.0;
    frames = 0;
}

void Time::BeginFrame(double deltaSeconds) {
    delta = std::clamp(deltaSeconds, 0.0, MaxDeltaTime);
    now += delta;
    ++frames;
}

} // namespace quill
