/*
 * Turns a glyph's coverage bitmap into a signed distance field with a border of spread pixels.
 * Transform seeds two grids of squared distances, one to the glyph and one to its background, and
 * TransformGrid spreads each along columns, then rows. The difference of the two roots becomes the
 * pixel value.
 */
#include "engine/text/DistanceField.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace quill {

namespace {

// Large but finite, so that differences of two "infinite" values stay numbers.
constexpr double Far = 1e20;

} // namespace

void DistanceField::Transform(GlyphBitmap& glyph, int32_t spread) {
    const int32_t width = glyph.width + 2 * spread;
    const int32_t height = glyph.height + 2 * spread;
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    outside.assign(count, Far);
    inside.assign(count, 0.0);
    for (int32_t y = 0; y < glyph.height; ++y)
        for (int32_t x = 0; x < glyph.width; ++x) {
            const double coverage = glyph.pixels[static_cast<size_t>(y * glyph.width + x)] / 255.0;
            const size_t i = static_cast<size_t>((y + spread) * width + x + spread);
            if (coverage >= 1.0) {
                outside[i] = 0.0;
                inside[i] = Far;
            } else if (coverage > 0.0) {
                // Half covered means the outline runs through the pixel centre.
                const double offset = 0.5 - coverage;
                // A pixel of 51 has coverage 0.2 and offset 0.3, so outside gets 0.09 and inside
                // 0; a pixel of 204 gives the reverse.
                outside[i] = offset > 0.0 ? offset * offset : 0.0;
                inside[i] = offset < 0.0 ? offset * offset : 0.0;
            }
        }
    TransformGrid(outside, width, height);
    TransformGrid(inside, width, height);

    // Resized only now, since the seeding above reads the old pixels by the old width.
    glyph.pixels.resize(count);
    // Spread must be above zero. With spread 4 the scale is 0.125: the outline maps to 128, 4
    // pixels outside to 0 and 4 pixels inside to 255. A glyph without ink keeps Far throughout and
    // clamps to 0.
    const double scale = 0.5 / static_cast<double>(spread);
    for (size_t i = 0; i < count; ++i) {
        const double distance = std::sqrt(outside[i]) - std::sqrt(inside[i]); // positive outside
        const double value = std::clamp(0.5 - distance * scale, 0.0, 1.0);
        glyph.pixels[i] = static_cast<uint8_t>(std::lround(value * 255.0));
    }
    glyph.width = width;
    glyph.height = height;
    // The origin moves out with the border, so the outline stays where it was.
    glyph.left -= spread;
    glyph.top += spread;
}

// Squared distance is dx² + dy², so a pass over columns followed by one over their results in rows
// gives the exact two-dimensional minimum.
void DistanceField::TransformGrid(std::vector<double>& grid, int32_t width, int32_t height) {
    const int32_t longest = std::max(width, height);
    line.resize(static_cast<size_t>(longest));
    result.resize(static_cast<size_t>(longest));
    // One more than the samples, because each parabola has a boundary on both sides.
    boundaries.resize(static_cast<size_t>(longest) + 1);
    vertices.resize(static_cast<size_t>(longest));
    for (int32_t x = 0; x < width; ++x) {
        TransformLine(grid.data() + x, height, width, result.data());
        for (int32_t y = 0; y < height; ++y)
            grid[static_cast<size_t>(y * width + x)] = result[static_cast<size_t>(y)];
    }
    for (int32_t y = 0; y < height; ++y) {
        TransformLine(grid.data() + static_cast<ptrdiff_t>(y) * width, width, 1, result.data());
        std::copy_n(result.data(), width, grid.data() + static_cast<ptrdiff_t>(y) * width);
    }
}

// One dimension: target[q] = min over p of (q - p)² + source[p], from the lower envelope of the
// parabolas rooted at every p.
void DistanceField::TransformLine(const double* source, int32_t count, int32_t stride, double* target) {
    // Copied out first, which makes a column contiguous and lets target differ in layout from
    // source.
    for (int32_t i = 0; i < count; ++i)
        line[static_cast<size_t>(i)] = source[static_cast<ptrdiff_t>(i) * stride];
    const double* f = line.data();
    int32_t* v = vertices.data();
    double* z = boundaries.data();
    int32_t k = 0;
    v[0] = 0;
    z[0] = -Far;
    z[1] = Far;
    auto intersection = [&](int32_t q, int32_t p) {
        // Where parabolas q and p are equal. Roots 0 and 3 with f of 0 at both meet at 9 / 6 =
        // 1.5, so samples 0 and 1 belong to the first.
        return ((f[q] + double(q) * q) - (f[p] + double(p) * p)) / (2.0 * (q - p));
    };
    // Parabola v[k] is lowest from z[k] to z[k + 1]. If the new one meets it at or before z[k], it
    // is lowest nowhere and is dropped.
    for (int32_t q = 1; q < count; ++q) {
        double s = intersection(q, v[k]);
        while (k > 0 && s <= z[k]) // z[0] is below every intersection; the guard only keeps k sane
            s = intersection(q, v[--k]);
        ++k;
        v[k] = q;
        z[k] = s;
        z[k + 1] = Far;
    }
    k = 0;
    // Since q only grows, k never has to move back; the final boundary, Far, stops the search.
    for (int32_t q = 0; q < count; ++q) {
        while (z[k + 1] < q)
            ++k;
        const double d = q - v[k];
        target[q] = d * d + f[v[k]];
    }
}

} // namespace quill
