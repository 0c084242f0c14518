/*
 * Moves the flag with a single sequence whose handle is kept, so that a new selection restarts the
 * rise and another page's selection cancels it. The position captured on enabling is what
 * cancelling and disabling restore.
 */
#include "game/screens/PowerUpFlagAnimation.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace quill {

namespace {

RectTransform* RectOf(Image* image) { return image ? image->GetGameObject().GetComponent<RectTransform>() : nullptr; }

} // namespace

void PowerUpFlagAnimation::OnEnable() {
    PageAnimation::OnEnable();
    if (RectTransform* rect = RectOf(FlagIcon))
        StartPos = rect->AnchoredPosition();
}

void PowerUpFlagAnimation::OnDisable() { PlaceFlag(StartPos); }

void PowerUpFlagAnimation::PlaceFlag(Vector2 position) {
    if (RectTransform* rect = RectOf(FlagIcon))
        rect->SetAnchoredPosition(position);
}

void PowerUpFlagAnimation::OnPageSelected() {
    StopSequence(running);
    running = StartSequence(AnimateFlag());
}

void PowerUpFlagAnimation::OnOtherPageSelected() {
    // Stopped before the flag is put back, or a rise still under way would move it again on its
    // next step.
    StopSequence(running);
    running = 0;
    PlaceFlag(StartPos);
}

Sequence PowerUpFlagAnimation::AnimateFlag() {
    co_await Wait(StartDelay);
    float time = 0.0f;
    float ratio = 0.0f;
    while (ratio < Duration) {
        time += Time::deltaTime() * Duration;
        ratio = time / Duration;
        // Ratio 0.25 puts the flag at y -60, and 0.5 at -40.
        PlaceFlag({0.0f, Math::Lerp(RiseFrom, 0.0f, ratio)});
        co_await NextFrame();
    }
    PlayEffects();
}

} // namespace quill
