// CanvasGroup: fades and gates a whole subtree of the interface. Alphas multiply down the
// hierarchy; a group that is not interactable keeps every widget below it from being used (they
// still catch the pointer, so nothing behind them is pressed either); a group that does not block
// raycasts lets the pointer through its whole subtree.
#pragma once

#include "engine/core/Component.h"

namespace quill {

class GameObject;

class CanvasGroup : public Component {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;

    /// False when an enabled group on `object` or above it is not interactable.
    static bool AllowsInteraction(const GameObject& object);
};

} // namespace quill
