#include "engine/text/DistanceField.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace quill {
namespace {

// Squared distance from pixel (x, y) to the nearest pixel of the wanted kind, by trying them all.
double BruteForce(const std::vector<bool>& ink, int width, int height, int x, int y, bool wanted) {
    double best = 1e20;
    for (int py = 0; py < height; ++py)
        for (int px = 0; px < width; ++px)
            if (ink[static_cast<size_t>(py * width + px)] == wanted)
                best = std::min(best, double((px - x) * (px - x) + (py - y) * (py - y)));
    return best;
}

TEST(DistanceFieldTest, MatchesTheExactDistancesOfAHardEdgedShape) {
    // An L with a hole and a lone pixel: concave corners, thin parts and separate pieces.
    const char* rows[] = {
        "##....#...", "##........", "##........", "##..####..", "##..#..#..", "#######...", "#######...",
    };
    const int spread = 5;
    GlyphBitmap glyph;
    glyph.width = 10;
    glyph.height = 7;
    glyph.left = 2;
    glyph.top = 9;
    for (const char* row : rows)
        for (int x = 0; x < glyph.width; ++x)
            glyph.pixels.push_back(row[x] == '#' ? 255 : 0);

    DistanceField field;
    field.Transform(glyph, spread);
    ASSERT_EQ(glyph.width, 10 + 2 * spread);
    ASSERT_EQ(glyph.height, 7 + 2 * spread);
    EXPECT_EQ(glyph.left, 2 - spread);
    EXPECT_EQ(glyph.top, 9 + spread);

    std::vector<bool> ink(static_cast<size_t>(glyph.width * glyph.height), false);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 10; ++x)
            ink[static_cast<size_t>((y + spread) * glyph.width + x + spread)] = rows[y][x] == '#';
    for (int y = 0; y < glyph.height; ++y)
        for (int x = 0; x < glyph.width; ++x) {
            const double distance = std::sqrt(BruteForce(ink, glyph.width, glyph.height, x, y, true)) -
                                    std::sqrt(BruteForce(ink, glyph.width, glyph.height, x, y, false));
            const double expected = std::clamp(0.5 - distance * 0.5 / spread, 0.0, 1.0) * 255.0;
            EXPECT_NEAR(glyph.pixels[static_cast<size_t>(y * glyph.width + x)], expected, 1.0)
                << "at " << x << ", " << y;
        }
}

TEST(DistanceFieldTest, PartialCoverageMovesTheOutlineBetweenPixels) {
    // One row: background, an edge pixel with the given coverage, then solid ink.
    for (uint8_t coverage : {uint8_t{64}, uint8_t{128}, uint8_t{192}}) {
        GlyphBitmap glyph;
        glyph.width = 5;
        glyph.height = 1;
        glyph.pixels = {0, coverage, 255, 255, 255};
        DistanceField field;
        field.Transform(glyph, 4);
        const uint8_t edge = glyph.pixels[static_cast<size_t>(4 * glyph.width + 4 + 1)];
        // More coverage: the outline lies further out, so the edge pixel is further inside.
        EXPECT_NEAR(edge, 255.0 * (0.5 + (coverage / 255.0 - 0.5) / 8.0), 1.5) << int(coverage);
    }
}

} // namespace
} // namespace quill
