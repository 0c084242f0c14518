// TutorialDismisser: the bot's way past the tutorials. A fresh profile sees the tutorial panels,
// and most of them pause the game; a player taps their button to go on, and so does the bot: when
// a tutorial panel has fully come in, its finger taps the panel's button through the input layer
// (a press in one frame, the release in the next). Panels that explain more are followed into
// their explanation, as a curious player would.
#pragma once

namespace quill {

class Scene;
class ScriptedInput;

class TutorialDismisser {
public:
    /// One frame's look at the screen; true while it has the finger (a tutorial panel shows or
    /// its tap is under way), when nothing else may use it this frame.
    bool Step(Scene& scene, ScriptedInput& finger);

private:
    bool tapping = false;
};

} // namespace quill
