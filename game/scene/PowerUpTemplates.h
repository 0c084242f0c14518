// The power-up screens with their scene values: the choose panel of one slot, the full power-up
// panel, the daily prize panel, the dimming overlay under the choose panel, and the two slots'
// faces in the gameplay overlay (icon, earning fill, count badge, swap control, DownArrow).
#pragma once

namespace quill {
class GameObject;
class Scene;
class UIController;
} // namespace quill

namespace quill::PowerUpTemplates {

/// Builds the panels under `canvas` (in draw order where they are called) and the slots' faces
/// into the gameplay overlay, which must exist; sets the controller's panel fields.
void Build(Scene& scene, GameObject* canvas, UIController& ui);
/// Gives the slots their faces, the panels' links, the icons and the use badge; run once the
/// whole scene is built.
void Link(Scene& scene);

} // namespace quill::PowerUpTemplates
