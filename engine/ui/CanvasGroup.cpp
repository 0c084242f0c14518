#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"

namespace quill {

bool CanvasGroup::AllowsInteraction(const GameObject& object) {
    // An object may carry more than one group (a panel's own and its animator's).
    for (const GameObject* above = &object; above; above = above->Parent())
        for (const auto& component : above->Components())
            if (const auto* group = dynamic_cast<const CanvasGroup*>(component.get());
                group && group->IsEnabled() && !group->interactable)
                return false;
    return true;
}

} // namespace quill
