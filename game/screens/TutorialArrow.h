// TutorialArrow: the arrow that points a new player at the very first shape's start point. Its
// shaft grows (the slider's fill), then its head blinks in, and the loop starts again. It is an
// interface object laid over the 3D scene: each frame it puts its tip on the screen position of
// a world point (so it stays on the start point while the camera shakes), and it comes from the
// side of the screen with the more room.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace quill {

class GameObject;
class Slider;

class TutorialArrow : public Component {
public:
    // Set in the arrow's template.
    /// The shaft: its fill grows from minValue to maxValue.
    Slider* ArrowSlider = nullptr;
    GameObject* ArrowHead = nullptr;
    /// Loops a second, at 1.
    float speed = 1.0f;

    float lerpArrowSliderTValue = 0.0f;
    float lerpArrowHeadValue = 0.0f;
    float lerpArrowHeadTValue = 0.0f;

    /// Puts the tip on the screen position of `worldPoint` from now on (through the main camera).
    void PointAt(const Vector3& worldPoint);
    /// The world point the tip is on.
    const Vector3& TargetPoint() const { return targetPoint; }
    /// The arrow comes from the right of its point (it points left).
    bool PointsLeft() const { return pointsLeft; }
    /// Its point lies in the lower half of the screen (as last placed).
    bool PointsInLowerHalf() const { return pointsLow; }

protected:
    void Start() override;
    void Update() override;
    void LateUpdate() override;

private:
    void GrowShaft(float step);
    void BlinkHead(float step);
    void Place();
    /// Mirrors the arrow's parts about its vertical middle.
    void Mirror();

    Vector3 targetPoint{0.0f, 0.0f, 0.0f};
    bool hasTarget = false;
    bool pointsLeft = false;
    bool pointsLow = false;
};

} // namespace quill
