// The accessibility choices in the scene: the settings controller and the vibrations' controller
// (made early, so every part finds the choices in force), the accessibility panel opened from the
// pause panel, the high-contrast look of a level shape's lines and the left-handed overlay, with
// the scene values of each.
#pragma once

#include "game/shapes/HighContrastLook.h"

namespace quill {
class GameObject;
class Scene;
class UIController;
} // namespace quill

namespace quill::AccessibilityTemplates {

/// "AccessibilitySettings" (which reads the player's choices) and "HapticsController" under `parent`.
void Build(Scene& scene, GameObject* parent);
/// The hidden "AccessibilityPanel" on `canvas`, with one switch per choice; sets it on `ui`.
void BuildPanel(Scene& scene, GameObject* canvas, UIController& ui);
/// Gives the line on `object` (its ShapeRenderer) its high-contrast look for `role`.
void AddHighContrastLook(GameObject& object, HighContrastLook::RoleEnum role);
/// Lets the player's left-handed choice mirror the gameplay overlay `panel`.
void AddLeftHandedLayout(GameObject& panel);

} // namespace quill::AccessibilityTemplates
