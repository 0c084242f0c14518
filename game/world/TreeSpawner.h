// World and effects: trees that travel past. TreeSpawner keeps up to MaxTrees trees made from
// its template, scattered across a band in front of it, moves them toward the camera and
// removes those that have passed it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/ObjectTemplate.h"

#include <cstdint>
#include <vector>

namespace quill {

class GameObject;

class TreeSpawner : public Component {
public:
    // Set in the scene.
    ObjectTemplate TreeTemplate;
    int32_t MaxTrees = 0;
    /// World units per frame along z (not scaled by frame time).
    float MovementSpeed = 0.0f;

    std::vector<Ref<GameObject>> currentTrees;
    std::vector<Ref<GameObject>> treesToDestroy;

protected:
    void Update() override;
};

} // namespace quill
