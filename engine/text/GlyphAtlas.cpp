/*
 * Packs rectangles left to right into horizontal shelves stacked from the top of the image.
 * Allocate tries the shelves and enlarges the image until the rectangle fits or the maximum is
 * reached; Write then fills the place it returned. Pixel positions survive growth but not Reset,
 * and the version and layout counters tell users of the image what has changed.
 */
#include "engine/text/GlyphAtlas.h"

#include <algorithm>
#include <cassert>
#include <cstring>

namespace quill {

namespace {

// One empty pixel between rectangles keeps bilinear filtering from reading a neighbour.
constexpr int32_t Gap = 1;

} // namespace

GlyphAtlas::GlyphAtlas(int32_t initialSize, int32_t maxSize, float distanceRange) : maxSize(maxSize) {
    assert(initialSize > 0 && initialSize <= maxSize && "the atlas needs a positive size within its maximum");
    image.width = initialSize;
    image.height = initialSize;
    image.pixels.assign(static_cast<size_t>(initialSize) * static_cast<size_t>(initialSize), 0);
    image.signedDistance = true;
    image.distanceRange = distanceRange;
    image.version = 1;
}

std::optional<GlyphAtlas::Place> GlyphAtlas::Allocate(int32_t width, int32_t height) {
    // Refusing sizes that can never fit avoids growing the image for nothing. The gap counts too:
    // at a maximum of 1024, a glyph 1024 pixels wide is refused.
    if (width <= 0 || height <= 0 || width + Gap > maxSize || height + Gap > maxSize)
        return std::nullopt;
    do {
        if (auto place = TryShelves(width, height))
            return place;
    } while (Grow());
    return std::nullopt;
}

std::optional<GlyphAtlas::Place> GlyphAtlas::TryShelves(int32_t width, int32_t height) {
    const int32_t needWidth = width + Gap;
    const int32_t needHeight = height + Gap;
    // The lowest fitting shelf that wastes little height; a shelf much taller than the glyph is
    // left to taller glyphs.
    Shelf* best = nullptr;
    for (Shelf& shelf : shelves) {
        // A needed height of 20 accepts shelves from 20 to 27 pixels high (20 + 5 + 2).
        if (shelf.height < needHeight || shelf.height > needHeight + needHeight / 4 + 2)
            continue;
        if (shelf.used + needWidth > image.width)
            continue;
        if (!best || shelf.height < best->height)
            best = &shelf;
    }
    if (!best) {
        const int32_t top = shelves.empty() ? 0 : shelves.back().y + shelves.back().height;
        // Failing here makes Allocate grow the image and search again, including the existing
        // shelves, which may have become longer.
        if (top + needHeight > image.height || needWidth > image.width)
            return std::nullopt;
        shelves.push_back({top, needHeight, 0});
        best = &shelves.back();
    }
    Place place{best->used, best->y};
    best->used += needWidth;
    return place;
}

bool GlyphAtlas::Grow() {
    if (image.width >= maxSize && image.height >= maxSize)
        return false;
    // Taller first: shelves keep their rows and gain room below; wider then lets every shelf go on.
    const int32_t newWidth = image.height > image.width ? std::min(image.width * 2, maxSize) : image.width;
    // From 256 x 256 the steps are 256 x 512, then 512 x 512, each side capped at the maximum.
    const int32_t newHeight = image.height > image.width ? image.height : std::min(image.height * 2, maxSize);
    std::vector<uint8_t> pixels(static_cast<size_t>(newWidth) * static_cast<size_t>(newHeight), 0);
    // The row length may change, so rows are copied one by one; each pixel keeps its x and y, and
    // the shelves stay valid.
    for (int32_t row = 0; row < image.height; ++row)
        std::memcpy(pixels.data() + static_cast<size_t>(row) * static_cast<size_t>(newWidth),
                    image.pixels.data() + static_cast<size_t>(row) * static_cast<size_t>(image.width),
                    static_cast<size_t>(image.width));
    image.pixels = std::move(pixels);
    image.width = newWidth;
    image.height = newHeight;
    ++image.version;
    ++layout;
    return true;
}

void GlyphAtlas::Write(Place place, int32_t width, int32_t height, const uint8_t* pixels) {
    assert(place.x + width <= image.width && place.y + height <= image.height && "glyph outside the atlas");
    for (int32_t row = 0; row < height; ++row)
        std::memcpy(image.pixels.data() + static_cast<size_t>(place.y + row) * static_cast<size_t>(image.width) +
                        static_cast<size_t>(place.x),
                    pixels + static_cast<size_t>(row) * static_cast<size_t>(width), static_cast<size_t>(width));
    // Only the pixels changed, so the layout counter stays and coordinates handed out earlier
    // remain valid.
    ++image.version;
}

void GlyphAtlas::Reset() {
    shelves.clear();
    // Clearing matters because new glyphs leave the gaps unwritten, and old pixels there would
    // bleed in through filtering.
    std::fill(image.pixels.begin(), image.pixels.end(), uint8_t{0});
    ++image.version;
    ++layout;
    ++resets;
}

} // namespace quill
