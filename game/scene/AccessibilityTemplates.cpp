#include "game/scene/AccessibilityTemplates.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutMirror.h"
#include "engine/ui/Toggle.h"
#include "game/persistence/AccessibilitySettings.h"
#include "game/scene/ScreenTemplates.h"
#include "game/scene/UiKit.h"
#include "game/screens/AccessibilityPanel.h"
#include "game/screens/LeftHandedLayout.h"
#include "game/screens/UIController.h"
#include "game/world/HapticsController.h"

#include <array>

namespace quill::AccessibilityTemplates {

namespace {

// High contrast. The player's trail: 1.75 times as thick and 1.6 times as bright, so it reads
// over the outline by width and brightness alike. The chaser's trail: dashes of 0.2 with gaps of
// 0.12 (a standard shape's side is about 1.5), so it never depends on its red alone.
constexpr float TrailWidthFactor = 1.75f;
constexpr float TrailBrightnessFactor = 1.6f;
constexpr float ChaserDashLength = 0.2f;
constexpr float ChaserDashGap = 0.12f;
// The outline: lifted 45 % of the way to white (a pale colour of the same hue, at least 0.78 of
// relative luminance on screen), at 70 % of its glow and a little thicker, on a near-black
// casing 0.24 wide that shows 0.085 on either side of it. Bright on dark holds 4:1 or more against
// any background, from the darkest biome to the sun itself (HighContrastLook::ContrastAgainst).
constexpr float OutlineWhiteness = 0.45f;
constexpr float OutlineBrightness = 0.7f;
constexpr float OutlineWidthFactor = 1.15f;
const Color CasingColor{0.004f, 0.004f, 0.012f, 1.0f};
constexpr float CasingWidth = 0.24f;
constexpr float CasingJointSize = 0.26f;
constexpr float CasingDepth = 0.02f;
// Behind the outline's round segments (0.07 thick), clear of the trails lying on it.
constexpr float CasingOffset = 0.07f;

// The panel: one row per choice, with a line of explanation under each name.
constexpr Vector2 WindowSize{900.0f, 1380.0f};
constexpr Vector2 RowSize{780.0f, 190.0f};
constexpr float RowStep = 218.0f;
constexpr float FirstRowFromTop = 320.0f;

struct RowEntry {
    const char* name;
    const char* labelCode;
    const char* bodyCode;
};
constexpr std::array<RowEntry, AccessibilityPanel::ChoiceCount> RowEntries{{
    {"Accessibility_ReduceMotionToggle", "accessibility_reducemotion", "accessibility_reducemotion_body"},
    {"Accessibility_LimitFlashesToggle", "accessibility_limitflashes", "accessibility_limitflashes_body"},
    {"Accessibility_HighContrastToggle", "accessibility_highcontrast", "accessibility_highcontrast_body"},
    {"Accessibility_HapticsToggle", "accessibility_haptics", "accessibility_haptics_body"},
    {"Accessibility_LeftHandedToggle", "accessibility_lefthanded", "accessibility_lefthanded_body"},
}};

} // namespace

void Build(Scene& scene, GameObject* parent) {
    scene.CreateObject("AccessibilitySettings", parent)->AddComponent<AccessibilitySettings>();
    scene.CreateObject("HapticsController", parent)->AddComponent<HapticsController>();
}

void BuildPanel(Scene& scene, GameObject* canvas, UIController& ui) {
    GameObject* window = ScreenTemplates::MakeClosableWindow(scene, canvas, "AccessibilityPanel", WindowSize, {},
                                                             "settings_accessibility", "Accessibility_CloseButton",
                                                             "CloseAccessibilityPanel");
    // It opens over the pause panel: its glass hides that panel fully.
    if (auto* glass = window->GetComponent<Image>()) {
        glass->color.a = 1.0f;
        glass->gradientBottomColor.a = 1.0f;
    }
    GameObject* panel = window->Parent();
    auto* controller = panel->AddComponent<AccessibilityPanel>();
    for (size_t i = 0; i < RowEntries.size(); ++i) {
        const RowEntry& entry = RowEntries[i];
        const float y = WindowSize.y * 0.5f - FirstRowFromTop - RowStep * static_cast<float>(i);
        Toggle* toggle =
            UiKit::MakeToggleRow(scene, entry.name, window, entry.labelCode, entry.bodyCode, RowSize, {0.0f, y});
        controller->Rows[i].Switch = toggle;
        controller->Rows[i].Mirror = toggle->GetGameObject().AddComponent<LayoutMirror>();
    }
    ui.AccessibilityPanel = panel;
}

void AddHighContrastLook(GameObject& object, HighContrastLook::RoleEnum role) {
    auto* look = object.AddComponent<HighContrastLook>();
    look->Role = role;
    look->TrailWidthFactor = TrailWidthFactor;
    look->TrailBrightnessFactor = TrailBrightnessFactor;
    look->DashLength = ChaserDashLength;
    look->DashGap = ChaserDashGap;
    look->OutlineWhiteness = OutlineWhiteness;
    look->OutlineWidthFactor = OutlineWidthFactor;
    look->OutlineBrightness = OutlineBrightness;
    look->CasingColor = CasingColor;
    look->CasingWidth = CasingWidth;
    look->CasingJointSize = CasingJointSize;
    look->CasingDepth = CasingDepth;
    look->CasingOffset = CasingOffset;
}

void AddLeftHandedLayout(GameObject& panel) {
    panel.AddComponent<LayoutMirror>();
    panel.AddComponent<LeftHandedLayout>();
}

} // namespace quill::AccessibilityTemplates
