// CurrentLevelGlow: the living mark of the level being played on its level-select tile: a halo
// whose glow breathes and a few bright sparks running round the tile's rim. It moves only while
// its object shows (one tile at a time).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"

#include <vector>

namespace quill {

class Image;
class RectTransform;

class CurrentLevelGlow : public Component {
public:
    // Set in the template.
    Ref<Image> Halo;
    /// Spread evenly round the rim, in order.
    std::vector<Ref<RectTransform>> Sparks;
    /// Seconds of one breath of the halo, and of one lap of a spark.
    float BreathSeconds = 1.6f;
    float LapSeconds = 4.0f;
    /// The halo's glow alpha at the low and the high of a breath.
    float LowGlowAlpha = 0.35f;
    float HighGlowAlpha = 0.9f;

    /// The point `fraction` (0..1) of the way round the rim of a `size` rect, clockwise from the
    /// top-left corner, relative to the rect's centre.
    static Vector2 PointOnRim(const Vector2& size, float fraction);

protected:
    void OnEnable() override;
    void Update() override;

private:
    void Animate();

    float elapsed = 0.0f;
};

} // namespace quill
