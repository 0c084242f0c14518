/*
 * Ties a row of switches to the accessibility choices in both directions. A flip runs the choice's
 * named action with 1 or 0, and a change of the settings leads back to Refresh, which copies the
 * current choices into the switches. A choice's enum value is also its row's index in Rows, so the
 * order of the two must agree.
 */
#include "game/screens/AccessibilityPanel.h"

#include "engine/core/ActionRegistry.h"
#include "engine/ui/LayoutMirror.h"
#include "engine/ui/Toggle.h"
#include "game/config/ScreenText.h"
#include "game/persistence/AccessibilitySettings.h"

namespace quill {

const char* AccessibilityPanel::ActionFor(ChoiceEnum choice) {
    switch (choice) {
    case ChoiceEnum::ReduceMotion: return "AccessibilitySettings.ToggleReduceMotion";
    case ChoiceEnum::LimitFlashes: return "AccessibilitySettings.ToggleLimitFlashes";
    case ChoiceEnum::HighContrastTrails: return "AccessibilitySettings.ToggleHighContrastTrails";
    case ChoiceEnum::Haptics: return "AccessibilitySettings.ToggleHaptics";
    case ChoiceEnum::LeftHandedLayout: return "AccessibilitySettings.ToggleLeftHandedLayout";
    }
    return "";
}

bool AccessibilityPanel::IsOn(ChoiceEnum choice) {
    const AccessibilitySettings::Options& options = AccessibilitySettings::Current();
    switch (choice) {
    case ChoiceEnum::ReduceMotion: return options.ReduceMotion;
    case ChoiceEnum::LimitFlashes: return options.LimitFlashes;
    case ChoiceEnum::HighContrastTrails: return options.HighContrastTrails;
    case ChoiceEnum::Haptics: return options.Haptics;
    case ChoiceEnum::LeftHandedLayout: return options.LeftHandedLayout;
    }
    return false;
}

void AccessibilityPanel::Awake() {
    // The choice is captured by value, since the listener runs long after the loop has ended.
    for (int i = 0; i < ChoiceCount; ++i)
        if (Toggle* toggle = Rows[static_cast<size_t>(i)].Switch)
            toggle->onValueChanged.AddListener(
                [choice = static_cast<ChoiceEnum>(i)](bool on) { ActionRegistry::Run(ActionFor(choice), on ? 1 : 0); });
}

void AccessibilityPanel::OnEnable() {
    Listen(AccessibilitySettings::onAccessibilityChanged, [this] { Refresh(false); });
    Refresh(true);
}

void AccessibilityPanel::Refresh(bool snap) {
    const bool rightToLeft = ScreenText::IsRightToLeft();
    for (int i = 0; i < ChoiceCount; ++i) {
        const Row& row = Rows[static_cast<size_t>(i)];
        // Mirrored before the switch is checked, so a row without a switch still follows the
        // language.
        if (row.Mirror)
            row.Mirror->SetMirrored(rightToLeft);
        if (!row.Switch)
            continue;
        row.Switch->rightToLeft = rightToLeft;
        // Set without notifying: otherwise the listener from Awake would run the action again for
        // a change that has already happened.
        row.Switch->SetIsOnWithoutNotify(IsOn(static_cast<ChoiceEnum>(i)));
        if (snap)
            row.Switch->SnapToState();
    }
}

} // namespace quill
