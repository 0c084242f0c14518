/*
 * Moves a fixed set of spark images by hand. Emit shows the first ones and hides the rest, Update
 * advances the clock, and Place derives position and opacity from the progress alone. A lit count
 * of zero means idle, and a finished burst returns there by emitting zero.
 */
#include "game/screens/PowerUpBurst.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Math.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace quill {

void PowerUpBurst::Emit(int32_t count) {
    lit = std::clamp(count, 0, static_cast<int32_t>(Sparks.size()));
    elapsed = 0.0f;
    for (int32_t i = 0; i < static_cast<int32_t>(Sparks.size()); ++i)
        if (quill::Image* image = Sparks[static_cast<size_t>(i)].Get())
            image->GetGameObject().SetActive(i < lit);
    Place(0.0f);
}

void PowerUpBurst::Update() {
    if (lit == 0)
        return;
    elapsed += Time::deltaTime();
    if (elapsed >= seconds) {
        Emit(0);
        return;
    }
    Place(elapsed / seconds);
}

// At progress 0.5 a spark has covered 0.75 of its travel, 90 of the default 120 units, at alpha
// 0.5.
void PowerUpBurst::Place(float progress) {
    // Fast out, slowing down, fading all the way.
    const float out = 1.0f - (1.0f - progress) * (1.0f - progress);
    for (int32_t i = 0; i < lit; ++i) {
        quill::Image* image = Sparks[static_cast<size_t>(i)].Get();
        if (!image)
            continue;
        // With 8 sparks lit they stand about 0.785 radians apart, the first at 0.4.
        const float angle = 6.2831853f * static_cast<float>(i) / static_cast<float>(lit) + 0.4f;
        if (RectTransform* rect = image->GetGameObject().GetComponent<RectTransform>())
            rect->SetAnchoredPosition({std::cos(angle) * travel * out, std::sin(angle) * travel * out});
        image->color.a = 1.0f - progress;
    }
}

} // namespace quill
