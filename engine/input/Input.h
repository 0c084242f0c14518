// Input: the primary pointer (the mouse's left button or the first finger), the touches of
// the current frame and the back key (Escape, or the phone's back button). A platform source (SDL), a test script or
// the bot feeds raw pointer state into an InputSource (a replay's recorder stands between, and its player stands in:
// InputRecorder.h, InputPlayer.h); InputSystem latches it once per frame (the input phase of
// Scene::Tick), so every component sees the same state for the whole frame. Positions are screen pixels with (0, 0) at
// the bottom left.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/SceneSystem.h"
#include "engine/math/Math.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace quill {

enum class TouchPhase : int32_t { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };
const char* ToString(TouchPhase phase);

struct Touch {
    int32_t fingerId = 0;
    Vector2 position{0, 0};
    TouchPhase phase = TouchPhase::Began;
};

/// Where raw pointer state comes from. Implementations keep the latest state; InputSystem asks
/// for it once per frame.
class InputSource {
public:
    virtual ~InputSource() = default;
    struct Finger {
        int32_t fingerId;
        Vector2 position;
    };
    /// Replaces `down` with the fingers down now, in the order they went down (the first is the
    /// primary pointer). Keeps the vector's capacity.
    virtual void ReadFingers(std::vector<Finger>& down) = 0;
    /// The presses of the back key since the last call (and forgets them); none by default.
    virtual int TakeBackPresses() { return 0; }
};

/// A source driven by code: tests and the bot press, move and release the primary pointer. It
/// reports finger 0 while pressed; InputSystem samples it once per frame, so a press and a
/// release between two frames are never seen.
class ScriptedInput : public InputSource {
public:
    void Press(const Vector2& position);
    void MoveTo(const Vector2& position);
    void Release();
    /// One press of the back key, seen in the next frame.
    void PressBack() { ++backPresses; }
    bool IsPressed() const { return pressed; }
    const Vector2& Position() const { return position; }
    void ReadFingers(std::vector<Finger>& down) override;
    int TakeBackPresses() override { return std::exchange(backPresses, 0); }

private:
    Vector2 position{0, 0};
    bool pressed = false;
    int backPresses = 0;
};

/// The frame's pointer state, as every component reads it.
class Input {
public:
    /// Primary pointer position in pixels (the last known position when nothing is held).
    static Vector2 pointerPosition() { return state.position; }
    /// The primary pointer is held this frame.
    static bool GetPointer() { return state.held; }
    /// It went down this frame (not held last frame, held now).
    static bool GetPointerDown() { return state.down; }
    /// It went up this frame (held last frame, not now).
    static bool GetPointerUp() { return state.up; }
    /// Touches of this frame with their phases (released ones once, with Ended).
    static const std::vector<Touch>& touches() { return state.touches; }
    static int touchCount() { return static_cast<int>(state.touches.size()); }
    /// The back key was pressed since the last frame.
    static bool GetBackDown() { return state.backDown; }

    /// Raised once per press of the back key, in the input phase of the frame (main thread): the
    /// game closes its top panel or pauses.
    static inline Event<> onBack{"onBack"};

private:
    friend class InputSystem;
    struct State {
        Vector2 position{0, 0};
        bool held = false;
        bool down = false;
        bool up = false;
        bool backDown = false;
        std::vector<Touch> touches;
    };
    static State state; // defined out of line: the initializers above need the class complete
};

/// Latches the source's state at the start of each frame. Owned by the scene; the source is not
/// owned and must outlive the system (null: no input). The primary pointer is the earliest
/// finger still down; the pointer counts as held while any finger is down. The system is the
/// one owner of Input's process-wide state (see ProcessState): nothing else clears it.
class InputSystem : public SceneSystem {
public:
    /// Clears Input's state, so a new scene never sees an earlier scene's pointer.
    explicit InputSystem(InputSource* source = nullptr);
    /// Clears Input's state again.
    ~InputSystem() override;
    void SetSource(InputSource* newSource) { source = newSource; }
    InputSource* Source() const { return source; }
    void OnInput(Scene& scene) override;

private:
    static void ResetState();
    void LatchTouches();

    InputSource* source;
    std::vector<InputSource::Finger> fingers;
    std::vector<InputSource::Finger> previous;
};

} // namespace quill
