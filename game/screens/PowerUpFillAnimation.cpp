/*
 * Runs one sequence per image when the page is selected, each raising its own fill until the end
 * value is reached. Each then calls the effects itself, so two images call them twice.
 */
#include "game/screens/PowerUpFillAnimation.h"

#include "engine/core/Time.h"
#include "engine/math/Math.h"
#include "engine/ui/Image.h"

namespace quill {

void PowerUpFillAnimation::OnPageSelected() {
    // A second selection starts over rather than racing the first.
    StopSequence(fillRunning);
    StopSequence(newFillRunning);
    if (Fill)
        fillRunning = StartSequence(AnimateFill(Fill, 0.0f, FillEnd));
    if (NewFill)
        newFillRunning = StartSequence(AnimateFill(NewFill, 0.0f, NewFillEnd));
}

Sequence PowerUpFillAnimation::AnimateFill(Image* image, float start, float end) {
    image->fillAmount = start;
    float ratio = 0.0f;
    co_await Wait(StartDelay);
    while (image->fillAmount < end) {
        ratio += Time::deltaTime() * Speed;
        // At ratio 0.5, Fill stands at 0.2875 and NewFill at 0.415.
        image->fillAmount = Math::Lerp(start, end, ratio);
        co_await Wait(StepSeconds);
    }
    PlayEffects();
}

} // namespace quill
