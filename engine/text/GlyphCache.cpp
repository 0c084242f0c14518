#include "engine/text/GlyphCache.h"

#include "engine/core/Log.h"

namespace quill {

GlyphCache::GlyphCache(int32_t basePixelSize, int32_t spreadPixels, int32_t initialAtlasSize, int32_t maxAtlasSize)
    // A texel's value spans the distances -spread..+spread, so the full range is twice the spread.
    : basePixelSize(basePixelSize), spreadPixels(spreadPixels),
      atlas(initialAtlasSize, maxAtlasSize, 2.0f * static_cast<float>(spreadPixels)) {}

CachedGlyph GlyphCache::Get(const Font& font, uint32_t fontIndex, uint32_t glyph) {
    const uint64_t key = (static_cast<uint64_t>(fontIndex) << 32) | glyph;
    if (auto found = glyphs.find(key); found != glyphs.end())
        return found->second;
    CachedGlyph rendered = Render(font, glyph);
    return glyphs.emplace(key, rendered).first->second;
}

CachedGlyph GlyphCache::Render(const Font& font, uint32_t glyph) {
    CachedGlyph cached;
    // FreeType's own distance-field renderer takes 1 to 4 ms a glyph; a distance transform of
    // the coverage bitmap takes a few tens of microseconds and looks the same at text sizes.
    if (!font.RenderCoverage(glyph, scratch)) {
        Log::Warning("Text: glyph " + std::to_string(glyph) + " of " + font.Name() + " cannot be rendered");
        return cached; // drawn as nothing from now on
    }
    if (scratch.width == 0 || scratch.height == 0)
        return cached;
    distanceField.Transform(scratch, spreadPixels);
    cached.left = scratch.left;
    cached.top = scratch.top;
    auto place = atlas.Allocate(scratch.width, scratch.height);
    if (!place) {
        // Full at the largest size: start a new page. Everything cached so far pointed into the old one.
        Log::Info("Text: glyph atlas full at " + std::to_string(atlas.Image().width) + "x" +
                  std::to_string(atlas.Image().height) + "; starting it afresh");
        glyphs.clear();
        atlas.Reset();
        place = atlas.Allocate(scratch.width, scratch.height);
        if (!place)
            return cached; // larger than the whole atlas: cannot happen at sane base sizes
    }
    atlas.Write(*place, scratch.width, scratch.height, scratch.pixels.data());
    cached.x = place->x;
    cached.y = place->y;
    cached.width = scratch.width;
    cached.height = scratch.height;
    return cached;
}

} // namespace quill
