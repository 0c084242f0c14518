// HorizontalScrollbar: the 0..1 value of a sideways scroll view. Its own rect is the viewport
// (what lies outside it is clipped, for drawing and for the pointer); `content` is a child rect
// wider than the viewport. Value 0 shows the content's left end, 1 its right end. A finger drags
// the content sideways and nothing more: no momentum and no elastic ends, since whoever owns the
// view (a paged carousel) decides where it comes to rest by setting the value.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/UiPointer.h"

namespace quill {

class RectTransform;

class HorizontalScrollbar : public Component, public IUiPointerHandler {
public:
    Ref<RectTransform> content;

    /// 0..1; the content's position follows it.
    float Value() const { return value; }
    /// Clamps to 0..1 and moves the content there now.
    void SetValue(float newValue);
    /// Content width less viewport width, never below 0 (canvas units).
    float ScrollableWidth();
    bool IsDragging() const { return dragging; }

    bool OnUiPress(const UiPointerEvent& event) override;
    void OnUiDrag(const UiPointerEvent& event) override;
    void OnUiRelease(const UiPointerEvent&, bool) override { dragging = false; }
    void OnUiCancel() override { dragging = false; }
    bool TakesDrags() const override { return true; }

protected:
    /// Keeps the content where the value says when the layout changed (a new screen size).
    void LateUpdate() override { ApplyValue(); }

private:
    RectTransform* Viewport() const;
    void ApplyValue();

    float value = 0.0f;
    bool dragging = false;
    float pressPointerX = 0.0f; // layout units, at the press
    float pressValue = 0.0f;
};

} // namespace quill
