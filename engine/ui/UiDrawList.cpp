/*
 * Collects a frame's quads as vertices in the order they are added, and groups them into runs that
 * can share one sprite texture. Both Add methods first settle the batch, then expand the style
 * once through MakeVertex and append four vertices that differ only in their corner data. Clear
 * must run before the next frame is collected, or its quads follow the old ones.
 */
#include "engine/ui/UiDrawList.h"

#include <algorithm>

namespace quill {

namespace {

// Clamping keeps the cast in range, and adding 0.5 rounds to nearest: 0.5 scales to 127.5 and is
// stored as 128.
void Pack(const Color& colour, uint8_t out[4]) {
    auto channel = [](float value) { return static_cast<uint8_t>(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f); };
    out[0] = channel(colour.r);
    out[1] = channel(colour.g);
    out[2] = channel(colour.b);
    out[3] = channel(colour.a);
}

} // namespace

void UiDrawList::Clear() {
    vertices.clear();
    batches.clear();
    usesGlyphAtlas = false;
}

void UiDrawList::AddQuad(const UiRect& corners, const UiRect& uv, const UiQuadStyle& style,
                         const SpriteTexturePtr& texture) {
    // Shapes and glyphs do not sample the sprite unit, so they join whatever batch is open; a
    // batch that no sprite sampled yet takes the first sprite's texture.
    const bool needsSprite = style.mode == UiQuadMode::Sprite;
    // A shape, sprite A, a glyph and sprite B give two batches: the first takes A's texture and
    // three quads, the second starts at quad 3.
    if (batches.empty()) {
        batches.push_back({needsSprite ? texture : SpriteTexturePtr(), 0, 0});
    } else if (needsSprite && batches.back().texture != texture) {
        // QuadCount() does not include this quad yet, as its vertices are pushed further down, so
        // it is the index a new batch starts at.
        if (batches.back().texture == nullptr)
            batches.back().texture = texture;
        else
            batches.push_back({texture, static_cast<uint32_t>(QuadCount()), 0});
    }
    ++batches.back().quadCount;
    usesGlyphAtlas = usesGlyphAtlas || style.mode == UiQuadMode::Glyph || style.mode == UiQuadMode::GlyphDistance;

    UiVertex vertex = MakeVertex(style);
    // Measured from the whole shape, not this quad: in a shape spanning x 0 to 100, a slice from 0
    // to 10 gets local x from -50 to -40.
    const Vector2 centre = style.shapeRect.Center();

    // Bottom-left, bottom-right, top-right, top-left; uv.min belongs to the top-left corner.
    const Vector2 lo = corners.min, hi = corners.Max();
    const Vector2 uvLo = uv.min, uvHi = uv.Max();
    const Vector2 positions[4] = {{lo.x, lo.y}, {hi.x, lo.y}, {hi.x, hi.y}, {lo.x, hi.y}};
    // Positions grow upwards while v grows downwards, so the bottom corners take uvHi.y.
    const Vector2 uvs[4] = {{uvLo.x, uvHi.y}, {uvHi.x, uvHi.y}, {uvHi.x, uvLo.y}, {uvLo.x, uvLo.y}};
    for (int i = 0; i < 4; ++i) {
        vertex.position = positions[i];
        vertex.uv = uvs[i];
        vertex.local = positions[i] - centre;
        vertices.push_back(vertex);
    }
}

// The caller supplies the locals because screen offsets of a turned quad no longer lie along the
// shape's own axes; uv stays zero.
void UiDrawList::AddOrientedQuad(const Vector2 corners[4], const Vector2 locals[4], const UiQuadStyle& style) {
    // A shape samples no sprite, so it joins whatever batch is open.
    if (batches.empty())
        batches.push_back({SpriteTexturePtr(), 0, 0});
    ++batches.back().quadCount;
    UiVertex vertex = MakeVertex(style);
    for (int i = 0; i < 4; ++i) {
        vertex.position = corners[i];
        vertex.local = locals[i];
        vertices.push_back(vertex);
    }
}

UiVertex UiDrawList::MakeVertex(const UiQuadStyle& style) {
    UiVertex vertex;
    vertex.halfSize = style.shapeRect.size * 0.5f;
    vertex.shape = {style.cornerRadius, style.borderWidth, style.glowSize, static_cast<float>(style.mode)};
    vertex.radialFill = {style.radialAmount, static_cast<float>(style.radialOrigin),
                         style.radialClockwise ? 1.0f : 0.0f, style.radial ? 1.0f : 0.0f};
    const Vector2 clipMax = style.clip.Max();
    vertex.clip = {style.clip.min.x, style.clip.min.y, clipMax.x, clipMax.y};
    Pack(style.color, vertex.color);
    Pack(style.bottomColor, vertex.bottomColor);
    Pack(style.borderColor, vertex.borderColor);
    Pack(style.glowColor, vertex.glowColor);
    return vertex;
}

} // namespace quill
