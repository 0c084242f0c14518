// ScreenTemplates: every panel of the screen flow, laid out and drawn with the UiKit's shapes,
// under one canvas, and the UIController that owns them with its scene references set. Buttons
// run their actions by name through the ActionRegistry, so a button, a script and the bot run
// the very same thing. Panels other than the main menu start hidden.
#pragma once

namespace quill {

class GameObject;
class Scene;
class UIController;

namespace ScreenTemplates {

/// Builds the screens' canvas (named "Screens") and the "UIController" object under `parent`.
UIController* Build(Scene& scene, GameObject* parent);

} // namespace ScreenTemplates
} // namespace quill
