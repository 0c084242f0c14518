/*
 * Opens a window or an offscreen surface, connects a scene to it and steps that scene frame by
 * frame. Open comes first, then Attach for a built scene, then one Frame call per frame, and
 * Finish last, because it reads the pixels the final frame left behind. Inside a frame the
 * window's events reach the sound, the optional filter and the background pause before the Tick.
 * lastFrameStart links the frames: the next delta and the frame rate's sleep are both measured
 * from it.
 */
#include "app/WindowRun.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/platform/SaveWriter.h"
#include "engine/platform/SdlHaptics.h"
#include "engine/render/gl/GlRenderSystem.h"
#include "engine/render/gl/GlWindow.h"
#include "engine/render/gl/PngFile.h"
#include "engine/render/gl/SdlInputSource.h"
#include "game/frame/GameManager.h"

#include <chrono>
#include <cstdio>
#include <thread>

namespace quill {

namespace {

constexpr int DefaultFrameRate = 60;
constexpr int MinimumSide = 16;
constexpr int MaximumSide = 8192;

// Reads the steady clock, so a change of the system's date cannot make a delta jump or go
// negative. Only the difference between two readings means anything.
double NowSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

} // namespace

bool ParseSize(const std::string& text, int& width, int& height) {
    int w = 0, h = 0;
    char extra = 0;
    // The %c catches anything after the height: "450x800" converts two fields and passes,
    // "450x800p" converts three and "450" only one.
    if (std::sscanf(text.c_str(), "%dx%d%c", &w, &h, &extra) != 2)
        return false;
    if (w < MinimumSide || h < MinimumSide || w > MaximumSide || h > MaximumSide)
        return false;
    // Written only after every check has passed, so on false the caller's values stay as they
    // were.
    width = w;
    height = h;
    return true;
}

Result<std::unique_ptr<WindowRun>> WindowRun::Open(const WindowRunOptions& options) {
    WindowOptions windowOptions;
    windowOptions.width = options.width;
    windowOptions.height = options.height;
    // A screenshot path alone forces offscreen and turns vsync off, as Frame never swaps in such a
    // run.
    windowOptions.offscreen = options.offscreen || !options.screenshotPath.empty();
    windowOptions.vsync = options.screenshotPath.empty();
    Result<std::unique_ptr<GlWindow>> opened = GlWindow::Open(windowOptions);
    if (!opened)
        return Result<std::unique_ptr<WindowRun>>::Failure(opened.Error());
    // The constructor is private, which std::make_unique could not call.
    std::unique_ptr<WindowRun> run(new WindowRun());
    run->options = options;
    run->window = std::move(opened.Value());
    run->pointer = std::make_unique<SdlInputSource>();
    return run;
}

// Defined here because the header only forward-declares the types held by unique_ptr, and deleting
// them needs the full types.
WindowRun::~WindowRun() = default;

bool WindowRun::Attach(Scene& scene, bool playerInput) {
    // A plain pointer into the scene's system, which Frame uses on each call; it is set even when
    // this method then returns false.
    renderer = &scene.AddSystem<GlRenderSystem>(*window);
    if (!renderer->IsReady())
        return false;
    if (InputSystem* input = scene.GetSystem<InputSystem>(); input && playerInput) {
        input->SetSource(pointer.get());
        // A player's run may rumble; screenshots and scripts stay still.
        if (!haptics)
            haptics = std::make_unique<SdlHaptics>();
        // This run keeps ownership of the haptics and makes them once, so attaching a second scene
        // reuses them.
        Haptics::SetCurrent(haptics.get());
    }
    return true;
}

bool WindowRun::Frame(Scene& scene) {
    const WindowEvents events = window->PollEvents(pointer.get());
    if (events.quitRequested)
        return false;
    // Acts on the window's own events, so a filter that replaces the trip below does not change
    // when the sound stops.
    if (AudioSystem* audio = scene.GetSystem<AudioSystem>();
        audio && (events.wentToBackground || events.cameToForeground))
        audio->SetPaused(events.wentToBackground); // the sound stops with the game in the background
    // Screenshots step the game's own fixed frames, so a frame count always shows the same moment.
    const double start = NowSeconds();
    const bool screenshot = !options.screenshotPath.empty();
    // The first frame has no earlier start to measure from (lastFrameStart is -1), so it also
    // takes one fixed step.
    double delta = screenshot || lastFrameStart < 0.0 ? Time::FixedStep : start - lastFrameStart;
    lastFrameStart = start;
    BackgroundTrip trip{events.wentToBackground, events.cameToForeground};
    // Must come before Apply and Tick, since the filter may change both the trip and the delta
    // they receive.
    if (frameFilter)
        delta = frameFilter(delta, trip);
    background.Apply(trip);
    if (renderer)
        renderer->enabled = !window->IsMinimised();
    scene.Tick(delta);
    if (afterTick)
        afterTick();
    // Returns before the swap so that Finish can still read this frame, and without sleeping, as
    // nobody watches the pace.
    if (screenshot)
        return true;
    window->SwapBuffers();
    HoldFrameRate();
    return true;
}

void BackgroundPause::Apply(const BackgroundTrip& trip) {
    if (trip.wentToBackground)
        SaveWriter::Flush(); // a phone may end a backgrounded app without notice
    GameManager* manager = GameManager::Instance;
    if (!manager)
        return;
    if (trip.wentToBackground && manager->IsPlaying()) {
        manager->Pause();
        pausedByBackground = true;
    }
    if (trip.cameToForeground && pausedByBackground) {
        if (manager->IsPaused())
            manager->Play();
        // Cleared even if the game had already left its pause, so a later return cannot undo a
        // pause that was not made here.
        pausedByBackground = false;
    }
}

void WindowRun::HoldFrameRate() const {
    // With vsync the swap waits for the display; without it (or minimised, when nothing is shown)
    // the loop sleeps out the rest of the frame.
    if (window->HasVsync() && !window->IsMinimised())
        return;
    const int rate = Application::targetFrameRate() > 0 ? Application::targetFrameRate() : DefaultFrameRate;
    // Measured from the frame's start, so the work done counts: at 60 a frame has about 16.7 ms,
    // and after 5 ms of work about 11.7 ms are slept. A late frame gives a negative rest and no
    // sleep.
    const double remaining = lastFrameStart + 1.0 / rate - NowSeconds();
    if (remaining > 0.0)
        std::this_thread::sleep_for(std::chrono::duration<double>(remaining));
}

Result<std::string> WindowRun::WriteScreenshot(const std::string& path) const {
    Result<std::string> written =
        WritePng(path, window->DrawableWidth(), window->DrawableHeight(), window->ReadPixels());
    if (written)
        Log::Info("Screenshot " + path + " (" + std::to_string(window->DrawableWidth()) + "x" +
                  std::to_string(window->DrawableHeight()) + ")");
    return written;
}

// Call it after the last Frame and before the window goes. Without a screenshot path there is
// nothing to write and the result is 0.
int WindowRun::Finish() const {
    if (options.screenshotPath.empty())
        return 0;
    Result<std::string> written = WriteScreenshot(options.screenshotPath);
    if (!written) {
        Log::Error("Screenshot failed: " + written.Error());
        return ScreenshotFailedExitCode;
    }
    return 0;
}

} // namespace quill
