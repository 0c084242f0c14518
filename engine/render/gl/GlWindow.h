// GlWindow: the game's window with its OpenGL context, through SDL2. An OpenGL 3.3 core context
// is asked for first and OpenGL ES 3.0 second; the shaders compile for either. With `offscreen`
// SDL's offscreen video driver gives a context without any display (screenshots, tests,
// benchmarks). The window also pumps the platform's events: pointer and back-key events go to the
// input source, F11 toggles full screen, and focus changes are reported to the run loop.
#pragma once

#include "engine/core/Result.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct SDL_Window;

namespace quill {

class SdlInputSource;

struct WindowOptions {
    std::string title = "Quillrun";
    /// Size in window points; a portrait phone shape by default.
    int width = 450;
    int height = 800;
    /// Render without a display through SDL's offscreen video driver.
    bool offscreen = false;
    /// Wait for the display's refresh on every swap (when the platform offers it).
    bool vsync = true;
    /// Ask for OpenGL ES 3.0 first, as on a phone (desktop OpenGL 3.3 core second).
    bool preferEs = false;
};

/// What happened to the window since the last PollEvents.
struct WindowEvents {
    bool quitRequested = false;
    /// The game went to the background (focus lost or minimised) ...
    bool wentToBackground = false;
    /// ... or came back to the foreground.
    bool cameToForeground = false;
};

class GlWindow {
public:
    /// Opens the window and makes its context current, or says why it could not (no display, no
    /// GL driver). Main thread only; one window at a time. The first window of the process
    /// decides whether SDL's video runs offscreen.
    static Result<std::unique_ptr<GlWindow>> Open(const WindowOptions& options);
    ~GlWindow();
    GlWindow(const GlWindow&) = delete;
    GlWindow& operator=(const GlWindow&) = delete;

    /// Drains the platform's event queue; pointer and back-key events go to `input` (null: dropped).
    WindowEvents PollEvents(SdlInputSource* input);
    /// Shows the frame drawn into the default framebuffer.
    void SwapBuffers();
    /// Waits until the GL has finished every command given so far (benchmarks time the whole
    /// frame with it).
    void Finish() const;

    /// Size of the drawable in pixels (larger than the window's points on high-density displays).
    int DrawableWidth() const;
    int DrawableHeight() const;
    bool IsMinimised() const;
    bool IsFullscreen() const;
    void SetFullscreen(bool fullscreen);
    /// The context is OpenGL ES (shaders get the ES version header).
    bool IsEs() const { return es; }
    /// Swaps wait for the display's refresh.
    bool HasVsync() const { return vsync; }
    /// The GL version and renderer, for the log.
    const std::string& Description() const { return description; }

    /// The default framebuffer's pixels as RGBA8, top row first. Call after drawing a frame and
    /// before swapping it.
    std::vector<uint8_t> ReadPixels() const;

private:
    GlWindow() = default;
    void UpdateInputSurface(SdlInputSource* input) const;

    SDL_Window* window = nullptr;
    void* context = nullptr;
    bool es = false;
    bool vsync = false;
    std::string description;
};

} // namespace quill
