/*
 * Turns pointer presses and code calls into one bounded number, and mirrors that number in the
 * anchors of two linked rects. A pointer position becomes a fraction of the track, then a value,
 * and joins the code setters in Set, which constrains, stores, updates the visuals and notifies in
 * that order. The dragging flag ties a press to its later drags and its release.
 */
#include "engine/ui/Slider.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace quill {

// A reversed range is sorted first, since std::clamp needs low <= high. NaN and both infinities
// become the low bound.
float Slider::Constrain(float newValue) const {
    const float low = std::min(minValue, maxValue), high = std::max(minValue, maxValue);
    float constrained = std::isfinite(newValue) ? std::clamp(newValue, low, high) : low;
    if (wholeNumbers)
        constrained = std::nearbyint(constrained);
    return constrained;
}

void Slider::Set(float newValue, bool notify) {
    const float constrained = Constrain(newValue);
    if (constrained == value)
        return;
    // Stored before listeners run, so one that reads Value() sees the new number and one that sets
    // the same number again returns early.
    value = constrained;
    UpdateVisuals();
    if (notify)
        onValueChanged.Invoke(value);
}

void Slider::SetValue(float newValue) { Set(newValue, true); }

void Slider::SetValueWithoutNotify(float newValue) { Set(newValue, false); }

float Slider::NormalizedValue() const { return Math::InverseLerp(minValue, maxValue, value); }

void Slider::SetNormalizedValue(float fraction) { SetValue(Math::Lerp(minValue, maxValue, fraction)); }

void Slider::UpdateVisuals() {
    // Anchors are set only when they differ, so a resting slider costs its layout nothing.
    const float fraction = rightToLeft ? 1.0f - NormalizedValue() : NormalizedValue();
    // Value 3 in 0..10 fills 0 to 0.3; right to left the fraction becomes 0.7 and the fill spans
    // 0.7 to 1.
    const Vector2 fillMin(rightToLeft ? fraction : 0.0f, 0.0f), fillMax(rightToLeft ? 1.0f : fraction, 1.0f);
    if (RectTransform* fill = fillRect.Get(); fill && (fill->AnchorMin() != fillMin || fill->AnchorMax() != fillMax))
        fill->SetAnchors(fillMin, fillMax);
    if (RectTransform* handle = handleRect.Get();
        handle && (handle->AnchorMin().x != fraction || handle->AnchorMax().x != fraction))
        handle->SetAnchors({fraction, handle->AnchorMin().y}, {fraction, handle->AnchorMax().y});
}

void Slider::SetFromPointer(const Vector2& screenPoint) {
    RectTransform* rect = GetGameObject().GetComponent<RectTransform>();
    if (!rect)
        return;
    const UiRect& track = rect->GetRect();
    const Vector2 point = rect->ScreenToLayout(screenPoint);
    // A track starting at 100 and 200 wide gives 0.25 for a pointer at 150, or 0.75 right to left.
    const float fromLeft = track.size.x > 0.0f ? (point.x - track.min.x) / track.size.x : 0.0f;
    SetNormalizedValue(rightToLeft ? 1.0f - fromLeft : fromLeft);
}

bool Slider::OnUiPress(const UiPointerEvent& event) {
    if (!interactable || !event.groupsInteractable)
        return false;
    dragging = true;
    SetFromPointer(event.position);
    return true;
}

void Slider::OnUiDrag(const UiPointerEvent& event) {
    if (dragging && interactable && event.groupsInteractable)
        SetFromPointer(event.position);
}

void Slider::OnUiRelease(const UiPointerEvent&, bool) {
    if (!dragging)
        return;
    // Cleared first, so listeners already see IsDragging() as false.
    dragging = false;
    onEndDrag.Invoke();
    // Handlers may add components; those hear the next drag.
    const auto& components = GetGameObject().Components();
    const size_t count = components.size();
    // Indexing with both bounds stays in range when a handler makes the component list reallocate
    // or shrink.
    for (size_t i = 0; i < count && i < components.size(); ++i)
        if (auto* handler = dynamic_cast<IEndDragHandler*>(components[i].get()))
            handler->OnEndDrag();
}

} // namespace quill
