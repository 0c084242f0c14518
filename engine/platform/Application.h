// Application: process-wide settings that the platform layer honours (frame-rate target) and the
// request to quit, which the run loop checks once per frame.
#pragma once

namespace quill {

class Application {
public:
    /// Frames per second the windowed run loop aims for; -1 means the platform default (60).
    static int targetFrameRate() { return frameRate; }
    static void SetTargetFrameRate(int framesPerSecond) { frameRate = framesPerSecond; }

    /// Asks the run loop to stop after the current frame.
    static void Quit() { quitRequested = true; }
    static bool IsQuitRequested() { return quitRequested; }
    static void ResetQuit() { quitRequested = false; }

private:
    static inline int frameRate = -1;
    static inline bool quitRequested = false;
};

} // namespace quill
