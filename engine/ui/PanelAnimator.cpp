/*
 * Eases a panel's alpha and scale between hidden and shown, both derived from one progress value
 * that a sequence moves up or down each frame. Show and Hide find or add the animator, correct its
 * progress if it was at rest, and call Begin, which replaces a running sequence with one in the
 * new direction. OnDisable settles the state if the object goes inactive before the sequence ends.
 */
#include "engine/ui/PanelAnimator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"

#include <algorithm>
#include <utility>

namespace quill {

namespace {

/// Fast at first, settling at the end.
float EaseOut(float t) {
    // Cubic: t = 0.5 leaves a rest of 0.5 and gives 1 − 0.125 = 0.875.
    const float rest = 1.0f - Math::Clamp01(t);
    return 1.0f - rest * rest * rest;
}

} // namespace

PanelAnimator& PanelAnimator::On(GameObject& panel) {
    if (auto* animator = panel.GetComponent<PanelAnimator>())
        return *animator;
    return *panel.AddComponent<PanelAnimator>();
}

void PanelAnimator::Awake() { fade = GetGameObject().AddComponent<CanvasGroup>(); }

void PanelAnimator::Show(GameObject* panel, std::function<void()> onShown) {
    if (!panel)
        return;
    // Read before SetActive, because a panel that was inactive has to start from progress 0.
    const bool wasActive = panel->ActiveInHierarchy();
    panel->SetActive(true);
    PanelAnimator& animator = On(*panel);
    if (!panel->ActiveInHierarchy()) {
        // Under an inactive parent nothing can run; it appears shown whenever the parent does.
        animator.progress = 1.0f;
        animator.RestoreLook();
        if (onShown)
            onShown();
        return;
    }
    if (!wasActive)
        animator.progress = 0.0f;
    else if (animator.state == StateEnum::Idle)
        animator.progress = 1.0f; // shown already: nothing left to animate
    animator.Begin(StateEnum::Showing, std::move(onShown));
}

void PanelAnimator::Hide(GameObject* panel, std::function<void()> onHidden) {
    // These cases return without calling `onHidden`.
    if (!panel || !panel->ActiveInHierarchy())
        return;
    PanelAnimator& animator = On(*panel);
    if (animator.state == StateEnum::Idle)
        animator.progress = 1.0f;
    animator.Begin(StateEnum::Hiding, std::move(onHidden));
}

void PanelAnimator::Begin(StateEnum direction, std::function<void()> done) {
    // Mid-animation the local scale is already reduced; taking it as the resting scale would leave
    // the panel smaller after each turnaround.
    if (state == StateEnum::Idle)
        restingScale = GetTransform().LocalScale();
    if (running)
        StopSequence(running);
    running = 0;
    state = direction;
    running = StartSequence(Animate(direction == StateEnum::Showing, std::move(done)));
}

Sequence PanelAnimator::Animate(bool show, std::function<void()> done) {
    if (CanvasGroup* group = fade.Get())
        group->interactable = show;
    for (;;) {
        // Applied before the end test, so the final 0 or 1 also reaches the panel.
        ApplyLook();
        if (show ? progress >= 1.0f : progress <= 0.0f)
            break;
        co_await NextFrame();
        // With a duration of 0.18, a frame of 0.018 s moves progress by 0.1.
        const float step = duration > 0.0f ? Time::deltaTime() / duration : 1.0f;
        progress = Math::Clamp01(progress + (show ? step : -step));
    }
    // Taken out of the running state first: deactivating below must not undo a finished hide.
    state = StateEnum::Idle;
    running = 0;
    const std::function<void()> then = std::move(done);
    if (!show) {
        // A later plain activation shows the panel as it rests.
        RestoreLook();
        GetGameObject().SetActive(false);
    }
    // Runs last, so a Show or Hide started from the callback keeps the state and handle it sets.
    if (then)
        then();
}

void PanelAnimator::ApplyLook() {
    const float eased = EaseOut(progress);
    if (CanvasGroup* group = fade.Get())
        group->alpha = eased;
    const float scale = Math::LerpUnclamped(hiddenScale, 1.0f, eased);
    GetTransform().SetLocalScale({restingScale.x * scale, restingScale.y * scale, restingScale.z});
}

void PanelAnimator::RestoreLook() {
    if (CanvasGroup* group = fade.Get()) {
        group->alpha = 1.0f;
        group->interactable = true;
    }
    // The scale returns only in the Idle state, so Animate and OnDisable set that before calling.
    if (state == StateEnum::Idle && GetTransform().LocalScale() != restingScale)
        GetTransform().SetLocalScale(restingScale);
}

void PanelAnimator::OnDisable() {
    if (state == StateEnum::Idle)
        return;
    // Deactivated from outside mid-way: the sequence has stopped with the object.
    state = StateEnum::Idle;
    running = 0;
    progress = 1.0f;
    RestoreLook();
}

} // namespace quill
