// ScreenTemplates: every panel of the screen flow, laid out and drawn with the UiKit's shapes,
// under one canvas, and the UIController that owns them with its scene references set. Buttons
// run their actions by name through the ActionRegistry, so a button, a script and the bot run
// the very same thing. Panels other than the main menu start hidden.
#pragma once

#include "engine/math/Math.h"

namespace quill {

class GameObject;
class Scene;
class UIController;

namespace ScreenTemplates {

/// Builds the screens' canvas (named "Screens") and the "UIController" object under `parent`.
UIController* Build(Scene& scene, GameObject* parent);

/// For panels built in their own files: a hidden panel root named `panelName` over a dim under
/// `canvas`, holding a glass window of `size` at `position` with the header for `headerCode` and
/// a round close button `closeName` running the UIController operation `closeAction`. Returns the
/// window (its parent is the panel root).
GameObject* MakeClosableWindow(Scene& scene, GameObject* canvas, const char* panelName, Vector2 size, Vector2 position,
                               const char* headerCode, const char* closeName, const char* closeAction);

} // namespace ScreenTemplates
} // namespace quill
