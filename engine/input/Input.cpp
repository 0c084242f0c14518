#include "engine/input/Input.h"

#include "engine/core/ProcessState.h"

#include <utility>

namespace quill {

namespace {

const InputSource::Finger* FindFinger(const std::vector<InputSource::Finger>& fingers, int32_t fingerId) {
    for (const InputSource::Finger& finger : fingers)
        if (finger.fingerId == fingerId)
            return &finger;
    return nullptr;
}

} // namespace

Input::State Input::state;

// InputSystem clears the latch when it is made and when it goes, so no scene sees another's.
[[maybe_unused]] const bool inputKeptBySystem = ProcessState::KeptByOwner("input latch", [] {
    return !Input::GetPointer() && !Input::GetPointerDown() && !Input::GetPointerUp() && Input::touchCount() == 0 &&
           Input::pointerPosition() == Vector2(0, 0);
});

const char* ToString(TouchPhase phase) {
    switch (phase) {
    case TouchPhase::Began: return "Began";
    case TouchPhase::Moved: return "Moved";
    case TouchPhase::Stationary: return "Stationary";
    case TouchPhase::Ended: return "Ended";
    case TouchPhase::Canceled: return "Canceled";
    }
    return "Unknown";
}

// ScriptedInput ----------------------------------------------------------------------------------

void ScriptedInput::Press(const Vector2& newPosition) {
    position = newPosition;
    pressed = true;
}

void ScriptedInput::MoveTo(const Vector2& newPosition) { position = newPosition; }

void ScriptedInput::Release() { pressed = false; }

void ScriptedInput::ReadFingers(std::vector<Finger>& down) {
    down.clear();
    if (pressed)
        down.push_back({0, position});
}

// InputSystem ------------------------------------------------------------------------------------

InputSystem::InputSystem(InputSource* source) : source(source) { ResetState(); }

InputSystem::~InputSystem() { ResetState(); }

void InputSystem::ResetState() {
    Input::State& state = Input::state;
    state.position = Vector2(0, 0);
    state.held = false;
    state.down = false;
    state.up = false;
    state.backDown = false;
    state.touches.clear();
}

void InputSystem::OnInput(Scene&) {
    fingers.clear();
    if (source)
        source->ReadFingers(fingers);

    // The primary pointer is the earliest finger still down (sources list fingers in the order
    // they went down). When it lifts while another finger stays down, that finger takes over
    // without an up or a down: the pointer stays held throughout.
    Input::State& state = Input::state;
    bool wasHeld = state.held;
    state.held = !fingers.empty();
    state.down = state.held && !wasHeld;
    state.up = wasHeld && !state.held;
    if (state.held)
        state.position = fingers.front().position;

    LatchTouches();
    // Swapping keeps both vectors' capacity, so steady frames allocate nothing.
    std::swap(previous, fingers);

    // The pointer is latched first, so back handlers see this frame's pointer.
    const int backPresses = source ? source->TakeBackPresses() : 0;
    state.backDown = backPresses > 0;
    for (int i = 0; i < backPresses; ++i)
        Input::onBack.Raise();
}

void InputSystem::LatchTouches() {
    // Fingers down now in their order, then those lifted since last frame (once, as Ended).
    std::vector<Touch>& touches = Input::state.touches;
    touches.clear();
    for (const InputSource::Finger& finger : fingers) {
        TouchPhase phase = TouchPhase::Began;
        if (const InputSource::Finger* before = FindFinger(previous, finger.fingerId))
            phase = before->position == finger.position ? TouchPhase::Stationary : TouchPhase::Moved;
        touches.push_back({finger.fingerId, finger.position, phase});
    }
    for (const InputSource::Finger& finger : previous)
        if (!FindFinger(fingers, finger.fingerId))
            touches.push_back({finger.fingerId, finger.position, TouchPhase::Ended});
}

} // namespace quill
