#include "game/scene/SocialIcons.h"

#include "game/scene/IconMask.h"

#include <array>

namespace quill::SocialIcons {

namespace {

using namespace IconMask;

// A stem that bends right at the top into a short hook, and a crossbar.
bool InLetterF(Point p) {
    constexpr Point bend{0.40f, 0.35f};
    const bool inHook = p.x <= bend.x && p.y >= bend.y && InCircle(p, bend, 0.56f) && !InCircle(p, bend, 0.24f);
    return inHook || InCapsule(p, {0.0f, -0.85f}, {0.0f, bend.y}, 0.16f) ||
           InCapsule(p, {bend.x, 0.75f}, {0.56f, 0.75f}, 0.16f) || InCapsule(p, {-0.32f, 0.02f}, {0.38f, 0.02f}, 0.13f);
}

// A rounded body outline, a lens ring and a small flash dot.
bool InCamera(Point p) {
    const bool inBody = InRoundedRect(p, 0.82f, 0.82f, 0.36f) && !InRoundedRect(p, 0.64f, 0.64f, 0.20f);
    const bool inLens = InCircle(p, {0.0f, 0.0f}, 0.42f) && !InCircle(p, {0.0f, 0.0f}, 0.26f);
    return inBody || inLens || InCircle(p, {0.42f, 0.42f}, 0.09f);
}

bool InEllipse(Point p, Point centre, float rx, float ry) {
    const float dx = (p.x - centre.x) / rx, dy = (p.y - centre.y) / ry;
    return dx * dx + dy * dy <= 1.0f;
}

// A round body with a raised wing, a head with a beak, and a tail.
bool InBird(Point p) {
    constexpr std::array<Point, 3> beak{{{0.62f, 0.40f}, {0.95f, 0.46f}, {0.66f, 0.16f}}};
    constexpr std::array<Point, 3> wing{{{-0.30f, 0.02f}, {-0.78f, 0.70f}, {0.18f, 0.22f}}};
    constexpr std::array<Point, 3> tail{{{-0.42f, -0.22f}, {-0.95f, -0.02f}, {-0.62f, -0.50f}}};
    return InEllipse(p, {0.0f, -0.16f}, 0.62f, 0.40f) || InCircle(p, {0.42f, 0.24f}, 0.27f) || InPolygon(p, beak) ||
           InPolygon(p, wing) || InPolygon(p, tail);
}

} // namespace

SpriteTexturePtr FacebookSprite() {
    static const SpriteTexturePtr letter = MakeMask(InLetterF);
    return letter;
}

SpriteTexturePtr InstagramSprite() {
    static const SpriteTexturePtr camera = MakeMask(InCamera);
    return camera;
}

SpriteTexturePtr TwitterSprite() {
    static const SpriteTexturePtr bird = MakeMask(InBird);
    return bird;
}

} // namespace quill::SocialIcons
