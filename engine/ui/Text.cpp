/*
 * Keeps a string and its style with one cached glyph layout, and turns that layout into screen
 * quads. The setters only mark the cache stale; LayoutFor rebuilds it on demand, for CurrentLayout
 * as well as for Emit, so several changes in a row cost one layout.
 */
#include "engine/ui/Text.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDrawList.h"

namespace quill {

namespace {

// A field added to TextStyle must be compared here too, or SetStyle drops a change to that field
// alone.
bool SameStyle(const TextStyle& a, const TextStyle& b) {
    return a.fontName == b.fontName && a.fontSize == b.fontSize && a.bestFit == b.bestFit &&
           a.minFontSize == b.minFontSize && a.alignH == b.alignH && a.alignV == b.alignV && a.wrap == b.wrap &&
           a.lineSpacing == b.lineSpacing && a.upperCase == b.upperCase;
}

} // namespace

Text::Text() { raycastTarget = false; }

void Text::SetText(std::string_view value) {
    if (value == text)
        return;
    text.assign(value);
    dirty = true;
}

void Text::SetStyle(const TextStyle& value) {
    if (SameStyle(value, style))
        return;
    style = value;
    dirty = true;
}

const TextLayoutResult* Text::CurrentLayout() {
    RectTransform* rect = GetGameObject().GetComponent<RectTransform>();
    return rect ? LayoutFor(rect->GetRect().size) : nullptr;
}

const TextLayoutResult* Text::LayoutFor(const Vector2& boxSize) {
    TextLayouter* layouter = TextLayouter::Current();
    if (!layouter)
        return nullptr;
    // Glyph coordinates are fractions of the atlas: a resized atlas moves every glyph.
    const GlyphAtlasImage& atlas = layouter->Atlas();
    // The dirty flag covers the string and the style; the other tests catch changes made outside
    // this object.
    if (dirty || layouter != laidWith || boxSize != laidBox || atlas.width != laidAtlasWidth ||
        atlas.height != laidAtlasHeight) {
        layouter->Layout(text, style, boxSize, layout);
        dirty = false;
        laidWith = layouter;
        laidBox = boxSize;
        // Laying out may have grown the atlas.
        laidAtlasWidth = layouter->Atlas().width;
        // Recorded after the layout, so an atlas that grew from 512 to 1024 during it does not
        // force another layout on the next call.
        laidAtlasHeight = layouter->Atlas().height;
    }
    return &layout;
}

void Text::Emit(UiDrawList& list, const UiDrawContext& context, RectTransform& rect) {
    if (text.empty())
        return;
    const UiRect& box = rect.LaidOutRect();
    const TextLayoutResult* laid = LayoutFor(box.size);
    if (!laid || laid->quads.empty())
        return;
    UiQuadStyle looks;
    looks.mode = TextLayouter::Current()->Atlas().signedDistance ? UiQuadMode::GlyphDistance : UiQuadMode::Glyph;
    // Both ends of the gradient get the same colour, because bottomColor would otherwise stay
    // white.
    looks.color = looks.bottomColor = DrawnColor(color, context.alpha);
    if (looks.color.a <= 0.0f)
        return;
    looks.clip = context.clip;
    // Glyphs are box-local with y down from the box's top-left corner.
    const Vector2 topLeft(box.min.x, box.Max().y);
    for (const GlyphQuad& glyph : laid->quads) {
        // In a box whose top is at y = 70, a glyph with y from 5 to 15 lands at 55 to 65; min and
        // max swap because y is flipped.
        const UiRect local = UiRect::FromMinMax({topLeft.x + glyph.min.x, topLeft.y - glyph.max.y},
                                                {topLeft.x + glyph.max.x, topLeft.y - glyph.min.y});
        const UiRect pixels = context.toScreen.Apply(local);
        looks.shapeRect = pixels;
        list.AddQuad(pixels, UiRect::FromMinMax(glyph.uvMin, glyph.uvMax), looks);
    }
}

} // namespace quill
