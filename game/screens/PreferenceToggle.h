// PreferenceToggle: an on/off switch of the settings panel for one of the player's preferences: a
// pill whose knob sits right and whose track lights up while the preference is on. The scene
// gives it how to read and change the preference; a tap on its button flips it, and it shows the
// preference's state whenever its panel comes in.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Math.h"

#include <functional>

namespace quill {

class Image;
class RectTransform;

class PreferenceToggle : public Component {
public:
    // Set in the scene.
    std::function<bool()> Read;
    std::function<void(bool)> Write;
    Image* Track = nullptr;
    RectTransform* Knob = nullptr;
    Color OnColor = Color::White();
    Color OffColor = Color::Black();
    /// The knob's x (anchored position) when on and when off.
    float KnobOnX = 0.0f;
    float KnobOffX = 0.0f;

    /// The button's action: turns the preference over.
    void Flip();
    /// Shows the preference's state now.
    void Refresh();

protected:
    void OnEnable() override { Refresh(); }
};

} // namespace quill
