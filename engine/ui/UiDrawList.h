// UiDrawList: the interface of one frame as quads in screen pixels, ready for a backend to draw
// in one vertex buffer: four vertices per quad, in drawing order (hierarchy order), split into
// batches only where the sprite texture changes. Shapes (rounded rectangles with border, glow and
// gradient) are drawn by the fragment shader from the per-vertex parameters; glyphs sample the
// text engine's atlas. Storage is kept between frames, so a steady interface allocates nothing.
#pragma once

#include "engine/math/Math.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiTypes.h"

#include <cstdint>
#include <vector>

namespace quill {

/// How the fragment shader colours a quad.
enum class UiQuadMode : int32_t {
    Shape = 0,        // colour (with gradient, border, glow, corner radius) only
    Sprite = 1,       // the shape times the sprite texture
    Glyph = 2,        // colour times the atlas's coverage
    GlyphDistance = 3 // colour through the atlas's signed distance
};

/// Colours are 8-bit display colours, not premultiplied (the shader premultiplies).
struct UiVertex {
    Vector2 position{0.0f};   // screen pixels
    Vector2 uv{0.0f};         // texture coordinates, v = 0 at the image's first row
    Vector2 local{0.0f};      // pixels from the shape's centre
    Vector2 halfSize{0.0f};   // the shape's half extent in pixels
    Vector4 shape{0.0f};      // corner radius, border width, glow size (pixels), mode
    Vector4 radialFill{0.0f}; // amount, origin (0 top, 1 right, 2 bottom, 3 left), clockwise, on
    Vector4 clip{0.0f};       // visible pixels: min x, min y, max x, max y
    uint8_t color[4] = {};    // the top of a gradient, or the whole fill
    uint8_t bottomColor[4] = {};
    uint8_t borderColor[4] = {};
    uint8_t glowColor[4] = {};
};

/// Everything about a quad but its corners.
struct UiQuadStyle {
    UiQuadMode mode = UiQuadMode::Shape;
    /// The whole shape in pixels (a sliced or filled image's quads are parts of it).
    UiRect shapeRect;
    float cornerRadius = 0.0f;
    float borderWidth = 0.0f;
    float glowSize = 0.0f;
    Color color = Color::White();
    Color bottomColor = Color::White();
    Color borderColor = Color::Clear();
    Color glowColor = Color::Clear();
    /// Radial fill: amount in [0, 1], start edge, direction; off unless `radial`.
    bool radial = false;
    float radialAmount = 1.0f;
    int32_t radialOrigin = 0;
    bool radialClockwise = true;
    UiRect clip = UiRect::Unbounded();
};

struct UiBatch {
    /// The sprite texture bound for this batch (null: none needed; shapes and glyphs only). Held
    /// so that it outlives the draw.
    SpriteTexturePtr texture;
    uint32_t firstQuad = 0;
    uint32_t quadCount = 0;
};

class UiDrawList {
public:
    /// Empties the list, keeping its storage.
    void Clear();
    /// Adds the quad `corners` (pixels) with texture coordinates `uv` (min is the top-left
    /// corner's). `texture` is the sprite it samples (null for shapes and glyphs).
    void AddQuad(const UiRect& corners, const UiRect& uv, const UiQuadStyle& style,
                 const SpriteTexturePtr& texture = nullptr);
    /// Adds a shape quad turned to any angle: `corners` (pixels, counter-clockwise from the
    /// bottom left of the shape's own frame) with `locals`, each corner's position from the
    /// shape's centre in that frame, which is where the shader measures the rounded box.
    void AddOrientedQuad(const Vector2 corners[4], const Vector2 locals[4], const UiQuadStyle& style);

    const std::vector<UiVertex>& Vertices() const { return vertices; }
    const std::vector<UiBatch>& Batches() const { return batches; }
    size_t QuadCount() const { return vertices.size() / 4; }
    /// Some quad samples the glyph atlas.
    bool UsesGlyphAtlas() const { return usesGlyphAtlas; }

private:
    static UiVertex MakeVertex(const UiQuadStyle& style);

    std::vector<UiVertex> vertices;
    std::vector<UiBatch> batches;
    bool usesGlyphAtlas = false;
};

} // namespace quill
