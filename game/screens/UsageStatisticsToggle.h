// UsageStatisticsToggle: the settings panel's switch for anonymous usage statistics. It shows the
// player's choice (UsageStatisticsController) as a knob at the track's left (off) or right (on)
// end and a track in the off or on colour, and flips the choice when clicked, with the button
// click. It follows the controller, so a choice changed elsewhere shows too.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"

#include <optional>

namespace quill {

class Image;
class RectTransform;

class UsageStatisticsToggle : public Component {
public:
    // Set in the scene.
    Ref<Image> Track;
    Ref<RectTransform> Knob;
    Color OffColor = Color::White();
    Color OnColor = Color::White();
    /// The knob's anchored x at the track's off and on ends.
    float KnobOffX = 0.0f;
    float KnobOnX = 0.0f;

    /// Flips the choice (the button's action).
    void ToggleButtonAction();

protected:
    void Start() override;
    void Update() override;

private:
    void Show(bool allowed);

    std::optional<bool> shown;
};

} // namespace quill
