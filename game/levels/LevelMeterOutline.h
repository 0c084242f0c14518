// Levels and rules: outlines painted into interface sprites. The interface draws rectangles and
// sprites only (no rotated pieces, no 3D geometry), so the boss meter's preview outline and the
// banner's chevrons are painted once, on the CPU, into a small texture.
#pragma once

#include "engine/math/Math.h"
#include "engine/ui/Sprite.h"

#include <vector>

namespace quill::LevelMeterOutline {

struct PaintStyle {
    /// The square texture's side in texels.
    int32_t size = 128;
    /// The line's thickness in texels (edges are smoothed over one texel more).
    float lineWidth = 6.0f;
    /// Texels kept free around the outline.
    float margin = 8.0f;
};

/// `points` (x and y; z is ignored) scaled uniformly to fit the square less its margins, centred,
/// joined in order by a smooth line of `color` on a transparent texture. Fewer than two points, or
/// points that all coincide, give a texture with at most a dot.
SpriteTexturePtr PaintPolyline(const std::vector<Vector3>& points, const Color& color, const PaintStyle& style = {});

/// The brightest channel of `color` brought to 1 (hue kept), alpha 1: glow colours above 1 made
/// displayable.
Color DisplayColor(const Color& color);

} // namespace quill::LevelMeterOutline
