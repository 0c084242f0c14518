/*
 * Draws a rectangle either as a plain shape or as a textured sprite, stretched or cut into nine
 * slices. Emit converts the laid-out rect to pixels, builds one style for the whole image and
 * drops what would be invisible. Horizontal and vertical fills are made by cutting quads and their
 * texture coordinates together, while a radial fill leaves the quads whole and travels in the
 * style. Sizes given in canvas units are scaled to pixels before they are used.
 */
#include "engine/ui/Image.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDrawList.h"

#include <algorithm>

namespace quill {

namespace {

// Room beyond a shape's edge for its antialiased rim, in pixels.
constexpr float EdgeMargin = 1.5f;

/// `quad` cut to `keep`, with its texture coordinates cut to match; false when nothing is left.
bool Cut(UiRect& quad, UiRect& uv, const UiRect& keep) {
    const UiRect cut = quad.Intersect(keep);
    if (cut.size.x <= 0.0f || cut.size.y <= 0.0f)
        return false;
    // uv.min belongs to the top-left corner: u grows with x, v grows downwards.
    const Vector2 from = (cut.min - quad.min) / glm::max(quad.size, Vector2(1e-6f));
    const Vector2 to = (cut.Max() - quad.min) / glm::max(quad.size, Vector2(1e-6f));
    const float vBottom = uv.min.y + uv.size.y;
    // The v axis runs against y, so the upper edge of the cut sets the new minimum v. Keeping the
    // lower half of a quad with v from 0 to 1 has to.y = 0.5 and gives v from 0.5 to 1.
    uv = {{uv.min.x + from.x * uv.size.x, vBottom - to.y * uv.size.y},
          {(to.x - from.x) * uv.size.x, (to.y - from.y) * uv.size.y}};
    quad = cut;
    return true;
}

} // namespace

UiQuadStyle Image::MakeStyle(const UiRect& shapePixels, const UiDrawContext& context) const {
    const float unitScale = context.toScreen.UniformScale();
    UiQuadStyle style;
    // A sprite without a valid texture falls back to the plain shape.
    style.mode = sprite.texture && sprite.texture->IsValid() ? UiQuadMode::Sprite : UiQuadMode::Shape;
    style.shapeRect = shapePixels;
    style.cornerRadius = std::max(cornerRadius, 0.0f) * unitScale;
    style.borderWidth = std::max(borderWidth, 0.0f) * unitScale;
    style.glowSize = style.mode == UiQuadMode::Shape ? std::max(glowSize, 0.0f) * unitScale : 0.0f;
    style.color = DrawnColor(color, context.alpha);
    // Without a gradient both ends get the same colour, so the style needs no separate flag for
    // it.
    style.bottomColor = DrawnColor(gradient ? gradientBottomColor : color, context.alpha);
    style.borderColor = DrawnColor(borderColor, context.alpha);
    style.glowColor = DrawnColor(glowColor, context.alpha);
    style.radial = fillMethod == FillMethodEnum::Radial && fillAmount < 1.0f;
    style.radialAmount = Math::Clamp01(fillAmount);
    // Radial fills take four origins; the straight fills below only tell 1 from everything else.
    style.radialOrigin = std::clamp(fillOrigin, 0, 3);
    style.radialClockwise = fillClockwise;
    style.clip = context.clip;
    return style;
}

// The part of `bounds` a straight fill leaves visible. The moving edge is measured on `pixels`,
// the image itself, while the other sides stay at `bounds`, which may be larger to hold a rim or
// glow. For pixels from x 100 to 300 and an amount of 0.25, origin 0 keeps what is left of 150 and
// origin 1 what is right of 250. None and Radial keep all of `bounds`.
UiRect Image::FillRect(const UiRect& pixels, const UiRect& bounds) const {
    const float amount = Math::Clamp01(fillAmount);
    // A full fill must not be cut at the image's edge, or the margin on that side would be lost.
    if (amount >= 1.0f)
        return bounds;
    UiRect keep = bounds;
    if (fillMethod == FillMethodEnum::Horizontal) {
        const float edge =
            fillOrigin == 1 ? pixels.Max().x - amount * pixels.size.x : pixels.min.x + amount * pixels.size.x;
        keep = fillOrigin == 1 ? UiRect::FromMinMax({edge, bounds.min.y}, bounds.Max())
                               : UiRect::FromMinMax(bounds.min, {edge, bounds.Max().y});
    } else if (fillMethod == FillMethodEnum::Vertical) {
        const float edge =
            fillOrigin == 1 ? pixels.Max().y - amount * pixels.size.y : pixels.min.y + amount * pixels.size.y;
        keep = fillOrigin == 1 ? UiRect::FromMinMax({bounds.min.x, edge}, bounds.Max())
                               : UiRect::FromMinMax(bounds.min, {bounds.Max().x, edge});
    }
    return keep;
}

void Image::Emit(UiDrawList& list, const UiDrawContext& context, RectTransform& rect) {
    if (fillMethod != FillMethodEnum::None && !(fillAmount > 0.0f)) // nothing filled (or not a number)
        return;
    const UiRect pixels = context.toScreen.Apply(rect.LaidOutRect());
    if (pixels.size.x <= 0.0f || pixels.size.y <= 0.0f)
        return;
    const UiQuadStyle style = MakeStyle(pixels, context);
    if (style.color.a <= 0.0f && style.bottomColor.a <= 0.0f && style.glowColor.a <= 0.0f &&
        style.borderColor.a <= 0.0f)
        return;
    if (style.mode == UiQuadMode::Sprite) {
        EmitSprite(list, style, pixels, context.toScreen.UniformScale());
        return;
    }
    // The quad grows on all sides, so its size grows by twice the margin; `shapeRect` in the style
    // still holds the true shape.
    const float margin = style.glowSize + EdgeMargin;
    UiRect quad{pixels.min - Vector2(margin), pixels.size + Vector2(2.0f * margin)};
    // These coordinates span the enlarged quad, margin included, and not just the shape.
    UiRect uv{{0.0f, 0.0f}, {1.0f, 1.0f}};
    if (Cut(quad, uv, FillRect(pixels, quad)))
        list.AddQuad(quad, uv, style);
}

void Image::EmitSprite(UiDrawList& list, const UiQuadStyle& style, const UiRect& pixels, float unitScale) const {
    const SpriteTexture& texture = *sprite.texture;
    const Vector2 textureSize(static_cast<float>(texture.width), static_cast<float>(texture.height));
    const Vector2 region = sprite.RegionSize();
    // The region is given in texture pixels, so dividing by the texture size yields coordinates
    // from 0 to 1.
    const Vector2 uvMin = sprite.position / textureSize, uvSize = region / textureSize;
    const UiRect keep = FillRect(pixels, pixels);

    // The edges of the slices, left to right and bottom to top: two for a stretched sprite, four
    // for a sliced one. Borders larger than the rect shrink together so the corners still meet.
    const Vector2 lo = pixels.min, hi = pixels.Max();
    const float uLeft = uvMin.x, uRight = uvMin.x + uvSize.x, vTop = uvMin.y, vBottom = uvMin.y + uvSize.y;
    // `vs` starts at the bottom because rows go upwards while v grows downwards.
    float xs[4] = {lo.x, hi.x}, ys[4] = {lo.y, hi.y}, us[4] = {uLeft, uRight}, vs[4] = {vBottom, vTop};
    int edges = 2;
    if (type == TypeEnum::Sliced && sprite.HasBorder()) {
        edges = 4;
        // Border components are left, bottom, right and top, in that order, here turned into
        // screen pixels.
        const Vector4 border = sprite.border * borderScale * unitScale;
        // Two borders of 30 in a rect 40 wide give a factor of 2/3, so each takes 20 and the
        // middle column has no width left. The lower bound avoids dividing by zero when an axis
        // has no border.
        const float fitX = std::min(1.0f, pixels.size.x / std::max(border.x + border.z, 1e-6f));
        const float fitY = std::min(1.0f, pixels.size.y / std::max(border.y + border.w, 1e-6f));
        // Taken from the unscaled border: `borderScale` and the fit change how large a corner is
        // drawn, not which part of the texture it shows.
        const Vector4 uvBorder = sprite.border / Vector4(textureSize, textureSize);
        const float sliceXs[4] = {lo.x, lo.x + border.x * fitX, hi.x - border.z * fitX, hi.x};
        const float sliceYs[4] = {lo.y, lo.y + border.y * fitY, hi.y - border.w * fitY, hi.y};
        const float sliceUs[4] = {uLeft, uLeft + uvBorder.x, uRight - uvBorder.z, uRight};
        const float sliceVs[4] = {vBottom, vBottom - uvBorder.y, vTop + uvBorder.w, vTop};
        std::copy(sliceXs, sliceXs + 4, xs);
        std::copy(sliceYs, sliceYs + 4, ys);
        std::copy(sliceUs, sliceUs + 4, us);
        std::copy(sliceVs, sliceVs + 4, vs);
    }
    // One quad for a stretched sprite, up to nine for a sliced one, all sharing the style of the
    // whole image.
    for (int row = 0; row + 1 < edges; ++row) {
        for (int column = 0; column + 1 < edges; ++column) {
            UiRect quad = UiRect::FromMinMax({xs[column], ys[row]}, {xs[column + 1], ys[row + 1]});
            // The row's upper edge has the smaller v, so it supplies the minimum.
            UiRect uv = UiRect::FromMinMax({us[column], vs[row + 1]}, {us[column + 1], vs[row]});
            // Collapsed slices are skipped before Cut, and a straight fill trims or drops each
            // remaining slice on its own.
            if (quad.size.x > 0.0f && quad.size.y > 0.0f && Cut(quad, uv, keep))
                list.AddQuad(quad, uv, style, sprite.texture);
        }
    }
}

} // namespace quill
