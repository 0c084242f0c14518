// Slider: a horizontal value between minValue and maxValue, set by pressing or dragging anywhere
// on the slider's rect (left end: minValue; the right end when right to left). Its fill rect's right anchor and its
// handle's anchors follow the value, so both are laid out as children spanning the slider. onValueChanged hears every
// change (from the pointer or from SetValue); when a press of the slider is released, onEndDrag and every
// IEndDragHandler on the slider's object hear it (a volume slider plays its sample then).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/UiEvent.h"
#include "engine/ui/UiPointer.h"

namespace quill {

class RectTransform;

class Slider : public Component, public IUiPointerHandler {
public:
    float minValue = 0.0f;
    float maxValue = 1.0f;
    /// Values snap to whole numbers.
    bool wholeNumbers = false;
    bool interactable = true;
    /// The minimum sits at the right end (right-to-left languages read a track from the right).
    bool rightToLeft = false;
    /// Stretched from the slider's minimum end to the value (the anchor on the value's side follows it).
    Ref<RectTransform> fillRect;
    /// Anchored at the value (both anchors' x follow it).
    Ref<RectTransform> handleRect;

    UiEvent<float> onValueChanged;
    UiEvent<> onEndDrag;

    float Value() const { return value; }
    /// Clamps (and snaps) `newValue`; notifies onValueChanged when the value changes.
    void SetValue(float newValue);
    /// The same without notifying (code mirroring a setting into the slider).
    void SetValueWithoutNotify(float newValue);
    /// The value as a fraction of the range, 0..1.
    float NormalizedValue() const;
    void SetNormalizedValue(float fraction);
    bool IsDragging() const { return dragging; }

    bool OnUiPress(const UiPointerEvent& event) override;
    void OnUiDrag(const UiPointerEvent& event) override;
    void OnUiRelease(const UiPointerEvent& event, bool over) override;
    void OnUiCancel() override { dragging = false; }
    bool TakesDrags() const override { return true; }

protected:
    void Awake() override { value = Constrain(value); }
    /// Keeps the fill and the handle at the value (links set after a value change included).
    void LateUpdate() override { UpdateVisuals(); }

private:
    float Constrain(float newValue) const;
    void Set(float newValue, bool notify);
    void SetFromPointer(const Vector2& screenPoint);
    void UpdateVisuals();

    float value = 0.0f;
    bool dragging = false;
};

} // namespace quill
