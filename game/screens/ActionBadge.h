// ActionBadge: a short-lived badge ("-1" over a used power-up, "+3" for won lives) that fades out
// from the moment it appears and either flies to a target point, where it is removed, or stays
// where it was put and is removed after a lifetime. It acts on its own from creation.
//
// On an interface object the badge's position is its RectTransform's anchored position (canvas
// units); on any other object it is the Transform's local position.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"

namespace quill {

class Image;
class Text;

class ActionBadge : public Component {
public:
    // Scene values.
    /// Badge picture (the used power-up's icon) and badge text; either may be empty.
    Ref<quill::Image> Image;
    Ref<Text> MinusOneText;
    /// Seconds from fully shown to fully transparent.
    float fadeDuration = 1.0f;
    /// Fraction per second of the remaining way to the target.
    float movementSpeed = 1.0f;
    /// Where the badge flies; (0, 0, 0) keeps it in place.
    Vector3 targetPosition{0.0f, 0.0f, 0.0f};
    /// A flying badge is removed once it is nearer than this to its target.
    float minimumDistanceToTarget = 1.0f;
    /// Seconds a badge that does not fly lives.
    float maxLifetime = 1.0f;

    /// The badge's position in its parent (see the header comment).
    Vector3 LocalPosition() const;

protected:
    /// A badge that does not fly is removed after maxLifetime.
    void Start() override;
    /// Fades, and flies toward the target.
    void Update() override;

private:
    bool Flies() const;
    void Fade();
    void FlyToTarget();
    void SetLocalPosition(const Vector3& position);

    float fadeElapsed = 0.0f;
    float imageAlpha = 1.0f;
    float textAlpha = 1.0f;
    bool removed = false;
};

} // namespace quill
