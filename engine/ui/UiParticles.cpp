/*
 * Draws each particle as one square quad whose corner radius is half its side, which makes it a
 * disc with a halo around it. Emit reads the particle system afresh on each call and keeps nothing
 * between calls, while the draw context supplies the map to pixels, the clip and the inherited
 * alpha.
 */
#include "engine/ui/UiParticles.h"

#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDrawList.h"

#include <algorithm>

namespace quill {

namespace {

// Room beyond a dot's glow for its antialiased rim, in pixels.
constexpr float EdgeMargin = 1.5f;

/// `color` with its brightest channel at most 1 and its alpha times `alpha`.
Color DisplayRange(const Color& color, float alpha) {
    // The 1 in the list leaves colours already in range unchanged and keeps the divisor from being
    // zero: (2, 1, 0.5) becomes (1, 0.5, 0.25), but (0.5, 0.2, 0) stays as it is.
    const float brightest = std::max({color.r, color.g, color.b, 1.0f});
    return {color.r / brightest, color.g / brightest, color.b / brightest, std::clamp(color.a * alpha, 0.0f, 1.0f)};
}

} // namespace

const ParticleSystem* UiParticles::System() const { return GetGameObject().GetComponent<ParticleSystem>(); }

void UiParticles::Emit(UiDrawList& list, const UiDrawContext& context, RectTransform& rect) {
    const ParticleSystem* system = System();
    if (!system || system->Particles().empty())
        return;
    const float unitScale = context.toScreen.UniformScale();
    const Vector3 origin = GetTransform().Position();
    const Vector2 centre = rect.LaidOutRect().Center();
    UiQuadStyle style;
    style.mode = UiQuadMode::Shape;
    style.clip = context.clip;
    for (const ParticleSystem::Particle& particle : system->Particles()) {
        // A particle without a positive lifetime counts as finished, so its alpha is 0 and it is
        // skipped, with no division by zero.
        const float life = particle.lifetime > 0.0f ? std::clamp(particle.age / particle.lifetime, 0.0f, 1.0f) : 1.0f;
        const Color shown = DisplayRange(particle.color * tint, (1.0f - life) * context.alpha);
        const float radius = 0.5f * std::max(particle.size, 0.0f) * unitsPerParticleUnit * unitScale;
        // The negated test also skips a NaN radius, which `radius <= 0` would let through.
        if (shown.a <= 0.0f || !(radius > 0.0f))
            continue;
        const Vector3 offset = (particle.position - origin) * unitsPerParticleUnit;
        const Vector2 at = context.toScreen.Apply(centre + Vector2(offset.x, offset.y));
        style.color = style.bottomColor = color * shown;
        style.glowColor = Color(style.color.r, style.color.g, style.color.b, style.color.a * 0.5f);
        style.cornerRadius = radius;
        style.glowSize = radius * 2.0f * std::max(glowShare, 0.0f);
        style.shapeRect = {at - Vector2(radius), Vector2(2.0f * radius)};
        // The quad has to cover disc, glow and rim, or they would be cut off: radius 10 with a
        // glowShare of 1 gives a glow of 20, a reach of 31.5 and a quad 63 pixels wide.
        const float reach = radius + style.glowSize + EdgeMargin;
        list.AddQuad({at - Vector2(reach), Vector2(2.0f * reach)}, {{0.0f, 0.0f}, {1.0f, 1.0f}}, style);
    }
}

} // namespace quill
