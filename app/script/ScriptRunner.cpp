/*
 * Plays a script against a live scene, a step after each frame. AfterFrame first lets the line
 * under way go on through Continue, then starts further lines with Begin until one answers Wait.
 * Taps and drags act through a pointer that the constructor lays over the scene's input source and
 * the destructor takes off again, while an event sink notes the raises that wait-event lines look
 * for. Each ending goes through Finish, which sets `done`; a failed step may therefore still
 * return Next, as no further line is begun.
 */
#include "app/script/ScriptRunner.h"

#include "app/script/ScriptElements.h"
#include "engine/core/ActionRegistry.h"
#include "engine/core/EventTrace.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>

namespace quill {

namespace {

// The topmost object at a button's centre may be the button's own label or a parent that contains
// it, so both directions count as a hit. A sibling lying over it does not.
bool IsRelated(const GameObject& a, const GameObject& b) { return &a == &b || a.IsChildOf(b) || b.IsChildOf(a); }

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

} // namespace

std::string ScriptRunner::CheckRunnable(const Script& script, bool canTakeScreenshots) {
    for (const ScriptLine& line : script.lines)
        if (line.command == ScriptCommand::Screenshot && !canTakeScreenshots)
            return ScriptPlace(script, line) +
                   "screenshot needs a picture to take: run in a window or with --screenshot, not --headless";
    return {};
}

// The parameter has a name of its own so that `script` in the body means the member, which the
// move has filled.
ScriptRunner::ScriptRunner(Script playedScript, Scene& scene, ScreenshotWriter screenshotWriter)
    : script(std::move(playedScript)), scene(scene), screenshot(std::move(screenshotWriter)) {
    if (InputSystem* input = scene.GetSystem<InputSystem>()) {
        // The current source has to be read before the pointer replaces it, or the pointer would
        // end up underlying itself.
        pointer.SetUnderlying(input->Source());
        input->SetSource(&pointer);
    }
    // Each name is kept once, and `raised` runs parallel to `awaited` by index. Flags are never
    // cleared, so an event raised before its wait-event line is reached still counts, and a second
    // wait for the same name passes at once.
    for (const ScriptLine& line : script.lines)
        if (line.command == ScriptCommand::WaitEvent &&
            std::find(awaited.begin(), awaited.end(), line.name) == awaited.end())
            awaited.push_back(line.name);
    raised.assign(awaited.size(), 0);
    // Tracing formats every raise's arguments, so the sink is there only when a line needs it.
    if (!awaited.empty())
        traceSink = EventTrace::AddSink([this](std::string_view eventName, std::string_view) {
            for (size_t i = 0; i < awaited.size(); ++i)
                if (awaited[i] == eventName)
                    raised[i] = 1;
        });
}

ScriptRunner::~ScriptRunner() {
    // The sink captures `this`, so it must be gone before the runner is. Zero means that none was
    // added.
    if (traceSink != 0)
        EventTrace::RemoveSink(traceSink);
    // The source is put back only while the runner's pointer is still in place; a source set by
    // someone else since then is left alone.
    if (InputSystem* input = scene.GetSystem<InputSystem>(); input && input->Source() == &pointer)
        input->SetSource(pointer.Underlying());
}

void ScriptRunner::AfterFrame() {
    if (done)
        return;
    // `next` already points past the line under way, hence the minus one. When that line is
    // through, the loop below starts the following one in the same call, without losing a frame.
    if (active && Continue(script.lines[next - 1]) == Progress::Wait)
        return;
    active = false;
    while (!done && next < script.lines.size()) {
        if (Begin(script.lines[next++]) == Progress::Wait) {
            active = !done;
            return;
        }
    }
    // Reached when each line has begun and none is waiting; a script without lines finishes here
    // after the first frame.
    if (!done)
        Finish(FinishedExitCode);
}

void ScriptRunner::RunEnded() {
    if (done)
        return;
    if (next == 0 && script.lines.empty()) {
        Finish(FinishedExitCode);
        return;
    }
    // Blames the line under way or, between lines, the one that would have begun next. The test
    // against the size keeps the index inside the list when no next line exists.
    const ScriptLine& line = script.lines[active || next == script.lines.size() ? next - 1 : next];
    Fail(ExpectationFailedExitCode, line, "the run ended before the script did");
}

ScriptRunner::Progress ScriptRunner::Begin(const ScriptLine& line) {
    switch (line.command) {
    case ScriptCommand::Tap:
    case ScriptCommand::Drag: gestureStep = 0; return Gesture(line);
    case ScriptCommand::Call: return Call(line);
    // With "wait 2" begun after frame 10, Continue counts down to 1 after frame 11 and to 0 after
    // frame 12, when the next line begins.
    case ScriptCommand::Wait: framesLeft = line.frames; return Progress::Wait;
    case ScriptCommand::WaitEvent: waited = 0; return Raised(line.name) ? Progress::Next : Progress::Wait;
    case ScriptCommand::ExpectVisible:
    case ScriptCommand::ExpectHidden:
    case ScriptCommand::ExpectText: return Expect(line);
    case ScriptCommand::Screenshot: return Screenshot(line);
    case ScriptCommand::Quit: Finish(FinishedExitCode); return Progress::Next;
    }
    return Progress::Next;
}

ScriptRunner::Progress ScriptRunner::Continue(const ScriptLine& line) {
    switch (line.command) {
    case ScriptCommand::Wait: return --framesLeft > 0 ? Progress::Wait : Progress::Next;
    case ScriptCommand::WaitEvent:
        // Tested before the cap, so an event raised in the last allowed frame still passes.
        if (Raised(line.name))
            return Progress::Next;
        if (++waited >= WaitEventFrameCap)
            Fail(ExpectationFailedExitCode, line,
                 line.name + " was not raised within " + std::to_string(WaitEventFrameCap) + " frames");
        // Also returned after the failure above: AfterFrame then leaves at once, and `done` stops
        // later calls.
        return Progress::Wait;
    case ScriptCommand::Tap:
    case ScriptCommand::Drag: return Gesture(line);
    default: return Progress::Next;
    }
}

// Step 0 presses (after a frame that lifts another source's fingers, when one was held), steps 1
// to `moves` move a drag, the next releases, and the one after that lets the script go on: the
// click lands in the release's frame, before the next line runs.
ScriptRunner::Progress ScriptRunner::Gesture(const ScriptLine& line) {
    // A tap has no moves, so it presses at step 0, releases at step 1 and is through at step 2. A
    // drag with its 6 moves releases at step 7 and is through at step 8.
    const int moves = line.command == ScriptCommand::Drag ? DragSteps : 0;
    const int step = gestureStep;
    if (step == 0) {
        if (pointer.ReportedOthers()) {
            pointer.MuteOthers();
            // The step is not advanced, so the press is tried again after the next frame, when the
            // other fingers are muted.
            return Progress::Wait;
        }
        float pixelsPerUnit = 1.0f;
        const std::optional<Vector2> point = PressPoint(line, pixelsPerUnit);
        if (!point)
            return Progress::Next;
        pressStart = *point;
        // Offsets are written in canvas units but the pointer moves in pixels: at a scale factor
        // of 2, a DX of 10 becomes 20 pixels.
        dragPixels = line.delta * pixelsPerUnit;
        pointer.Press(pressStart);
    } else if (step <= moves) {
        // Each position is worked out from the start and not from the previous one, so the last
        // move lands on the full offset: 60 pixels over 6 moves go 10, 20 and so on up to 60.
        // `moves` cannot be zero here, since `step` is at least 1.
        pointer.MoveTo(pressStart + dragPixels * (static_cast<float>(step) / static_cast<float>(moves)));
    } else if (step == moves + 1) {
        pointer.Release();
    } else {
        return Progress::Next;
    }
    ++gestureStep;
    return Progress::Wait;
}

std::optional<Vector2> ScriptRunner::PressPoint(const ScriptLine& line, float& pixelsPerUnit) {
    UiSystem* ui = scene.GetSystem<UiSystem>();
    if (!ui) {
        Fail(ScriptErrorExitCode, line, "the scene has no interface to press");
        return std::nullopt;
    }
    GameObject* object = Find(line);
    if (!object)
        return std::nullopt;
    RectTransform* rect = object->GetComponent<RectTransform>();
    if (!rect) {
        Fail(ScriptErrorExitCode, line, line.name + " is not an interface element");
        return std::nullopt;
    }
    if (!IsShown(*object)) {
        Fail(ExpectationFailedExitCode, line, "cannot press " + line.name + ", it is hidden");
        return std::nullopt;
    }
    // A call line played just before in the same AfterFrame may have changed the interface, so the
    // layout is brought up to date before positions are read.
    ui->Layout();
    const Vector2 centre = rect->ScreenRect().Center();
    // A press that would land on something else would make the script pass or fail for the
    // wrong reason.
    const GameObject* hit = ui->ObjectAt(centre);
    if (!hit || !IsRelated(*hit, *object)) {
        Fail(ExpectationFailedExitCode, line,
             "cannot press " + line.name + ", " +
                 (hit ? hit->name + " covers its centre" : "it does not catch the pointer"));
        return std::nullopt;
    }
    const Canvas* canvas = rect->GetCanvas();
    pixelsPerUnit = canvas ? canvas->ScaleFactor() : 1.0f;
    return centre;
}

ScriptRunner::Progress ScriptRunner::Call(const ScriptLine& line) {
    // Looked up first so that a misspelt action ends the script with the script error code and the
    // line's place.
    if (!ActionRegistry::Find(line.name)) {
        Fail(ScriptErrorExitCode, line, "no action named " + line.name);
        return Progress::Next;
    }
    ActionRegistry::Run(line.name, line.argument);
    return Progress::Next;
}

ScriptRunner::Progress ScriptRunner::Expect(const ScriptLine& line) {
    // A name that is not in the scene fails even for expect-hidden, so a typo cannot pass as a
    // hidden element.
    GameObject* object = Find(line);
    if (!object)
        return Progress::Next;
    const bool shown = IsShown(*object);
    if (line.command == ScriptCommand::ExpectVisible && !shown)
        Fail(ExpectationFailedExitCode, line, "expected " + line.name + " visible, it is hidden");
    else if (line.command == ScriptCommand::ExpectHidden && shown)
        Fail(ExpectationFailedExitCode, line, "expected " + line.name + " hidden, it is visible");
    if (line.command != ScriptCommand::ExpectText)
        return Progress::Next;
    const std::string expected = "expected " + line.name + " to show " + Quoted(line.text);
    const Text* text = ShownText(*object);
    if (!text && !shown) // a hidden element's labels are inactive too: say it is hidden
        text = object->GetComponentInChildren<Text>(true);
    // The order decides the message and the code: no text at all is a script error (2), while a
    // hidden element or a different text is a failed expectation (1). Texts must match exactly.
    if (!text)
        Fail(ScriptErrorExitCode, line, line.name + " has no text to show");
    else if (!shown)
        Fail(ExpectationFailedExitCode, line, expected + ", it is hidden");
    else if (text->GetText() != line.text)
        Fail(ExpectationFailedExitCode, line, expected + ", it shows " + Quoted(text->GetText()));
    return Progress::Next;
}

ScriptRunner::Progress ScriptRunner::Screenshot(const ScriptLine& line) {
    if (!screenshot) {
        Fail(ScriptErrorExitCode, line, "this run cannot take screenshots");
        return Progress::Next;
    }
    // The path returned on success is not needed; only a failure ends the script.
    if (Result<std::string> written = screenshot(line.name); !written)
        Fail(ScriptErrorExitCode, line, "screenshot failed: " + written.Error());
    return Progress::Next;
}

bool ScriptRunner::Raised(const std::string& eventName) const {
    // The constructor has listed each wait-event name, so for the script's own lines the search
    // finds an entry.
    for (size_t i = 0; i < awaited.size(); ++i)
        if (awaited[i] == eventName)
            return raised[i] != 0;
    return false;
}

GameObject* ScriptRunner::Find(const ScriptLine& line) {
    GameObject* object = scene.FindObject(line.name);
    if (!object)
        Fail(ScriptErrorExitCode, line, "no object named " + line.name + " in the scene");
    return object;
}

// Does not throw or leave the calling method, so callers must return by themselves and start
// nothing more for the line.
void ScriptRunner::Fail(int code, const ScriptLine& line, const std::string& message) {
    Log::Error(ScriptPlace(script, line) + message);
    Finish(code);
}

void ScriptRunner::Finish(int code) {
    done = true;
    exitCode = code;
    active = false;
    // Lifts a finger that a gesture cut short may still hold down, so the press does not last
    // through frames that run before the loop stops.
    pointer.Release();
    Application::Quit();
}

} // namespace quill
