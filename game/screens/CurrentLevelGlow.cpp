/*
 * Drives a halo's glow alpha and the sparks' places from one clock, elapsed. Enabling sets the
 * clock to zero and poses everything at once, without waiting for an update. Each update then
 * advances the clock and poses again, with PointOnRim turning a spark's share of the lap into a
 * place.
 */
#include "game/screens/CurrentLevelGlow.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <cmath>

namespace quill {

Vector2 CurrentLevelGlow::PointOnRim(const Vector2& size, float fraction) {
    const float perimeter = 2.0f * (size.x + size.y);
    if (perimeter <= 0.0f)
        return Vector2(0.0f);
    // Whole laps drop out here, so the fraction may keep growing. On a 300 by 100 rect, 1.5 leaves
    // 400 of 800 units: past the top (300) and the right side (100), at the bottom right corner
    // (150, -50).
    float along = (fraction - std::floor(fraction)) * perimeter;
    const Vector2 half = size * 0.5f;
    if (along < size.x)
        return {-half.x + along, half.y};
    along -= size.x;
    if (along < size.y)
        return {half.x, half.y - along};
    along -= size.y;
    if (along < size.x)
        return {half.x - along, -half.y};
    along -= size.x;
    return {-half.x, -half.y + along};
}

void CurrentLevelGlow::OnEnable() {
    elapsed = 0.0f;
    Animate();
}

void CurrentLevelGlow::Update() {
    elapsed += Time::deltaTime();
    Animate();
}

void CurrentLevelGlow::Animate() {
    if (Image* halo = Halo.Get()) {
        // 0 at the start, 1 after half of BreathSeconds, 0 again after the whole.
        const float breath = 0.5f - 0.5f * std::cos(elapsed / BreathSeconds * 2.0f * Math::Pi);
        halo->glowColor.a = Math::Lerp(LowGlowAlpha, HighGlowAlpha, breath);
    }
    RectTransform* own = GetGameObject().GetComponent<RectTransform>();
    if (!own || Sparks.empty())
        return;
    const Vector2 size = own->GetRect().size;
    const float lap = elapsed / LapSeconds;
    for (size_t i = 0; i < Sparks.size(); ++i)
        if (RectTransform* spark = Sparks[i].Get())
            spark->SetAnchoredPosition(
                PointOnRim(size, lap + static_cast<float>(i) / static_cast<float>(Sparks.size())));
}

} // namespace quill
