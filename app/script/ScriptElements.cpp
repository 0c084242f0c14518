/*
 * Answers what an object shows by walking the object tree: visibility is settled upwards through
 * the parents, text downwards through the children.
 */
#include "app/script/ScriptElements.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace quill {

namespace {

float GroupAlpha(const GameObject& object) {
    float alpha = 1.0f;
    // An object may carry more than one group (a panel's own and its animator's).
    for (const GameObject* above = &object; above; above = above->Parent())
        for (const auto& component : above->Components())
            if (const auto* group = dynamic_cast<const CanvasGroup*>(component.get()); group && group->IsEnabled())
                alpha *= group->alpha;
    // Alphas multiply: 0.5 under a parent's 0.5 gives 0.25, and a single 0 on the way up hides the
    // object.
    return alpha;
}

} // namespace

bool IsShown(const GameObject& object) {
    if (!object.ActiveInHierarchy())
        return false;
    // Without a RectTransform fading does not count, so being active is enough.
    return !object.GetComponent<RectTransform>() || GroupAlpha(object) > 0.0f;
}

Text* ShownText(const GameObject& object) {
    if (Text* own = object.GetComponent<Text>())
        return own;
    return object.GetComponentInChildren<Text>();
}

} // namespace quill
