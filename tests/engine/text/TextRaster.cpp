/*
 * Turns glyph quads into coverage bytes by sampling the atlas at each pixel centre inside a quad.
 * A signed-distance atlas has its sample converted to an edge one pixel wide, while other atlases
 * use the sample as coverage directly. Results build up in the caller's GrayImage, which
 * RasterizeLayout sizes and WriteGrayPng can then colour and save.
 */
#include "TextRaster.h"

#include "engine/render/gl/PngFile.h"

#include <algorithm>
#include <cmath>

namespace quill {

namespace {

float SampleBilinear(const GlyphAtlasImage& atlas, float u, float v) {
    // Texel centres sit at half-integers, so the shift makes whole numbers land on them: with
    // width 8, u = 0.1875 gives x = 1, purely texel 1.
    const float x = u * static_cast<float>(atlas.width) - 0.5f;
    const float y = v * static_cast<float>(atlas.height) - 0.5f;
    const int x0 = static_cast<int>(std::floor(x));
    const int y0 = static_cast<int>(std::floor(y));
    const float fx = x - static_cast<float>(x0);
    const float fy = y - static_cast<float>(y0);
    auto texel = [&](int tx, int ty) {
        // Samples near the border reach one texel outside the atlas; clamping repeats the edge
        // texel.
        tx = std::clamp(tx, 0, atlas.width - 1);
        ty = std::clamp(ty, 0, atlas.height - 1);
        return static_cast<float>(atlas.pixels[static_cast<size_t>(ty * atlas.width + tx)]) / 255.0f;
    };
    const float top = texel(x0, y0) * (1 - fx) + texel(x0 + 1, y0) * fx;
    const float bottom = texel(x0, y0 + 1) * (1 - fx) + texel(x0 + 1, y0 + 1) * fx;
    return top * (1 - fy) + bottom * fy;
}

void RasterizeQuad(const GlyphQuad& quad, const GlyphAtlasImage& atlas, glm::vec2 offset, GrayImage& image) {
    const glm::vec2 min = quad.min + offset;
    const glm::vec2 max = quad.max + offset;
    const glm::vec2 extent = max - min;
    // Also keeps the divisions by extent below from dividing by zero.
    if (extent.x <= 0.0f || extent.y <= 0.0f)
        return;
    // Atlas texels per screen pixel: turns a distance in texels into one in screen pixels.
    const float texelsPerPixel = (quad.uvMax.x - quad.uvMin.x) * static_cast<float>(atlas.width) / extent.x;
    // Clipping to the image keeps the pixel index in range; a quad wholly outside leaves the loops
    // empty.
    const int x0 = std::max(0, static_cast<int>(std::floor(min.x)));
    const int y0 = std::max(0, static_cast<int>(std::floor(min.y)));
    const int x1 = std::min(image.width, static_cast<int>(std::ceil(max.x)));
    const int y1 = std::min(image.height, static_cast<int>(std::ceil(max.y)));
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const glm::vec2 t = (glm::vec2(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f) - min) / extent;
            if (t.x < 0 || t.y < 0 || t.x > 1 || t.y > 1)
                continue;
            const glm::vec2 uv = quad.uvMin + (quad.uvMax - quad.uvMin) * t;
            float coverage = SampleBilinear(atlas, uv.x, uv.y);
            if (atlas.signedDistance) {
                // With a range of 8 and 2 texels per pixel, a sample of 0.625 is half a pixel
                // inside and gets full coverage; 0.5 lies on the outline and gets half.
                const float pixels = (coverage - 0.5f) * atlas.distanceRange / texelsPerPixel;
                coverage = std::clamp(pixels + 0.5f, 0.0f, 1.0f);
            }
            uint8_t& pixel = image.pixels[static_cast<size_t>(y * image.width + x)];
            // Taking the maximum stops a quad's empty margin from erasing a neighbour it overlaps.
            pixel = std::max(pixel, static_cast<uint8_t>(std::lround(coverage * 255.0f)));
        }
}

} // namespace

void RasterizeLayout(const TextLayoutResult& layout, const GlyphAtlasImage& atlas, glm::vec2 offset, GrayImage& image) {
    // Width and height must be set beforehand. A buffer already of the right size is not cleared,
    // so successive layouts can share one image.
    if (image.pixels.size() != static_cast<size_t>(image.width * image.height))
        image.pixels.assign(static_cast<size_t>(image.width * image.height), 0);
    for (const GlyphQuad& quad : layout.quads)
        RasterizeQuad(quad, atlas, offset, image);
}

bool WriteGrayPng(const GrayImage& image, const std::string& path) {
    std::vector<uint8_t> rgba(image.pixels.size() * 4);
    for (size_t i = 0; i < image.pixels.size(); ++i) {
        const float c = static_cast<float>(image.pixels[i]) / 255.0f;
        // Blends from (20, 24, 40) at zero coverage to 255 in each channel at full coverage.
        rgba[i * 4 + 0] = static_cast<uint8_t>(20 + c * 235);
        rgba[i * 4 + 1] = static_cast<uint8_t>(24 + c * 231);
        rgba[i * 4 + 2] = static_cast<uint8_t>(40 + c * 215);
        rgba[i * 4 + 3] = 255;
    }
    return WritePng(path, image.width, image.height, rgba).Ok();
}

} // namespace quill
