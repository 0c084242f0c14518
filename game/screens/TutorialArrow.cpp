/*
 * Runs an arrow's looping animation and keeps its tip on a projected world point. Update fills the
 * slider until it reaches maxValue, then hands over to the head phase, which ends by resetting
 * both. LateUpdate places the arrow after the frame's updates; until PointAt has given a target,
 * placing is skipped while the animation still runs.
 */
#include "game/screens/TutorialArrow.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/ui/Polyline.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"

namespace quill {

void TutorialArrow::PointAt(const Vector3& worldPoint) {
    targetPoint = worldPoint;
    hasTarget = true;
    Place();
}

void TutorialArrow::Start() {
    if (ArrowHead)
        ArrowHead->SetActive(false);
}

void TutorialArrow::Update() {
    if (!ArrowSlider)
        return;
    const float step = Time::deltaTime() * speed;
    if (ArrowSlider->Value() < ArrowSlider->maxValue)
        GrowShaft(step);
    else
        BlinkHead(step);
}

void TutorialArrow::GrowShaft(float step) {
    // At speed 1 the shaft takes about a second to fill, and the head phase about another.
    lerpArrowSliderTValue += step;
    ArrowSlider->SetValue(Math::Lerp(ArrowSlider->minValue, ArrowSlider->maxValue, lerpArrowSliderTValue));
}

void TutorialArrow::BlinkHead(float step) {
    lerpArrowHeadTValue += step;
    lerpArrowHeadValue = Math::Clamp01(lerpArrowHeadTValue);
    // The head stays hidden for the first half of its phase and shows for the second.
    if (lerpArrowHeadValue >= 0.5f && lerpArrowHeadValue < 1.0f && ArrowHead && !ArrowHead->ActiveSelf())
        ArrowHead->SetActive(true);
    if (lerpArrowHeadValue < 1.0f)
        return;
    // Emptying the slider is what sends Update back to GrowShaft; the counters go to zero with it,
    // or the next shaft would start partly grown.
    ArrowSlider->SetValue(ArrowSlider->minValue);
    lerpArrowSliderTValue = lerpArrowHeadTValue = lerpArrowHeadValue = 0.0f;
    if (ArrowHead)
        ArrowHead->SetActive(false);
}

void TutorialArrow::LateUpdate() { Place(); }

void TutorialArrow::Place() {
    auto* rect = GetGameObject().GetComponent<RectTransform>();
    RectTransform* container = ParentRectTransform(GetGameObject());
    Camera* camera = Camera::Main();
    if (!hasTarget || !rect || !container || !camera)
        return;
    const Vector3 screen = camera->WorldToScreenPoint(targetPoint);
    const UiRect& area = container->GetRect();
    // Taking off area.min measures the point from the container's lower left corner, where the
    // anchors below are put.
    const Vector2 point = container->ScreenToLayout({screen.x, screen.y}) - area.min;
    pointsLow = point.y < area.size.y * 0.5f;
    // From the wider side: a start point on the left half gets an arrow from its right.
    if (const bool left = point.x < area.size.x * 0.5f; left != pointsLeft) {
        // Mirror flips whatever is there now, so it may run only when the side changes.
        pointsLeft = left;
        Mirror();
    }
    rect->SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
    // The pivot lies on the tip's edge, so the tip and not the middle lands on the point.
    rect->SetPivot({pointsLeft ? 0.0f : 1.0f, 0.5f});
    if (rect->AnchoredPosition() != point)
        rect->SetAnchoredPosition(point);
}

void TutorialArrow::Mirror() {
    if (ArrowSlider)
        ArrowSlider->rightToLeft = pointsLeft;
    for (RectTransform* part : GetGameObject().GetComponentsInChildren<RectTransform>(true)) {
        // Place sets the arrow's own rect, so only the parts under it are flipped.
        if (&part->GetGameObject() == &GetGameObject())
            continue;
        const Vector2 min = part->AnchorMin(), max = part->AnchorMax();
        // Min and max trade places to stay in order: anchors 0.2 to 0.5 become 0.5 to 0.8.
        part->SetAnchors({1.0f - max.x, min.y}, {1.0f - min.x, max.y});
        part->SetPivot({1.0f - part->Pivot().x, part->Pivot().y});
        part->SetAnchoredPosition({-part->AnchoredPosition().x, part->AnchoredPosition().y});
        if (auto* line = part->GetGameObject().GetComponent<Polyline>()) {
            std::vector<Vector2> points = line->Points();
            for (Vector2& p : points)
                p.x = -p.x;
            line->SetPoints(points);
        }
    }
}

} // namespace quill
