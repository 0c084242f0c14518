// Button: a widget that clicks when pressed and released over it. Its looks are colour tints laid
// over its target graphic (normal, pressed, disabled) and a short press animation that shrinks it
// about its pivot while held. Listeners on onClick are the button's action; code that reuses a
// panel replaces them (onClick.RemoveAllListeners(), then AddListener). With tracing on, a click
// is traced as the action "click" with the button object's name ("click 12 Play" in the log).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiEvent.h"
#include "engine/ui/UiPointer.h"

namespace quill {

class Button : public Component, public IUiPointerHandler {
public:
    /// Off: the button shows its disabled look and ignores presses (it still catches them).
    bool interactable = true;
    /// The graphic the tints go to; the first Graphic on the button's object when left empty.
    Ref<Graphic> targetGraphic;
    Color normalColor = Color::White();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.6f, 0.6f, 0.6f, 0.5f};
    /// The scale while held, and the seconds (game time) the press animation takes either way.
    float pressedScale = 0.94f;
    float pressSeconds = 0.08f;

    UiEvent<> onClick;

    /// Interactable here and in every CanvasGroup above.
    bool IsInteractable() const;
    /// The pointer is held on the button.
    bool IsPressed() const { return pressed; }

    bool OnUiPress(const UiPointerEvent& event) override;
    void OnUiRelease(const UiPointerEvent& event, bool over) override;
    void OnUiCancel() override { pressed = false; }

protected:
    void Awake() override;
    /// Applies the look of the current state and steps the press animation.
    void Update() override;
    void OnDisable() override;

private:
    void ApplyScale(float scale);

    bool pressed = false;
    float currentScale = 1.0f;
};

} // namespace quill
