// PowerUpFlagAnimation: a power-up page animation: half a second after its page is selected,
// `FlagIcon` rises from 80 units below its place to its place over a second, then a burst and a
// sound. When another page is selected the flag goes back where it was when the page became
// active (`StartPos`), ready to rise again.
#pragma once

#include "engine/math/Math.h"
#include "game/screens/PageAnimation.h"

namespace quill {

class Image;

class PowerUpFlagAnimation : public PageAnimation {
public:
    // Set in the scene.
    Image* FlagIcon = nullptr;
    /// The flag's anchored position when the component became active.
    Vector2 StartPos{0.0f, 0.0f};

    /// How far below its place the flag starts rising, and the rise's seconds.
    static constexpr float RiseFrom = -80.0f;
    static constexpr float Duration = 1.0f;

protected:
    void OnEnable() override;
    /// Back to StartPos, so a page closed mid-rise captures the same start when it opens again.
    void OnDisable() override;
    void OnPageSelected() override;
    void OnOtherPageSelected() override;

private:
    Sequence AnimateFlag();
    void PlaceFlag(Vector2 position);

    SequenceHandle running = 0;
};

} // namespace quill
