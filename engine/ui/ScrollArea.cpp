#include "engine/ui/ScrollArea.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace quill {

namespace {

// Below this speed (canvas units per second) momentum stops.
constexpr float RestingSpeed = 1.0f;
// How quickly the measured drag speed follows the finger (per second).
constexpr float SpeedSmoothing = 10.0f;
// How stiffly an end resists a pull: higher gives less.
constexpr float EndStiffness = 0.55f;

/// How far content pulled `overshoot` beyond an end shows: less and less as it goes, never more
/// than the viewport.
float Stretched(float overshoot, float viewSize) {
    if (viewSize <= 0.0f)
        return 0.0f;
    return (1.0f - 1.0f / (std::abs(overshoot) * EndStiffness / viewSize + 1.0f)) * viewSize * Math::Sign(overshoot);
}

/// A critically damped spring toward `target` over about `smoothTime` seconds.
float SpringTowards(float current, float target, float& speed, float smoothTime, float deltaTime) {
    smoothTime = std::max(smoothTime, 1e-4f);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (speed + omega * change) * deltaTime;
    speed = (speed - omega * temp) * decay;
    float next = target + (change + temp) * decay;
    // Never overshoot the target.
    if ((target - current > 0.0f) == (next > target)) {
        next = target;
        speed = 0.0f;
    }
    return next;
}

} // namespace

RectTransform* ScrollArea::Viewport() const { return GetGameObject().GetComponent<RectTransform>(); }

float ScrollArea::ScrollOffset() {
    RectTransform* view = Viewport();
    RectTransform* list = content.Get();
    if (!view || !list)
        return 0.0f;
    return list->GetRect().Max().y - view->GetRect().Max().y;
}

float ScrollArea::MaxScrollOffset() {
    RectTransform* view = Viewport();
    RectTransform* list = content.Get();
    if (!view || !list)
        return 0.0f;
    return std::max(0.0f, list->GetRect().size.y - view->GetRect().size.y);
}

void ScrollArea::MoveContentTo(float offset) {
    RectTransform* list = content.Get();
    if (!list)
        return;
    const float change = offset - ScrollOffset();
    if (change != 0.0f)
        list->SetAnchoredPosition(list->AnchoredPosition() + Vector2(0.0f, change));
}

void ScrollArea::SetScrollOffset(float offset) {
    velocity = 0.0f;
    MoveContentTo(std::clamp(offset, 0.0f, MaxScrollOffset()));
    lastOffset = ScrollOffset();
}

Vector2 ScrollArea::VisibleRange() {
    RectTransform* view = Viewport();
    RectTransform* list = content.Get();
    if (!view || !list)
        return {0.0f, 0.0f};
    const float height = list->GetRect().size.y;
    const float offset = ScrollOffset();
    return {std::clamp(offset, 0.0f, height), std::clamp(offset + view->GetRect().size.y, 0.0f, height)};
}

bool ScrollArea::IsVisible(RectTransform& item) {
    RectTransform* view = Viewport();
    if (!view)
        return false;
    const UiRect& shown = view->GetRect();
    const UiRect& rect = item.GetRect();
    return rect.Max().y > shown.min.y && rect.min.y < shown.Max().y;
}

bool ScrollArea::OnUiPress(const UiPointerEvent& event) {
    RectTransform* view = Viewport();
    if (!view || !content)
        return false;
    // A touch stops the list; the drag then starts from where it is (even mid-spring).
    dragging = true;
    velocity = 0.0f;
    pressPointerY = view->ScreenToLayout(event.pressPosition).y;
    const float offset = ScrollOffset(), maxOffset = MaxScrollOffset();
    // Undo the stretch, so grabbing content pulled beyond an end does not make it jump.
    pressOffset = offset;
    if (offset < 0.0f || offset > maxOffset) {
        const float end = offset < 0.0f ? 0.0f : maxOffset;
        const float shown = offset - end, viewSize = view->GetRect().size.y;
        const float ratio = std::clamp(std::abs(shown) / std::max(viewSize, 1e-6f), 0.0f, 0.999f);
        pressOffset = end + Math::Sign(shown) * (viewSize / EndStiffness) * (1.0f / (1.0f - ratio) - 1.0f);
    }
    lastOffset = offset;
    OnUiDrag(event);
    return true;
}

void ScrollArea::OnUiDrag(const UiPointerEvent& event) {
    RectTransform* view = Viewport();
    if (!dragging || !view)
        return;
    // Dragging up (pointer y grows) moves the content up: the offset grows.
    const float wanted = pressOffset + view->ScreenToLayout(event.position).y - pressPointerY;
    const float maxOffset = MaxScrollOffset(), viewSize = view->GetRect().size.y;
    float offset = wanted;
    if (wanted < 0.0f)
        offset = Stretched(wanted, viewSize);
    else if (wanted > maxOffset)
        offset = maxOffset + Stretched(wanted - maxOffset, viewSize);
    MoveContentTo(offset);
}

void ScrollArea::OnUiRelease(const UiPointerEvent&, bool) { dragging = false; }

void ScrollArea::LateUpdate() {
    if (!content || !Viewport())
        return;
    const float deltaTime = Time::deltaTime();
    if (deltaTime <= 0.0f)
        return;
    const float offset = ScrollOffset();
    if (dragging) {
        // The speed of the finger, smoothed, becomes the momentum at release.
        const float measured = (offset - lastOffset) / deltaTime;
        velocity = Math::LerpUnclamped(velocity, measured, std::min(1.0f, SpeedSmoothing * deltaTime));
        lastOffset = offset;
        return;
    }
    Glide(deltaTime, MaxScrollOffset());
    lastOffset = ScrollOffset();
}

void ScrollArea::Glide(float deltaTime, float maxOffset) {
    float offset = ScrollOffset();
    if (offset < 0.0f || offset > maxOffset) {
        const float end = offset < 0.0f ? 0.0f : maxOffset;
        offset = SpringTowards(offset, end, velocity, elasticity, deltaTime);
        if (std::abs(offset - end) < 0.01f) {
            offset = end;
            velocity = 0.0f;
        }
    } else if (inertia && velocity != 0.0f) {
        velocity *= std::pow(std::clamp(decelerationRate, 0.0f, 1.0f), deltaTime);
        if (std::abs(velocity) < RestingSpeed)
            velocity = 0.0f;
        offset += velocity * deltaTime;
    } else {
        velocity = 0.0f;
    }
    MoveContentTo(offset);
}

} // namespace quill
