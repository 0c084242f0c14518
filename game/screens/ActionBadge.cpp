#include "game/screens/ActionBadge.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace quill {

bool ActionBadge::Flies() const { return !Math::Equal(targetPosition, Vector3(0.0f, 0.0f, 0.0f)); }

void ActionBadge::Start() {
    // The alphas the badge was given are where the fade begins.
    if (const quill::Image* image = Image.Get())
        imageAlpha = image->color.a;
    if (const Text* text = MinusOneText.Get())
        textAlpha = text->color.a;
    if (!Flies())
        GetScene().Destroy(&GetGameObject(), maxLifetime);
}

void ActionBadge::Update() {
    Fade();
    if (Flies() && !removed)
        FlyToTarget();
}

void ActionBadge::Fade() {
    // One fade from the first frame to transparency in fadeDuration. (Restarting a fade of the full
    // duration from the current alpha every frame would only ever reach about a third of the way
    // by the time a one-second badge is removed, and the badge would blink out.)
    fadeElapsed += Time::deltaTime();
    const float remaining = fadeDuration > 0.0f ? Math::Clamp01(1.0f - fadeElapsed / fadeDuration) : 0.0f;
    if (quill::Image* image = Image.Get())
        image->color.a = imageAlpha * remaining;
    if (Text* text = MinusOneText.Get())
        text->color.a = textAlpha * remaining;
}

void ActionBadge::FlyToTarget() {
    const Vector3 position = LocalPosition();
    const float step = Math::Clamp01(movementSpeed * Time::deltaTime());
    const Vector3 next = position + (targetPosition - position) * step;
    SetLocalPosition(next);
    if (Math::Distance(next, targetPosition) < minimumDistanceToTarget) {
        removed = true;
        GetScene().Destroy(&GetGameObject());
    }
}

Vector3 ActionBadge::LocalPosition() const {
    if (const RectTransform* rect = GetGameObject().GetComponent<RectTransform>()) {
        const Vector2 anchored = rect->AnchoredPosition();
        return {anchored.x, anchored.y, GetTransform().LocalPosition().z};
    }
    return GetTransform().LocalPosition();
}

void ActionBadge::SetLocalPosition(const Vector3& position) {
    if (RectTransform* rect = GetGameObject().GetComponent<RectTransform>()) {
        rect->SetAnchoredPosition({position.x, position.y});
        return;
    }
    GetTransform().SetLocalPosition(position);
}

} // namespace quill
