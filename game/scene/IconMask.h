// Pictures drawn once in code as white coverage masks (an image's colour tints them): the tests of
// whether a point lies in a shape, on a square from (-1, -1) to (1, 1) with y up, and the painter
// that samples one into a texture. The offers' and the social links' icons are made with them.
#pragma once

#include "engine/ui/Sprite.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <span>

namespace quill::IconMask {

inline constexpr int IconTexels = 128;
inline constexpr int SamplesPerAxis = 4; // a smooth edge without a shader of its own

struct Point {
    float x;
    float y;
};

/// Inside the round-capped line from a to b of half-width r.
inline bool InCapsule(Point p, Point a, Point b, float r) {
    const float abx = b.x - a.x, aby = b.y - a.y;
    const float t = std::clamp(((p.x - a.x) * abx + (p.y - a.y) * aby) / (abx * abx + aby * aby), 0.0f, 1.0f);
    const float dx = p.x - (a.x + abx * t), dy = p.y - (a.y + aby * t);
    return dx * dx + dy * dy <= r * r;
}

/// Even-odd rule over the polygon's corners.
inline bool InPolygon(Point p, std::span<const Point> corners) {
    bool inside = false;
    for (size_t i = 0, j = corners.size() - 1; i < corners.size(); j = i++) {
        const Point a = corners[i], b = corners[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

inline bool InCircle(Point p, Point centre, float radius) {
    const float dx = p.x - centre.x, dy = p.y - centre.y;
    return dx * dx + dy * dy <= radius * radius;
}

/// Inside the rectangle of half-size (hw, hh) about the centre with corners rounded by r.
inline bool InRoundedRect(Point p, float hw, float hh, float r) {
    const float qx = std::max(std::abs(p.x) - (hw - r), 0.0f), qy = std::max(std::abs(p.y) - (hh - r), 0.0f);
    return std::abs(p.x) <= hw && std::abs(p.y) <= hh && qx * qx + qy * qy <= r * r;
}

template <class Inside>
float Coverage(Inside inside, float x, float y, float texel) {
    // Every stroke is many texels wide, so a texel whose corners and centre agree is wholly in or
    // out; only the edge texels need the full grid of samples (painting stays off the start-up).
    const float h = texel * 0.5f;
    const bool centre = inside(Point{x, y});
    if (inside(Point{x - h, y - h}) == centre && inside(Point{x + h, y - h}) == centre &&
        inside(Point{x - h, y + h}) == centre && inside(Point{x + h, y + h}) == centre)
        return centre ? 1.0f : 0.0f;
    int covered = 0;
    for (int sy = 0; sy < SamplesPerAxis; ++sy)
        for (int sx = 0; sx < SamplesPerAxis; ++sx) {
            const float u = x + texel * ((sx + 0.5f) / SamplesPerAxis - 0.5f);
            const float v = y + texel * ((sy + 0.5f) / SamplesPerAxis - 0.5f);
            covered += inside(Point{u, v}) ? 1 : 0;
        }
    return static_cast<float>(covered) / (SamplesPerAxis * SamplesPerAxis);
}

/// A white texture whose alpha is the coverage of `inside`.
template <class Inside>
SpriteTexturePtr MakeMask(Inside inside) {
    auto mask = std::make_shared<SpriteTexture>();
    mask->width = IconTexels;
    mask->height = IconTexels;
    mask->rgba.assign(static_cast<size_t>(IconTexels * IconTexels * 4), 255);
    const float texel = 2.0f / IconTexels;
    for (int row = 0; row < IconTexels; ++row)
        for (int column = 0; column < IconTexels; ++column) {
            const float x = -1.0f + texel * (static_cast<float>(column) + 0.5f);
            const float y = 1.0f - texel * (static_cast<float>(row) + 0.5f); // first row on top
            const size_t alpha = static_cast<size_t>(row * IconTexels + column) * 4 + 3;
            mask->rgba[alpha] = static_cast<uint8_t>(255.0f * Coverage(inside, x, y, texel) + 0.5f);
        }
    mask->version = 1;
    return mask;
}

} // namespace quill::IconMask
