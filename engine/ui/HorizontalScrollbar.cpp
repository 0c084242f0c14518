/*
 * Keeps a normalised value and moves the content rect sideways to match it. A drag is measured
 * from the pointer position and value stored at the press, then goes through SetValue, which
 * clamps and applies it. The position is applied again in LateUpdate, so the value, not the
 * content's position, is what counts.
 */
#include "engine/ui/HorizontalScrollbar.h"

#include "engine/core/GameObject.h"
#include "engine/math/Math.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace quill {

RectTransform* HorizontalScrollbar::Viewport() const { return GetGameObject().GetComponent<RectTransform>(); }

float HorizontalScrollbar::ScrollableWidth() {
    RectTransform* view = Viewport();
    RectTransform* list = content.Get();
    if (!view || !list)
        return 0.0f;
    return std::max(0.0f, list->GetRect().size.x - view->GetRect().size.x);
}

void HorizontalScrollbar::SetValue(float newValue) {
    value = Math::Clamp01(newValue);
    ApplyValue();
}

void HorizontalScrollbar::ApplyValue() {
    RectTransform* view = Viewport();
    RectTransform* list = content.Get();
    if (!view || !list)
        return;
    // The content's left edge sits `value` of the scrollable width left of the viewport's.
    const float wanted = view->GetRect().min.x - value * ScrollableWidth();
    // Shifting by the difference works whatever the content's anchors are. With the viewport's
    // left at 0, 500 units to scroll and value 0.5, the left edge belongs at -250.
    const float change = wanted - list->GetRect().min.x;
    if (change != 0.0f)
        list->SetAnchoredPosition(list->AnchoredPosition() + Vector2(change, 0.0f));
}

bool HorizontalScrollbar::OnUiPress(const UiPointerEvent& event) {
    RectTransform* view = Viewport();
    if (!view || !content)
        return false;
    // The flag and both press values must be set before OnUiDrag, which ignores calls while not
    // dragging and measures from them.
    dragging = true;
    pressPointerX = view->ScreenToLayout(event.pressPosition).x;
    pressValue = value;
    OnUiDrag(event);
    return true;
}

void HorizontalScrollbar::OnUiDrag(const UiPointerEvent& event) {
    RectTransform* view = Viewport();
    const float width = ScrollableWidth();
    // Content no wider than the viewport cannot scroll, and would make the division below one by
    // zero.
    if (!dragging || !view || width <= 0.0f)
        return;
    // Dragging left (x shrinks) brings the content's right part into view: the value grows.
    SetValue(pressValue - (view->ScreenToLayout(event.position).x - pressPointerX) / width);
}

} // namespace quill
