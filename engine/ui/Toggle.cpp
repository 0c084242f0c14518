/*
 * Holds a boolean that a completed press or a caller can change, and animates a knob and a track
 * colour after it. State and looks are separate: Set changes isOn and notifies at once, while
 * LateUpdate moves knobPosition towards it over the following frames, and ApplyLooks writes the
 * result to the linked objects.
 */
#include "engine/ui/Toggle.h"

#include "engine/core/EventTrace.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

#include <string>

namespace quill {

bool Toggle::IsInteractable() const { return interactable && CanvasGroup::AllowsInteraction(GetGameObject()); }

void Toggle::SetIsOn(bool on) { Set(on, true); }

void Toggle::SetIsOnWithoutNotify(bool on) { Set(on, false); }

void Toggle::Set(bool on, bool notify) {
    if (on == isOn)
        return;
    isOn = on;
    if (notify)
        onValueChanged.Invoke(isOn);
}

void Toggle::SnapToState() {
    knobPosition = isOn ? 1.0f : 0.0f;
    ApplyLooks();
}

bool Toggle::OnUiPress(const UiPointerEvent& event) {
    if (!interactable || !event.groupsInteractable)
        return false;
    pressed = true;
    return true;
}

void Toggle::OnUiRelease(const UiPointerEvent& event, bool over) {
    const bool wasPressed = pressed;
    // Cleared before the checks, so a release that is refused still ends the press.
    pressed = false;
    if (!wasPressed || !over || !interactable || !event.groupsInteractable)
        return;
    if (EventTrace::Active()) {
        const std::string& name = GetGameObject().name;
        EventTrace::EmitAction("toggle", name.empty() ? GetGameObject().Identity() : name);
    }
    Set(!isOn, true);
}

void Toggle::LateUpdate() {
    const float target = isOn ? 1.0f : 0.0f;
    if (knobPosition != target) {
        // A 0.03 s frame with switchSeconds at 0.12 moves the knob by 0.25, so a full switch takes
        // four such frames.
        const float step = switchSeconds > 0.0f ? Time::deltaTime() / switchSeconds : 1.0f;
        knobPosition = Math::MoveTowards(knobPosition, target, step);
    }
    ApplyLooks();
}

void Toggle::ApplyLooks() {
    // shownPosition starts at -1, outside the knob's 0..1, so the first call always writes.
    if (knobPosition == shownPosition && rightToLeft == shownRightToLeft)
        return;
    shownPosition = knobPosition;
    shownRightToLeft = rightToLeft;
    // The pivot follows the anchor, so the knob touches the track's ends at 0 and 1.
    const float x = rightToLeft ? 1.0f - knobPosition : knobPosition;
    if (RectTransform* knob = knobRect.Get()) {
        knob->SetAnchors({x, knob->AnchorMin().y}, {x, knob->AnchorMax().y});
        knob->SetPivot({x, knob->Pivot().y});
    }
    // The blend follows knobPosition, not x, so mirroring leaves the colours alone.
    if (Graphic* track = trackGraphic.Get())
        track->color = Math::Lerp(offColor, onColor, knobPosition);
}

} // namespace quill
