// WindowRun: the game in a window, or offscreen for a screenshot. It owns the window with its
// GL context, the SDL pointer source and the frame pacing; the scene it draws is built by the
// caller after it opened and must be gone before it closes. A frame is: the platform's events,
// the scene's Tick with real frame time (fixed 1/60 s frames for screenshots), the swap. Going to
// the background pauses a game in play and its sound; coming back resumes them.
#pragma once

#include "engine/core/Result.h"

#include <functional>
#include <memory>
#include <string>

namespace quill {

class GlRenderSystem;
class GlWindow;
class Scene;
class SdlHaptics;
class SdlInputSource;

struct WindowRunOptions {
    /// Window points (the screenshot's pixels when offscreen).
    int width = 450;
    int height = 800;
    /// Non-empty: render offscreen and write the last frame here as a PNG.
    std::string screenshotPath;
    /// Render offscreen even without a screenshot (tests).
    bool offscreen = false;
};

/// Exit codes beyond the app's own.
inline constexpr int NoWindowExitCode = 4;
inline constexpr int ScreenshotFailedExitCode = 5;

/// The app's trips between two frames: to the background (the window hidden or minimised, a
/// phone's home button) and back.
struct BackgroundTrip {
    bool wentToBackground = false;
    bool cameToForeground = false;
};

/// As a phone game does: a game in play pauses in the background and plays on when it comes
/// back, if the pause was this one's (a pause of the game's own stays). Going to the background
/// also writes every save waiting, since a phone may end a backgrounded app without notice.
class BackgroundPause {
public:
    void Apply(const BackgroundTrip& trip);

private:
    bool pausedByBackground = false;
};

class WindowRun {
public:
    /// Opens the window (offscreen for a screenshot), or says why it cannot.
    static Result<std::unique_ptr<WindowRun>> Open(const WindowRunOptions& options);
    ~WindowRun();

    /// Adds the renderer and the stand-in sun to a built scene and, with `playerInput`, makes the
    /// mouse and fingers its pointer and the device's vibration its haptics. False (with a logged
    /// reason) when the renderer cannot run.
    bool Attach(Scene& scene, bool playerInput);
    /// Runs one frame of `scene`; false when the window was closed (the frame did not run).
    bool Frame(Scene& scene);
    /// Runs after each frame's Tick, while the frame drawn can still be read (before it is shown).
    void SetAfterTick(std::function<void()> hook) { afterTick = std::move(hook); }
    /// Decides each frame's game time before its Tick (recorded runs and replays): it gets the
    /// frame's seconds (real ones, or the fixed step of a screenshot) and the trips since the
    /// last frame, and returns the seconds to tick; it may replace the trips the game hears of.
    using FrameFilter = std::function<double(double seconds, BackgroundTrip& trip)>;
    void SetFrameFilter(FrameFilter filter) { frameFilter = std::move(filter); }
    /// Writes the frame just drawn to `path` as a PNG; valid only in the after-tick hook, or
    /// after the last frame of an offscreen run. Returns the path or why it failed.
    Result<std::string> WriteScreenshot(const std::string& path) const;
    /// Writes the screenshot of the last frame, if one was asked for; returns the exit code.
    int Finish() const;

    GlRenderSystem* Renderer() const { return renderer; }

private:
    WindowRun() = default;
    void HoldFrameRate() const;

    WindowRunOptions options;
    std::unique_ptr<GlWindow> window;
    std::unique_ptr<SdlInputSource> pointer;
    std::unique_ptr<SdlHaptics> haptics;
    std::function<void()> afterTick;
    FrameFilter frameFilter;
    GlRenderSystem* renderer = nullptr;
    double lastFrameStart = -1.0;
    BackgroundPause background;
};

/// Parses "WxH" (each 16..8192); false when it is not such a size.
bool ParseSize(const std::string& text, int& width, int& height);

} // namespace quill
