// The level select panel: a glass window with its header and close button over a scrolling grid
// of level tiles. A tile shows its number over a glowing preview of the level's largest outline,
// or a padlock drawn from shapes; the level being played has a gold background, a breathing halo
// and sparks running round its rim. Tiles are named "SelectLevelItem_<level>" for scripts.
// Layout in the canvas's reference units (1080 × 1920 portrait).
#pragma once

#include "engine/core/ObjectTemplate.h"

namespace quill {

class GameObject;
class Scene;
class UIController;

namespace SelectLevelTemplates {

/// One tile with its SelectLevelItem, preview generator and looks; its root starts inactive.
ObjectTemplate SelectLevelItemTemplate();

/// Builds "SelectLevelPanel" under `canvas` (hidden) with the "SelectLevelController" that fills
/// it on its first opening, and hands the panel to `ui`.
GameObject* BuildSelectLevelPanel(Scene& scene, GameObject* canvas, UIController& ui);

} // namespace SelectLevelTemplates
} // namespace quill
