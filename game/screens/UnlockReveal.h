// UnlockReveal: a page animation that shows something locked, then, half a second after its page
// is selected, swaps it for its unlocked look with a burst and a sound.
#pragma once

#include "game/screens/PageAnimation.h"

namespace quill {

class GameObject;

class UnlockReveal : public PageAnimation {
public:
    // Set in the scene.
    GameObject* Locked = nullptr;
    GameObject* Unlocked = nullptr;

protected:
    void OnPageSelected() override;

private:
    Sequence ExecuteReveal();

    SequenceHandle running = 0;
};

} // namespace quill
