// PowerUpFillAnimation: a power-up page animation: half a second after its page is selected,
// `Fill` fills from empty to FillEnd and, at the same time, `NewFill` (when there is one) to
// NewFillEnd, each at its own pace over a second and ending in a burst and a sound.
#pragma once

#include "game/screens/PageAnimation.h"

namespace quill {

class Image;

class PowerUpFillAnimation : public PageAnimation {
public:
    // Set in the scene.
    Image* Fill = nullptr;
    /// Optional.
    Image* NewFill = nullptr;

    static constexpr float FillEnd = 0.575f;
    static constexpr float NewFillEnd = 0.83f;
    /// Ratio per second of the fills.
    static constexpr float Speed = 1.0f;
    /// Seconds between two steps of a fill.
    static constexpr float StepSeconds = 0.01f;

protected:
    void OnPageSelected() override;

private:
    Sequence AnimateFill(Image* image, float start, float end);

    SequenceHandle fillRunning = 0;
    SequenceHandle newFillRunning = 0;
};

} // namespace quill
