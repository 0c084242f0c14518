/*
 * Makes the badge reachable by name: enabling binds the action, whose argument and result are
 * ignored, to the public spawn method.
 */
#include "game/screens/LoseLifeBadgeController.h"

#include "engine/core/ActionRegistry.h"
#include "engine/core/Scene.h"

namespace quill {

void LoseLifeBadgeController::OnEnable() {
    ActionRegistry::Bind(this, "LoseLifeBadgeController.ShowLoseLifeBadge",
                         [this](std::optional<int32_t>) { ShowLoseLifeBadge(); });
}

GameObject* LoseLifeBadgeController::ShowLoseLifeBadge() {
    if (!ContainerObject || !LoseLifeBadgeTemplate)
        return nullptr;
    // The class keeps no pointer to the new badge; only the caller receives it.
    return GetScene().Instantiate(LoseLifeBadgeTemplate, ContainerObject);
}

} // namespace quill
