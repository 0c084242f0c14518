// Screens: the accessibility panel, opened from the pause panel. One switch per choice of
// AccessibilitySettings; flipping a switch runs its choice's action by name
// ("AccessibilitySettings.ToggleReduceMotion" with the switch's state), so a switch, a script and
// a test change a choice the same way. While the panel shows, the switches follow the choices
// (changed by a script too). In right-to-left languages each row is mirrored, the switch at its
// left end.
#pragma once

#include "engine/core/Component.h"

#include <array>

namespace quill {

class LayoutMirror;
class Toggle;

class AccessibilityPanel : public Component {
public:
    enum class ChoiceEnum : int {
        ReduceMotion = 0,
        LimitFlashes = 1,
        HighContrastTrails = 2,
        Haptics = 3,
        LeftHandedLayout = 4
    };
    static constexpr int ChoiceCount = 5;

    struct Row {
        Toggle* Switch = nullptr;
        /// Mirrors the row's label and switch for right-to-left languages; may be null.
        LayoutMirror* Mirror = nullptr;
    };
    /// Set in the scene, one per choice in ChoiceEnum order.
    std::array<Row, ChoiceCount> Rows{};

    /// The action that sets `choice` ("AccessibilitySettings.Toggle…").
    static const char* ActionFor(ChoiceEnum choice);
    /// Whether `choice` is on now.
    static bool IsOn(ChoiceEnum choice);

protected:
    void Awake() override;
    void OnEnable() override;

private:
    void Refresh(bool snap);
};

} // namespace quill
