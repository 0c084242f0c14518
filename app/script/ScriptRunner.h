// ScriptRunner: plays a parsed script (see ScriptParser.h) against a running scene. The run loop
// calls AfterFrame once after every frame's Tick (in a window, before the frame is shown): lines
// that take no time (call, expect-…, screenshot) run one after another, up to the next line that
// lasts frames (tap, drag, wait, wait-event). Taps and drags go through the input layer on a
// ScriptPointer laid over the scene's pointer source: a tap presses in one frame and releases in
// the next. The script ends at its last line or a quit, and then asks the run loop to stop
// (Application::Quit); so does the first failure, logged as one "script FILE:LINE: …" line.
#pragma once

#include "app/script/ScriptParser.h"
#include "app/script/ScriptPointer.h"
#include "engine/core/Result.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace quill {

class GameObject;
class Scene;

class ScriptRunner {
public:
    /// Writes the frame just drawn to a PNG at the path; returns the path or why it failed.
    using ScreenshotWriter = std::function<Result<std::string>(const std::string& path)>;

    static constexpr int FinishedExitCode = 0;
    /// An expectation failed (or a tap could not reach its element, or a wait-event timed out).
    static constexpr int ExpectationFailedExitCode = 1;
    /// The script cannot run: a syntax error, or a name of no object or action.
    static constexpr int ScriptErrorExitCode = 2;
    /// Frames a wait-event waits before it fails: a minute of 60 fps frames.
    static constexpr int64_t WaitEventFrameCap = 60 * 60;
    /// Frames a drag moves over, between its press and its release.
    static constexpr int DragSteps = 6;

    /// The message for the first line this run cannot play (a screenshot when there is no way to
    /// take one); empty when every line can run.
    static std::string CheckRunnable(const Script& script, bool canTakeScreenshots);

    /// Lays the script's pointer over the scene's input source and starts listening for the
    /// events the script waits for. `scene` (with its InputSystem, if any) must outlive the runner.
    ScriptRunner(Script script, Scene& scene, ScreenshotWriter screenshot = {});
    /// Gives the input system its own source back and stops listening.
    ~ScriptRunner();
    ScriptRunner(const ScriptRunner&) = delete;
    ScriptRunner& operator=(const ScriptRunner&) = delete;

    /// Plays the lines due after the frame just ticked. Call once after every Tick.
    void AfterFrame();
    /// The run ended by other means (a frame limit, a closed window, the game's own quit): a
    /// script that is not done fails with exit code 1.
    void RunEnded();

    bool IsDone() const { return done; }
    /// 0 after the last line or a quit, 1 or 2 after a failure (see above); 0 while not done.
    int ExitCode() const { return exitCode; }

private:
    enum class Progress { Next, Wait };

    Progress Begin(const ScriptLine& line);
    Progress Continue(const ScriptLine& line);
    Progress Gesture(const ScriptLine& line);
    Progress Expect(const ScriptLine& line);
    Progress Call(const ScriptLine& line);
    Progress Screenshot(const ScriptLine& line);
    bool Raised(const std::string& eventName) const;
    /// The object `line` names, or null after failing with exit code 2.
    GameObject* Find(const ScriptLine& line);
    /// The screen point a tap or drag of `line` presses at, and pixels per canvas unit; nullopt
    /// after a failure.
    std::optional<Vector2> PressPoint(const ScriptLine& line, float& pixelsPerUnit);
    void Fail(int code, const ScriptLine& line, const std::string& message);
    void Finish(int code);

    Script script;
    Scene& scene;
    ScreenshotWriter screenshot;
    ScriptPointer pointer;
    // Events the script waits for, and whether each was raised since the script started.
    std::vector<std::string> awaited;
    std::vector<char> raised;
    int traceSink = 0;

    size_t next = 0;        // the next line to begin
    bool active = false;    // lines[next - 1] lasts frames and is under way
    int64_t framesLeft = 0; // wait
    int64_t waited = 0;     // wait-event
    int gestureStep = 0;    // tap, drag
    Vector2 pressStart{0.0f, 0.0f};
    Vector2 dragPixels{0.0f, 0.0f};
    bool done = false;
    int exitCode = FinishedExitCode;
};

} // namespace quill
