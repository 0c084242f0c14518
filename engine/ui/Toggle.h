// Toggle: an on/off switch. A press released over the toggle's object (or any child of it: a row
// with its label and its switch is one toggle) flips it. Its looks follow the state: the knob
// slides from the track's start to its end (its anchors' and pivot's x move from 0 to 1, mirrored
// when right to left), and the track's colour blends from offColor to onColor, over switchSeconds
// of game time. onValueChanged hears every change (from the pointer or from SetIsOn). With tracing
// on, a flip by the pointer is traced as the action "toggle" with the object's name.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/ui/UiEvent.h"
#include "engine/ui/UiPointer.h"

namespace quill {

class Graphic;
class RectTransform;

class Toggle : public Component, public IUiPointerHandler {
public:
    /// Off: presses are declined and the state stays.
    bool interactable = true;
    /// The knob rests at the right end when off and at the left end when on (right-to-left
    /// languages read a switch from the right).
    bool rightToLeft = false;
    /// Slides along the track; laid out as a one-point anchor on the track, sized by the caller.
    Ref<RectTransform> knobRect;
    /// Takes onColor while on and offColor while off (a blend while it switches).
    Ref<Graphic> trackGraphic;
    Color onColor = Color::White();
    Color offColor{0.5f, 0.5f, 0.5f, 1.0f};
    /// Seconds the knob takes from one end to the other; 0 switches at once.
    float switchSeconds = 0.12f;

    UiEvent<bool> onValueChanged;

    bool IsOn() const { return isOn; }
    /// Sets the state; notifies onValueChanged when it changes.
    void SetIsOn(bool on);
    /// The same without notifying (code mirroring a setting into the switch).
    void SetIsOnWithoutNotify(bool on);
    /// Puts the knob and the track at the state's end at once (a panel opening).
    void SnapToState();
    /// Where the knob is between the off end (0) and the on end (1).
    float KnobPosition() const { return knobPosition; }
    /// Interactable here and in every CanvasGroup above.
    bool IsInteractable() const;

    bool OnUiPress(const UiPointerEvent& event) override;
    void OnUiRelease(const UiPointerEvent& event, bool over) override;
    void OnUiCancel() override { pressed = false; }

protected:
    void Start() override { SnapToState(); }
    /// Steps the knob towards its end and writes the looks while they change.
    void LateUpdate() override;

private:
    void Set(bool on, bool notify);
    void ApplyLooks();

    bool isOn = false;
    bool pressed = false;
    float knobPosition = 0.0f;
    /// The looks as last written, so a resting toggle costs its layout nothing.
    float shownPosition = -1.0f;
    bool shownRightToLeft = false;
};

} // namespace quill
