// Image: a rectangle drawn in a colour, optionally with a sprite (stretched or nine-sliced), and
// optionally filled only in part (horizontal, vertical or radial fills for meters). Without a
// sprite it is a shape drawn by the shader, so panels and buttons need no textures: rounded
// corners, a border, a soft outer glow and a vertical gradient. Glow applies to shapes only.
#pragma once

#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

#include <cstdint>

namespace quill {

struct UiQuadStyle;

class Image : public Graphic {
public:
    enum class TypeEnum : int32_t {
        /// The sprite stretched over the rect.
        Simple = 0,
        /// The sprite's borders keep their size; the middle stretches.
        Sliced = 1,
    };
    enum class FillMethodEnum : int32_t { None = 0, Horizontal = 1, Vertical = 2, Radial = 3 };
    /// Where a fill starts: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top; Radial 0 top,
    /// 1 right, 2 bottom, 3 left.
    using FillOrigin = int32_t;

    /// No texture: the image is a shape.
    Sprite sprite;
    TypeEnum type = TypeEnum::Simple;
    /// Canvas units per sprite texel for sliced borders.
    float borderScale = 1.0f;

    FillMethodEnum fillMethod = FillMethodEnum::None;
    /// The filled fraction, 0..1.
    float fillAmount = 1.0f;
    FillOrigin fillOrigin = 0;
    /// Radial fills sweep clockwise (seen on screen) when set.
    bool fillClockwise = true;

    /// Shape looks, in canvas units.
    float cornerRadius = 0.0f;
    float borderWidth = 0.0f;
    Color borderColor = Color::Clear();
    float glowSize = 0.0f;
    /// Strongest at the shape's edge, fading out over glowSize.
    Color glowColor = Color::Clear();
    /// With a gradient the colour runs from `color` at the top to `gradientBottomColor` below.
    bool gradient = false;
    Color gradientBottomColor = Color::White();

    void Emit(UiDrawList& list, const UiDrawContext& context, RectTransform& rect) override;

private:
    UiQuadStyle MakeStyle(const UiRect& shapePixels, const UiDrawContext& context) const;
    /// The part of `pixels` that a horizontal or vertical fill keeps; `pixels` for other fills.
    UiRect FillRect(const UiRect& pixels, const UiRect& bounds) const;
    void EmitSprite(UiDrawList& list, const UiQuadStyle& style, const UiRect& pixels, float unitScale) const;
};

} // namespace quill
