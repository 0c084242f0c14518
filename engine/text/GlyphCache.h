// GlyphCache: glyphs rendered once at the base size and kept in the atlas, by font and glyph.
#pragma once

#include "engine/text/DistanceField.h"
#include "engine/text/Font.h"
#include "engine/text/GlyphAtlas.h"

#include <cstdint>
#include <unordered_map>

namespace quill {

/// Where a glyph's bitmap sits in the atlas and how it sits on the pen, in base-size pixels.
struct CachedGlyph {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0; // 0 for glyphs that draw nothing
    int32_t height = 0;
    int32_t left = 0;
    int32_t top = 0;
};

class GlyphCache {
public:
    /// Glyphs are rendered with a distance spread of `spreadPixels` at `basePixelSize` pixels per em.
    GlyphCache(int32_t basePixelSize, int32_t spreadPixels, int32_t initialAtlasSize, int32_t maxAtlasSize);

    /// The glyph `glyph` of `font` (known as `fontIndex`), rendering it on first use. When the atlas is
    /// full at its largest it is reset first, which invalidates every glyph handed out before.
    CachedGlyph Get(const Font& font, uint32_t fontIndex, uint32_t glyph);

    const GlyphAtlas& Atlas() const { return atlas; }
    int32_t BasePixelSize() const { return basePixelSize; }

private:
    CachedGlyph Render(const Font& font, uint32_t glyph);

    int32_t basePixelSize;
    int32_t spreadPixels;
    GlyphAtlas atlas;
    DistanceField distanceField;
    std::unordered_map<uint64_t, CachedGlyph> glyphs;
    GlyphBitmap scratch;
};

} // namespace quill
