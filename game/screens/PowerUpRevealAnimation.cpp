/*
 * Splits the reveal between a sequence, which hides both graphics and waits, and Update, which
 * fades them in. The canAnimate flag hands over from one to the other and is cleared when the
 * effects play.
 */
#include "game/screens/PowerUpRevealAnimation.h"

#include "engine/core/Time.h"
#include "engine/math/Math.h"
#include "engine/ui/Graphic.h"

namespace quill {

namespace {

void SetAlpha(Graphic* graphic, float alpha) {
    if (graphic)
        graphic->tint.a = alpha;
}

/// Fades `graphic` toward full opacity by `step`; true once it is fully opaque (or absent).
bool FadeIn(Graphic* graphic, float step) {
    if (!graphic)
        return true;
    graphic->tint.a = Math::MoveTowards(graphic->tint.a, 1.0f, step);
    return graphic->tint.a >= 1.0f;
}

} // namespace

void PowerUpRevealAnimation::OnPageSelected() {
    StopSequence(running);
    // Cleared on reselection during a fade, or Update would go on raising the alphas through the
    // new wait.
    canAnimate = false;
    running = StartSequence(ExecuteReveal());
}

Sequence PowerUpRevealAnimation::ExecuteReveal() {
    SetAlpha(Background, 0.0f);
    SetAlpha(AddIcon, 0.0f);
    co_await Wait(StartDelay);
    canAnimate = true;
}

void PowerUpRevealAnimation::Update() {
    if (!canAnimate)
        return;
    const float step = Time::deltaTime() / FadeSeconds;
    // Both results are stored before they are combined; joining the calls with && would hold the
    // icon back until the background was opaque.
    const bool background = FadeIn(Background, step);
    const bool icon = FadeIn(AddIcon, step);
    if (background && icon) {
        canAnimate = false;
        PlayEffects();
    }
}

} // namespace quill
