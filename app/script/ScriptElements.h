// What the script runner asks of a scene object it names: is it shown, what text does it show.
#pragma once

namespace quill {

class GameObject;
class Text;

/// Active in the hierarchy and, for an interface element (an object with a RectTransform), not
/// faded out: the alphas of the enabled CanvasGroups on it and above it multiply to more than 0.
bool IsShown(const GameObject& object);
/// The text `object` shows: its own Text, else the first active Text below it; null when none.
Text* ShownText(const GameObject& object);

} // namespace quill
