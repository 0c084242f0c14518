// ScrollArea: a vertical list viewport. Its own rect is the viewport (what lies outside it is
// clipped, for drawing and for the pointer); `content` is a child rect taller than the viewport
// that the player drags up and down. A release keeps the content moving with the drag's speed,
// slowing down (momentum); pulled beyond either end the content follows the finger less and less
// and springs back when let go (elastic ends). Long lists ask VisibleRange() to build or show only
// the rows in view. Motion runs on game time in LateUpdate.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/ui/UiPointer.h"

namespace quill {

class RectTransform;

class ScrollArea : public Component, public IUiPointerHandler {
public:
    Ref<RectTransform> content;
    /// Keep moving after a release.
    bool inertia = true;
    /// The fraction of its speed the content keeps after one second of momentum.
    float decelerationRate = 0.135f;
    /// Seconds the content takes, roughly, to spring back from beyond an end.
    float elasticity = 0.1f;

    /// How far the content is scrolled: its top's distance above the viewport's top, canvas units
    /// (0 at the top; MaxScrollOffset() at the bottom; beyond either while pulled elastically).
    float ScrollOffset();
    /// Sets the offset (clamped to the ends) and stops any motion.
    void SetScrollOffset(float offset);
    /// Content height less viewport height, never below 0.
    float MaxScrollOffset();
    /// Canvas units per second; positive scrolls toward the bottom of the list.
    float Velocity() const { return velocity; }
    bool IsDragging() const { return dragging; }
    /// The span of the content in view, as distances below the content's top: (first, last).
    Vector2 VisibleRange();
    /// Some part of `item` (a rect inside the content) lies in the viewport.
    bool IsVisible(RectTransform& item);

    bool OnUiPress(const UiPointerEvent& event) override;
    void OnUiDrag(const UiPointerEvent& event) override;
    void OnUiRelease(const UiPointerEvent& event, bool over) override;
    void OnUiCancel() override { dragging = false; }
    bool TakesDrags() const override { return true; }

protected:
    void LateUpdate() override;

private:
    RectTransform* Viewport() const;
    void MoveContentTo(float offset);
    void Glide(float deltaTime, float maxOffset);

    bool dragging = false;
    float pressPointerY = 0.0f; // layout units, at the press
    float pressOffset = 0.0f;   // unstretched offset at the press
    float lastOffset = 0.0f;    // offset at the previous LateUpdate, for the drag's speed
    float velocity = 0.0f;
};

} // namespace quill
