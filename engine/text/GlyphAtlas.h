// GlyphAtlas: the single-channel image glyphs are packed into, in shelves. It grows when full
// (which moves every normalised texture coordinate) and, at its largest size, starts afresh.
#pragma once

#include "engine/text/TextLayout.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace quill {

class GlyphAtlas {
public:
    struct Place {
        int32_t x = 0;
        int32_t y = 0;
    };

    /// An empty atlas of `initialSize` squared pixels that may grow to `maxSize` squared.
    GlyphAtlas(int32_t initialSize, int32_t maxSize, float distanceRange);

    /// Finds room for a `width` × `height` rectangle, growing the image when needed; empty when
    /// even the largest image has no room left (the caller then calls Reset and tries again).
    std::optional<Place> Allocate(int32_t width, int32_t height);
    /// Copies a `width` × `height` bitmap (top row first, tightly packed) to `place`.
    void Write(Place place, int32_t width, int32_t height, const uint8_t* pixels);
    /// Forgets every rectangle and clears the image (its size stays).
    void Reset();

    const GlyphAtlasImage& Image() const { return image; }
    /// Changes whenever earlier rectangles' normalised coordinates stop being valid (growth, reset).
    uint64_t Layout() const { return layout; }
    /// Counts resets; a rectangle allocated before a reset holds other glyphs' pixels after it.
    uint64_t Resets() const { return resets; }

private:
    struct Shelf {
        int32_t y = 0;
        int32_t height = 0;
        int32_t used = 0; // pixels taken from the left
    };

    std::optional<Place> TryShelves(int32_t width, int32_t height);
    bool Grow();

    GlyphAtlasImage image;
    std::vector<Shelf> shelves;
    int32_t maxSize;
    uint64_t layout = 0;
    uint64_t resets = 0;
};

} // namespace quill
