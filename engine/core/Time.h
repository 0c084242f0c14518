// Time: the frame clock that the scene advances once per frame. Game time and delta time are
// in seconds; headless runs step a fixed 1/60 s, windowed runs real time capped at 0.1 s so a
// stall does not teleport things. It starts at zero with every new scene (see ProcessState).
#pragma once

#include <cstdint>

namespace quill {

class Time {
public:
    /// Seconds between the previous frame and this one (capped at MaxDeltaTime).
    static float deltaTime() { return static_cast<float>(delta); }
    /// Game time at the start of this frame, in seconds.
    static float time() { return static_cast<float>(now); }
    static double timeAsDouble() { return now; }
    /// Frames begun since the scene was created; 0 while it is being built.
    static uint64_t frameCount() { return frames; }

    static constexpr double FixedStep = 1.0 / 60.0;
    static constexpr double MaxDeltaTime = 0.1;

private:
    friend class Scene;
    static void Reset();
    static void BeginFrame(double deltaSeconds);
    static const bool resetWithEachScene;

    static inline double delta = 0.0;
    static inline double now = 0.0;
    static inline uint64_t frames = 0;
};

} // namespace quill
