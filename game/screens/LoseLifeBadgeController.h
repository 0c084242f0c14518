// Screens: the badge for a life lost while lives remain. The levels, which sit below the screens,
// ask for it through the named action "LoseLifeBadgeController.ShowLoseLifeBadge".
#pragma once

#include "engine/core/ObjectTemplate.h"
#include "engine/core/SingleInstance.h"

namespace quill {

class GameObject;

class LoseLifeBadgeController : public SingleInstance<LoseLifeBadgeController> {
public:
    // Set in the scene.
    GameObject* ContainerObject = nullptr;
    ObjectTemplate LoseLifeBadgeTemplate;

    /// Spawns the badge; returns it (null without a container or template).
    GameObject* ShowLoseLifeBadge();

protected:
    void OnEnable() override;
};

} // namespace quill
