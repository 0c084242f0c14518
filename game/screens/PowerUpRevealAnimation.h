// PowerUpRevealAnimation: a power-up page animation: when its page is selected `Background` and
// `AddIcon` vanish at once, and half a second later fade in together over a second, ending in a
// burst and a sound. The fade is the graphics' tint alpha, so their own colours (a glow's
// translucency) stay as the scene made them.
#pragma once

#include "game/screens/PageAnimation.h"

namespace quill {

class Graphic;

class PowerUpRevealAnimation : public PageAnimation {
public:
    // Set in the scene.
    Graphic* Background = nullptr;
    Graphic* AddIcon = nullptr;
    /// The fade-in runs.
    bool canAnimate = false;

    static constexpr float FadeSeconds = 1.0f;

protected:
    void OnPageSelected() override;
    void Update() override;

private:
    Sequence ExecuteReveal();

    SequenceHandle running = 0;
};

} // namespace quill
