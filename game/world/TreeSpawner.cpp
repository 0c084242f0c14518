/*
 * Each update adds at most one tree, steps the living ones along z and removes those whose z is
 * below the camera's. With a camera that stands still, trees get there only if MovementSpeed is
 * negative.
 */
#include "game/world/TreeSpawner.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

#include <algorithm>

namespace quill {

void TreeSpawner::Update() {
    if (static_cast<int32_t>(currentTrees.size()) < MaxTrees && TreeTemplate) {
        if (GameObject* tree = GetScene().Instantiate(TreeTemplate, &GetGameObject())) {
            // The ranges are local to this object: up to 25 units to either side, 5 ahead or
            // behind, and one unit below it.
            const float x = Random::Range(-25.0f, 25.0f);
            const float z = Random::Range(-5.0f, 5.0f);
            tree->GetTransform().SetLocalPosition({x, -1.0f, z});
            currentTrees.emplace_back(tree);
        }
    }
    const Camera* camera = Camera::Main();
    const float cameraZ = camera ? camera->GetTransform().Position().z : 0.0f;
    treesToDestroy.clear();
    for (const Ref<GameObject>& ref : currentTrees) {
        GameObject* tree = ref.Get();
        if (!tree)
            continue;
        Transform& transform = tree->GetTransform();
        transform.SetPosition(transform.Position() + Vector3(0.0f, 0.0f, MovementSpeed));
        if (transform.Position().z < cameraZ)
            treesToDestroy.push_back(ref);
    }
    // Destroying waits until the walk over currentTrees is done. The list of passed trees is kept
    // for the cleanup below, which finds them even if their references still resolve.
    for (const Ref<GameObject>& ref : treesToDestroy)
        GetScene().Destroy(ref.Get());
    // Forget the passed trees and any destroyed from outside.
    std::erase_if(currentTrees, [this](const Ref<GameObject>& ref) {
        return !ref || std::find_if(treesToDestroy.begin(), treesToDestroy.end(), [&](const Ref<GameObject>& gone) {
                           return gone.Get() == ref.Get();
                       }) != treesToDestroy.end();
    });
}

} // namespace quill
