/*
 * Paints a polyline into a square RGBA texture by measuring, for each texel centre, the distance
 * to the nearest segment. The points are first fitted to the square, then that distance is turned
 * into opacity, which smooths the edges and rounds the joints and ends.
 */
#include "game/levels/LevelMeterOutline.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace quill::LevelMeterOutline {

namespace {

// Distance from p to the segment a–b.
float SegmentDistance(const Vector2& p, const Vector2& a, const Vector2& b) {
    const Vector2 ab = b - a;
    const float lengthSquared = glm::dot(ab, ab);
    // Clamping keeps the nearest point on the segment. Coinciding ends give t = 0, which avoids
    // dividing by zero and measures to a.
    const float t = lengthSquared > 0.0f ? std::clamp(glm::dot(p - a, ab) / lengthSquared, 0.0f, 1.0f) : 0.0f;
    return glm::length(p - (a + ab * t));
}

// The points in texel space (y down, as sprites store their rows), fitted into the square.
std::vector<Vector2> FitToSquare(const std::vector<Vector3>& points, const PaintStyle& style) {
    // Needs at least one point; PaintPolyline returns before this for an empty list.
    Vector2 low(points.front().x, points.front().y), high = low;
    for (const Vector3& p : points) {
        low = glm::min(low, Vector2(p.x, p.y));
        high = glm::max(high, Vector2(p.x, p.y));
    }
    const float side = static_cast<float>(style.size);
    // With the default style this is 128 - 16 - 6 = 106 texels, so the line's outer edge, not its
    // middle, respects the margin.
    const float room = std::max(side - 2.0f * style.margin - style.lineWidth, 1.0f);
    const float extent = std::max(high.x - low.x, high.y - low.y);
    const float scale = extent > 0.0f ? room / extent : 0.0f;
    const Vector2 centre = (low + high) * 0.5f;
    std::vector<Vector2> fitted;
    fitted.reserve(points.size());
    for (const Vector3& p : points)
        fitted.emplace_back(side * 0.5f + (p.x - centre.x) * scale, side * 0.5f - (p.y - centre.y) * scale);
    return fitted;
}

} // namespace

SpriteTexturePtr PaintPolyline(const std::vector<Vector3>& points, const Color& color, const PaintStyle& style) {
    auto texture = std::make_shared<SpriteTexture>();
    texture->width = texture->height = std::max(style.size, 1);
    texture->rgba.assign(static_cast<size_t>(texture->width) * static_cast<size_t>(texture->height) * 4, 0);
    texture->version = 1;
    if (points.empty())
        return texture;
    const std::vector<Vector2> fitted = FitToSquare(points, style);
    const float halfWidth = style.lineWidth * 0.5f;
    const auto channel = [](float value) { return static_cast<uint8_t>(std::lround(Math::Clamp01(value) * 255.0f)); };
    for (int32_t y = 0; y < texture->height; ++y) {
        for (int32_t x = 0; x < texture->width; ++x) {
            const Vector2 centre(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            // Starting from the first point lets a single point paint a dot.
            float distance = glm::length(centre - fitted.front());
            for (size_t i = 1; i < fitted.size(); ++i)
                distance = std::min(distance, SegmentDistance(centre, fitted[i - 1], fitted[i]));
            const float coverage = Math::Clamp01(halfWidth + 0.5f - distance);
            if (coverage <= 0.0f)
                continue;
            uint8_t* texel =
                &texture->rgba[(static_cast<size_t>(y) * static_cast<size_t>(texture->width) + static_cast<size_t>(x)) *
                               4];
            texel[0] = channel(color.r);
            texel[1] = channel(color.g);
            texel[2] = channel(color.b);
            // Only alpha carries the coverage; the colour channels stay at full strength on the
            // edges.
            texel[3] = channel(color.a * coverage);
        }
    }
    return texture;
}

Color DisplayColor(const Color& color) {
    // For example (2, 1, 0.5) becomes (1, 0.5, 0.25). Black has no hue to keep and would divide by
    // zero, so it becomes white.
    const float brightest = std::max({color.r, color.g, color.b});
    if (brightest <= 0.0f)
        return Color::White();
    return {color.r / brightest, color.g / brightest, color.b / brightest, 1.0f};
}

} // namespace quill::LevelMeterOutline
