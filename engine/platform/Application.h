// Application: process-wide settings that the platform layer honours (frame-rate target) and the
// request to quit, which the run loop checks once per frame. Both start over with every new
// scene (see ProcessState), so a run never inherits an earlier run's quit.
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

private:
    static void Reset();

    // Defined in Application.cpp, which registers Reset with ProcessState.
    static int frameRate;
    static bool quitRequested;
    static const bool resetWithEachScene;
};

} // namespace quill
