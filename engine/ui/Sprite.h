// Sprites for images: a region of an RGBA image, with optional nine-slice borders so that a
// framed picture stretches without stretching its corners. The pixels live in memory; a render
// backend uploads them and uploads again only when `version` changes.
#pragma once

#include "engine/math/Math.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace quill {

/// RGBA8 pixels, first row at the top (as image files store them).
struct SpriteTexture {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> rgba;
    /// Raise after changing the pixels so backends upload them again.
    uint64_t version = 0;

    /// True when `rgba` holds width × height pixels.
    bool IsValid() const {
        return width > 0 && height > 0 && rgba.size() == static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
    }
};

using SpriteTexturePtr = std::shared_ptr<const SpriteTexture>;

struct Sprite {
    SpriteTexturePtr texture;
    /// The region in texels from the image's top-left corner; a zero size means the whole image.
    Vector2 position{0.0f, 0.0f};
    Vector2 size{0.0f, 0.0f};
    /// Nine-slice borders in texels (left, bottom, right, top); all zero: no slicing.
    Vector4 border{0.0f, 0.0f, 0.0f, 0.0f};

    bool HasBorder() const { return border.x > 0.0f || border.y > 0.0f || border.z > 0.0f || border.w > 0.0f; }
    /// The region's size in texels (the whole image when none is given).
    Vector2 RegionSize() const {
        if (size.x > 0.0f && size.y > 0.0f)
            return size;
        return texture ? Vector2(static_cast<float>(texture->width), static_cast<float>(texture->height))
                       : Vector2(0.0f);
    }
};

} // namespace quill
