/*
 * Turns short lists of line segments into square RGBA textures and hands them out as shared icons.
 * Each Paint* function lays out segments in a [-1, 1] square, and Paint measures every texel's
 * distance to the nearest one to get a sharp line, a halo and a whitened core. The public getters
 * keep each result in a function-local static, so the painting happens on first use and later
 * calls return the same texture. LoadIcon goes from a resource path back to a type by comparing it
 * with the paths that PowerUp itself reports.
 */
#include "game/scene/PowerUpIcons.h"

#include "engine/core/Log.h"
#include "game/scene/ScreenStyle.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <span>
#include <string>

namespace quill::PowerUpIcons {

namespace {

// Drawn in a square of [-1, 1] units (y up), stroked with round caps, with a soft halo around
// the line so that the icons glow like the shapes do.
constexpr int IconTexels = 128;
constexpr float StrokeHalfWidth = 0.085f;
constexpr float HaloWidth = 0.22f;
constexpr float HaloStrength = 0.45f;
// The middle of the line is lighter than its colour, as a neon tube is.
constexpr float CoreWhiteness = 0.55f;

struct Segment {
    Vector2 from;
    Vector2 to;
};

// Projects p onto the segment's line and clamps t to [0, 1], so beyond an end the distance is to
// the end point; that is what makes the caps round. A segment of zero length takes t = 0 and acts
// as a dot instead of dividing by zero.
float DistanceToSegment(Vector2 p, const Segment& s) {
    const Vector2 d = s.to - s.from;
    const float lengthSquared = d.x * d.x + d.y * d.y;
    float t = lengthSquared > 0.0f ? ((p.x - s.from.x) * d.x + (p.y - s.from.y) * d.y) / lengthSquared : 0.0f;
    t = std::clamp(t, 0.0f, 1.0f);
    const float dx = p.x - (s.from.x + d.x * t);
    const float dy = p.y - (s.from.y + d.y * t);
    return std::sqrt(dx * dx + dy * dy);
}

// Adding 0.5 before the cast rounds to nearest: 0.5 becomes 127.5 + 0.5 = 128. The clamp comes
// first because casting an out-of-range float to uint8_t is undefined.
uint8_t Byte(float value) { return static_cast<uint8_t>(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f); }

SpriteTexturePtr Paint(std::span<const Segment> segments, Color color) {
    auto texture = std::make_shared<SpriteTexture>();
    texture->width = IconTexels;
    texture->height = IconTexels;
    texture->rgba.resize(static_cast<size_t>(IconTexels * IconTexels * 4));
    const float texel = 2.0f / IconTexels;
    for (int row = 0; row < IconTexels; ++row) {
        for (int column = 0; column < IconTexels; ++column) {
            // Samples at texel centres: a texel is 2 / 128 = 0.015625 units, so column 0 lies at x
            // = -0.992 and row 0 at y = 0.992.
            const Vector2 p{-1.0f + (column + 0.5f) * texel, 1.0f - (row + 0.5f) * texel}; // first row on top
            float distance = 1e9f;
            for (const Segment& segment : segments)
                distance = std::min(distance, DistanceToSegment(p, segment));
            const float edge = distance - StrokeHalfWidth;
            // Antialiasing over one texel: full half a texel inside the edge, 0.5 on the edge,
            // zero half a texel outside.
            const float line = std::clamp(0.5f - edge / texel, 0.0f, 1.0f);
            // Falls off with the square of the distance: halfway out, at edge = 0.11, it is 0.45 *
            // 0.25 = 0.11. Inside the line it is zero, where the line's own coverage is at least
            // 0.5.
            const float halo =
                edge > 0.0f ? HaloStrength * std::pow(std::max(0.0f, 1.0f - edge / HaloWidth), 2.0f) : 0.0f;
            // Drops from 0.55 on the centre line to zero at the line's edge, so the halo keeps the
            // pure colour.
            const float core = std::clamp(1.0f - distance / StrokeHalfWidth, 0.0f, 1.0f) * CoreWhiteness;
            const float alpha = std::max(line, halo);
            uint8_t* pixel = &texture->rgba[static_cast<size_t>(row * IconTexels + column) * 4];
            pixel[0] = Byte(color.r + (1.0f - color.r) * core);
            pixel[1] = Byte(color.g + (1.0f - color.g) * core);
            pixel[2] = Byte(color.b + (1.0f - color.b) * core);
            pixel[3] = Byte(alpha * color.a);
        }
    }
    texture->version = 1;
    return texture;
}

Vector2 Polar(float radius, float degrees) {
    const float radians = degrees * 3.14159265f / 180.0f;
    return {radius * std::cos(radians), radius * std::sin(radians)};
}

// Two bars closing a pair of crossing diagonals.
SpriteTexturePtr PaintHourglass() {
    const std::array<Segment, 6> lines{{{{-0.58f, 0.78f}, {0.58f, 0.78f}},
                                        {{-0.58f, -0.78f}, {0.58f, -0.78f}},
                                        {{-0.44f, 0.78f}, {0.44f, -0.78f}},
                                        {{0.44f, 0.78f}, {-0.44f, -0.78f}},
                                        // The sand heaped in the lower bulb.
                                        {{-0.22f, -0.62f}, {0.22f, -0.62f}},
                                        {{0.0f, -0.62f}, {0.0f, -0.2f}}}};
    return Paint(lines, ScreenStyle::Lime);
}

// Six arms, each with a pair of twigs.
SpriteTexturePtr PaintSnowflake() {
    // Six arms of three segments fill the 18 places exactly; next is not checked, so the size must
    // follow the loop.
    std::array<Segment, 18> lines{};
    size_t next = 0;
    for (int arm = 0; arm < 6; ++arm) {
        const float angle = 90.0f + 60.0f * static_cast<float>(arm);
        lines[next++] = {{0.0f, 0.0f}, Polar(0.84f, angle)};
        const Vector2 fork = Polar(0.5f, angle);
        lines[next++] = {fork, fork + Polar(0.28f, angle + 45.0f)};
        lines[next++] = {fork, fork + Polar(0.28f, angle - 45.0f)};
    }
    // A literal colour, unlike the other two types' icons, so changing ScreenStyle::Cyan alters
    // TypeColor for FreezeAI but not the snowflake.
    return Paint(lines, {0.55f, 0.88f, 1.0f, 1.0f});
}

// The simplest closed outline, and a spark above it.
SpriteTexturePtr PaintTriangle() {
    const Vector2 top{-0.12f, 0.62f}, right{0.62f, -0.7f}, left{-0.82f, -0.7f};
    const Vector2 spark{0.58f, 0.56f};
    const std::array<Segment, 5> lines{{{top, right},
                                        {right, left},
                                        {left, top},
                                        {spark + Vector2{-0.26f, 0.0f}, spark + Vector2{0.26f, 0.0f}},
                                        {spark + Vector2{0.0f, -0.26f}, spark + Vector2{0.0f, 0.26f}}}};
    return Paint(lines, ScreenStyle::Magenta);
}

SpriteTexturePtr PaintSwap() {
    const std::array<Segment, 6> lines{{{{-0.66f, 0.34f}, {0.66f, 0.34f}},
                                        {{0.66f, 0.34f}, {0.34f, 0.64f}},
                                        {{0.66f, 0.34f}, {0.34f, 0.04f}},
                                        {{0.66f, -0.34f}, {-0.66f, -0.34f}},
                                        {{-0.66f, -0.34f}, {-0.34f, -0.04f}},
                                        {{-0.66f, -0.34f}, {-0.34f, -0.64f}}}};
    return Paint(lines, Color::White());
}

SpriteTexturePtr PaintDownArrow() {
    const std::array<Segment, 3> lines{
        {{{0.0f, 0.8f}, {0.0f, -0.7f}}, {{0.0f, -0.7f}, {-0.55f, -0.15f}}, {{0.0f, -0.7f}, {0.55f, -0.15f}}}};
    return Paint(lines, Color::White());
}

} // namespace

// The first call paints all three textures, whichever type is asked for, so that call costs the
// most.
SpriteTexturePtr IconTexture(PowerUpTypeEnum type) {
    static const SpriteTexturePtr slow = PaintHourglass();
    static const SpriteTexturePtr freeze = PaintSnowflake();
    static const SpriteTexturePtr simplify = PaintTriangle();
    switch (type) {
    case PowerUpTypeEnum::SlowAI: return slow;
    case PowerUpTypeEnum::FreezeAI: return freeze;
    case PowerUpTypeEnum::SimplifyShape: return simplify;
    default: return nullptr;
    }
}

// A new type needs an entry in this list as well as in IconTexture, or its path ends in the
// warning.
Sprite LoadIcon(std::string_view path) {
    for (PowerUpTypeEnum type : {PowerUpTypeEnum::SlowAI, PowerUpTypeEnum::FreezeAI, PowerUpTypeEnum::SimplifyShape}) {
        if (path == PowerUp(type).Sprite())
            return Sprite{IconTexture(type)};
    }
    Log::Warning("Power-up icons: no icon at " + std::string(path));
    return {};
}

SpriteTexturePtr SwapTexture() {
    static const SpriteTexturePtr swap = PaintSwap();
    return swap;
}

SpriteTexturePtr DownArrowTexture() {
    static const SpriteTexturePtr arrow = PaintDownArrow();
    return arrow;
}

Color TypeColor(PowerUpTypeEnum type) {
    switch (type) {
    case PowerUpTypeEnum::SlowAI: return ScreenStyle::Lime;
    case PowerUpTypeEnum::FreezeAI: return ScreenStyle::Cyan;
    case PowerUpTypeEnum::SimplifyShape: return ScreenStyle::Magenta;
    default: return ScreenStyle::PanelRim;
    }
}

} // namespace quill::PowerUpIcons
