// Pointer events on colliders, hit-tested through the main camera once per frame (the pointer
// phase of Scene::Tick), after interface elements have had their turn:
//   - a press begins: when the primary pointer goes down and is not over an interface element,
//     the press goes to the nearest collider under it along the camera ray (mesh and box
//     colliders by ray distance; 2D edge colliders where the ray meets their object's z plane;
//     on equal distance 3D colliders win). Every component of that collider's object that
//     implements IPointerDownHandler receives OnPointerDown, in component order.
//   - the pointer leaves: every collider that had the pointer inside in the previous frame and
//     does not now receives OnPointerExit (held or not), in the order the colliders became
//     active. A collider that is disabled or deactivated leaves silently.
#pragma once

#include "engine/core/Object.h"
#include "engine/core/SceneSystem.h"

#include <vector>

namespace quill {

class Collider;

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown() = 0;
};

class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit() = 0;
};

/// Answers whether the pointer is over an interface element; false until the interface layer
/// installs its answer.
class PointerOverInterface {
public:
    static bool IsPointerOverInterface();
    using Query = bool (*)();
    static void SetQuery(Query query);
};

class PointerEventSystem : public SceneSystem {
public:
    void OnPointerEvents(Scene& scene) override;

private:
    std::vector<Ref<Collider>> hovered;    // colliders with the pointer inside, last frame
    std::vector<Ref<Collider>> hoveredNow; // reused each frame
};

} // namespace quill
