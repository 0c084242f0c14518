#include "app/bot/TutorialDismisser.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/ui/PanelAnimator.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/screens/UIController.h"

namespace quill {

namespace {

struct PanelButton {
    const char* panel;
    const char* button;
};

// Topmost first (the reverse of the panels' draw order), so that a panel opened over another is
// tapped away first: the one below cannot be pressed through it.
constexpr PanelButton TutorialButtons[] = {
    {"ClosedShapePanel", "ClosedShapePanel_ExitButton"},
    {"FilledShapePanel", "FilledShapePanel_ExitButton"},
    {"BossTutorialPanel", "BossTutorialPanel_ExitButton"},
    {"FirstBossEncounterPanel", "FirstBossEncounterPanel_ConfirmButton"},
    {"PowerUpTutorialPanel", "PowerUpTutorialPanel_ExitButton"},
    {"EarnedFirstPowerUpPanel", "EarnedFirstPowerUpPanel_ConfirmButton"},
    {"LivesTutorialPanel", "LivesTutorialPanel_ExitButton"},
    {"AIWonTutorialPanel", "AIWonTutorialPanel_ExitButton"},
    {"ShapeExitTutorialPanel", "ShapeExitTutorialPanel_ExitButton"},
    {"FirstShapePanel", "FirstShapePanel_ExitButton"},
};

bool FullyShown(const GameObject* panel) {
    const PanelAnimator* animator = panel ? panel->GetComponent<PanelAnimator>() : nullptr;
    return UIController::IsShowing(panel) && (!animator || animator->Progress() >= 1.0f);
}

} // namespace

bool TutorialDismisser::Step(Scene& scene, ScriptedInput& finger) {
    if (tapping) {
        finger.Release();
        tapping = false;
        return true;
    }
    for (const PanelButton& entry : TutorialButtons) {
        GameObject* panel = scene.FindObject(entry.panel);
        if (!UIController::IsShowing(panel))
            continue;
        // A finger still down from tracing is lifted first; the panel is tapped once it is in.
        if (finger.IsPressed()) {
            finger.Release();
            return true;
        }
        GameObject* button = scene.FindObject(entry.button);
        RectTransform* rect = button ? button->GetComponent<RectTransform>() : nullptr;
        UiSystem* ui = scene.GetSystem<UiSystem>();
        if (!FullyShown(panel) || !rect || !ui || !button->ActiveInHierarchy())
            return true;
        ui->Layout();
        finger.Press(rect->ScreenRect().Center());
        tapping = true;
        return true;
    }
    return false;
}

} // namespace quill
