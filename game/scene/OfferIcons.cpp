/*
 * Tests points against two outlines and turns each test into a mask on first use, which later
 * calls share.
 */
#include "game/scene/OfferIcons.h"

#include "game/scene/IconMask.h"

#include <array>

namespace quill::OfferIcons {

namespace {

using namespace IconMask;

bool InBolt(Point p) {
    constexpr std::array<Point, 6> bolt{
        {{0.22f, 0.95f}, {-0.52f, -0.08f}, {-0.04f, -0.08f}, {-0.22f, -0.95f}, {0.54f, 0.12f}, {0.06f, 0.12f}}};
    return InPolygon(p, bolt);
}

// Both strokes have radius 0.13 and share the point (-0.16, -0.42), so they join in a rounded
// corner without a gap.
bool InCheck(Point p) {
    return InCapsule(p, {-0.58f, 0.02f}, {-0.16f, -0.42f}, 0.13f) ||
           InCapsule(p, {-0.16f, -0.42f}, {0.62f, 0.46f}, 0.13f);
}

} // namespace

SpriteTexturePtr BoltSprite() {
    static const SpriteTexturePtr bolt = MakeMask(InBolt);
    return bolt;
}

SpriteTexturePtr CheckSprite() {
    static const SpriteTexturePtr check = MakeMask(InCheck);
    return check;
}

} // namespace quill::OfferIcons
