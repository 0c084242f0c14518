/*
 * Turns a press and a release over the widget into a click, and shows the state through tint and
 * scale. The pointer handlers only change `pressed`; Update reads it each time to pick the colour
 * and move the scale towards its target. A press is dropped when the button stops being usable or
 * is disabled.
 */
#include "engine/ui/Button.h"

#include "engine/core/EventTrace.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

#include <string>

namespace quill {

void Button::Awake() {
    // A graphic that was assigned beforehand is kept.
    if (!targetGraphic)
        targetGraphic = GetGameObject().GetComponent<Graphic>();
}

bool Button::IsInteractable() const { return interactable && CanvasGroup::AllowsInteraction(GetGameObject()); }

bool Button::OnUiPress(const UiPointerEvent& event) {
    if (!interactable || !event.groupsInteractable)
        return false;
    pressed = true;
    return true;
}

void Button::OnUiRelease(const UiPointerEvent& event, bool over) {
    // Cleared before the checks, so a release that does not click still ends the press.
    const bool wasPressed = pressed;
    pressed = false;
    if (!wasPressed || !over || !interactable || !event.groupsInteractable)
        return;
    if (EventTrace::Active()) {
        // Scripts and traces name buttons by their object's name; an unnamed one by its identity.
        const std::string& name = GetGameObject().name;
        EventTrace::EmitAction("click", name.empty() ? GetGameObject().Identity() : name);
    }
    onClick.Invoke();
}

void Button::Update() {
    const bool usable = IsInteractable();
    // A press interrupted this way does not click on release, even if the button is usable again
    // by then.
    if (!usable)
        pressed = false;
    if (Graphic* graphic = targetGraphic.Get())
        graphic->tint = !usable ? disabledColor : (pressed ? pressedColor : normalColor);

    // The scale is written only while it changes, so other code may scale a resting button.
    const float target = pressed ? pressedScale : 1.0f;
    if (currentScale == target)
        return;
    // With the defaults the scale moves 0.06 / 0.08 = 0.75 per second, so 0.015 in a 0.02 s frame.
    // Zero seconds gives a step of 1 and avoids the division.
    const float step = pressSeconds > 0.0f ? std::abs(1.0f - pressedScale) / pressSeconds * Time::deltaTime() : 1.0f;
    ApplyScale(Math::MoveTowards(currentScale, target, step));
}

void Button::OnDisable() {
    pressed = false;
    if (currentScale != 1.0f)
        ApplyScale(1.0f);
}

void Button::ApplyScale(float scale) {
    currentScale = scale;
    const Vector3 old = GetTransform().LocalScale();
    GetTransform().SetLocalScale({scale, scale, old.z});
}

} // namespace quill
