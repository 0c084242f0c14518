// UiKit: the building blocks every screen is made of, in the look of ScreenStyle: the canvas,
// dimming, rounded glass panels with a bright rim and a soft glow, pill buttons with a label,
// round icon buttons, labels and volume sliders. Everything is drawn with shapes (rounded
// rectangles, gradients, glow): the screens use no bitmaps. Positions and sizes are in canvas
// reference units (1080 × 1920), positions from the parent's centre unless an anchor is given.
#pragma once

#include "engine/math/Math.h"
#include "engine/text/TextLayout.h"

#include <string>
#include <string_view>

namespace quill {

class Button;
class Canvas;
class GameObject;
class Image;
class ParticleSystem;
class RectTransform;
class Scene;
class Slider;
class Text;
class Toggle;

namespace UiKit {

/// A screen-space canvas on the reference resolution that keeps to the safe area.
Canvas* MakeCanvas(Scene& scene, std::string name, GameObject* parent, int32_t sortOrder = 0);
/// An empty rect of `size` hung at `anchor` of the parent (pivot there too), moved by `position`.
RectTransform* MakeRect(Scene& scene, std::string name, GameObject* parent, Vector2 size,
                        Vector2 position = {0.0f, 0.0f}, Vector2 anchor = {0.5f, 0.5f});
/// An empty rect filling its parent: the root of a panel that shows and hides as one.
RectTransform* MakeScreen(Scene& scene, std::string name, GameObject* parent);
/// A translucent dark layer over the whole screen (under the notch too) that catches every press,
/// so nothing behind a modal panel is pressed.
Image* MakeDim(Scene& scene, GameObject* parent, float opacity = 1.0f);
/// A glass panel: a navy gradient with rounded corners, a thin bright rim and an outer glow.
Image* MakePanel(Scene& scene, std::string name, GameObject* parent, Vector2 size, Vector2 position = {0.0f, 0.0f});
/// A pill button in `color` with a label showing the upper-cased text for `textCode`.
Button* MakeButton(Scene& scene, std::string name, GameObject* parent, std::string_view textCode, Color color,
                   Vector2 position, Vector2 size = {0.0f, 0.0f});
/// A round button with a glowing rim and no label; its icon is drawn into it by the caller.
Button* MakeRoundButton(Scene& scene, std::string name, GameObject* parent, Color color, Vector2 position,
                        Vector2 anchor = {0.5f, 0.5f}, float diameter = 0.0f);
/// A text in a box of `size` (best fit down to half its size, so long translations still fit).
/// Fills `label` with the text of `code` (upper case, in the player's language) before its first
/// frame, when the language has been chosen; returns `label`.
Text* Localize(Text* label, std::string code);
Text* MakeLabel(Scene& scene, std::string name, GameObject* parent, std::string_view text, const char* fontRole,
                float fontSize, Color color, Vector2 size, Vector2 position = {0.0f, 0.0f},
                TextAlignH align = TextAlignH::Center);
/// A volume slider, 0..1: a rounded track, a bright fill and a round handle.
Slider* MakeSlider(Scene& scene, std::string name, GameObject* parent, Vector2 position, float width);

/// A plain rounded shape (icon parts): `radius` < 0 makes it fully round at its smaller side.
Image* MakeShape(Scene& scene, std::string name, GameObject* parent, Vector2 size, Vector2 position, Color color,
                 float radius = -1.0f);
/// A heart of shapes (two round lobes over a stepped point) filling `size`.
GameObject* MakeHeart(Scene& scene, GameObject* parent, float size, Vector2 position, Color color);
/// A pause sign (two bars) and a play sign (a stepped right-pointing triangle) of height `size`.
GameObject* MakePauseIcon(Scene& scene, GameObject* parent, float size, Color color);
GameObject* MakePlayIcon(Scene& scene, GameObject* parent, float size, Color color);
/// A burst of glowing dots from the centre of `parent`, drawn by the interface: a particle system
/// (emitting only when told) whose units are `unitsPerParticleUnit` canvas units.
ParticleSystem* MakeBurst(Scene& scene, std::string name, GameObject* parent, float unitsPerParticleUnit = 100.0f);

/// A row of `size` with the text of `labelCode` at its start (and, if `bodyCode` is not empty, a
/// dim line of explanation under it) and an on/off switch at its end; a press anywhere on the row
/// flips the switch. The row's object (named `name`) carries the Toggle, which is returned.
Toggle* MakeToggleRow(Scene& scene, std::string name, GameObject* parent, std::string_view labelCode,
                      std::string_view bodyCode, Vector2 size, Vector2 position);

} // namespace UiKit
} // namespace quill
