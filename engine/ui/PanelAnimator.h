// PanelAnimator: shows and hides a panel with a short fade and scale on game time. Show
// activates the panel and brings it in from transparent and slightly small; Hide takes it out the
// same way and deactivates it at the end. While hiding, the panel's widgets cannot be used (it
// still catches the pointer). Calling one while the other runs turns the animation around from
// where it is. The animator fades through a CanvasGroup of its own on the panel, so a group the
// panel already has keeps its settings.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"

#include <functional>

namespace quill {

class CanvasGroup;
class GameObject;

class PanelAnimator : public Component {
public:
    /// Seconds of game time for a whole show or hide; 0 switches at once.
    float duration = 0.18f;
    /// The panel's scale when hidden, relative to its resting scale.
    float hiddenScale = 0.9f;

    /// Activates `panel` and animates it in; `onShown` runs when it is fully shown. Adds an
    /// animator with the defaults when the panel has none. Null does nothing; a panel that stays
    /// inactive (an inactive parent) is shown at once.
    static void Show(GameObject* panel, std::function<void()> onShown = {});
    /// Animates `panel` out and deactivates it; `onHidden` runs after that. An inactive or null
    /// panel is left alone.
    static void Hide(GameObject* panel, std::function<void()> onHidden = {});

    /// 0 hidden … 1 shown.
    float Progress() const { return progress; }
    bool IsShowing() const { return state == StateEnum::Showing; }
    bool IsHiding() const { return state == StateEnum::Hiding; }

protected:
    void Awake() override;
    /// Deactivated mid-way (from outside): the panel gets its resting look back.
    void OnDisable() override;

private:
    enum class StateEnum { Idle, Showing, Hiding };
    static PanelAnimator& On(GameObject& panel);
    void Begin(StateEnum direction, std::function<void()> done);
    Sequence Animate(bool show, std::function<void()> done);
    void ApplyLook();
    void RestoreLook();

    Ref<CanvasGroup> fade;
    StateEnum state = StateEnum::Idle;
    SequenceHandle running = 0;
    float progress = 1.0f;
    Vector3 restingScale{1.0f, 1.0f, 1.0f};
};

} // namespace quill
