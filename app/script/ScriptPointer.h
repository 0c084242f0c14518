// ScriptPointer: the script runner's pointer, laid over the pointer source the run already has
// (the window's mouse and fingers, or the bot's finger), so that a script's taps reach the game
// whoever else plays. While the script holds its finger, only that finger is reported; the other
// source's fingers (also those that go down in the frame the script's finger lifts) are hidden
// from then until they have all lifted, so that the pointer always goes up between the two and a
// finger held across a script's tap never comes back as a fresh press. Back-key presses pass
// through.
#pragma once

#include "engine/input/Input.h"

#include <vector>

namespace quill {

class ScriptPointer : public InputSource {
public:
    /// Far from the ids SDL and the bot use, so touch phases never mix the script's finger up.
    static constexpr int32_t FingerId = 1 << 24;

    /// The source laid under the script's finger (not owned; null: none).
    void SetUnderlying(InputSource* source) { underlying = source; }
    InputSource* Underlying() const { return underlying; }

    /// Hides the other source's fingers until they have all lifted (the next frame sees none).
    void MuteOthers() { muted = true; }
    /// The last frame reported fingers of the other source: a press of the script's now would
    /// not be a press, as the pointer is already held.
    bool ReportedOthers() const { return reportedOthers; }

    void Press(const Vector2& position);
    void MoveTo(const Vector2& position) { this->position = position; }
    void Release() { pressed = false; }
    bool IsPressed() const { return pressed; }

    void ReadFingers(std::vector<Finger>& down) override;
    int TakeBackPresses() override { return underlying ? underlying->TakeBackPresses() : 0; }

private:
    InputSource* underlying = nullptr;
    std::vector<Finger> others;
    Vector2 position{0.0f, 0.0f};
    bool pressed = false;
    bool muted = false;
    bool reportedOthers = false;
    bool reportedScript = false;
};

} // namespace quill
