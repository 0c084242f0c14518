// TutorialTemplates: the tutorials' panels (one window each, with a short explanation, a small
// picture drawn in lines and its buttons bound by name to "TutorialController.<Operation>"), the
// arrow at the power-up slots, the start-point arrow's template, and the TutorialController with
// its scene references set. Every panel starts hidden.
#pragma once

#include "engine/core/ObjectTemplate.h"

namespace quill {

class GameObject;
class Scene;
class TutorialController;

namespace TutorialTemplates {

/// The start-point arrow: a TutorialArrow whose slider draws the shaft, with a chevron head.
ObjectTemplate ArrowTemplate();

/// Builds the tutorial panels under `canvas` (in draw order where they are called), the arrow at
/// the slots under `gameplayPanel`, and the "TutorialController" object under `parent`.
TutorialController* Build(Scene& scene, GameObject* canvas, GameObject* gameplayPanel, GameObject* parent);

} // namespace TutorialTemplates
} // namespace quill
