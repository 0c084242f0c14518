// Pointer events on colliders, hit-tested along the pointer's ray once per frame (the pointer
// phase of Scene::Tick), after interface elements have had their turn:
//   - a press begins: when the primary pointer goes down and is not over an interface element,
//     the press goes to the nearest collider under it along the ray (mesh and box
//     colliders by ray distance; 2D edge colliders where the ray meets their object's z plane;
//     on equal distance, within 1e-4 relative, 3D colliders win, then the earlier-enabled one).
//     Every component of that collider's object that implements IPointerDownHandler receives
//     OnPointerDown, in component order.
//   - the pointer leaves: every collider that had the pointer inside in the previous frame and
//     does not now receives OnPointerExit (held or not), in the order the colliders became
//     active. A collider that is disabled or deactivated leaves silently.
// "Inside" counts every active collider the ray hits (or whose band holds the point where the
// ray meets its plane), not only the nearest, and is tracked whether the pointer is held or
// not. Within a frame the press is delivered before the exits. When the ray source gives no ray
// (the game's: no main camera) nothing is delivered and nothing counts as inside. Hits lie within
// the distance the ray source gives (the camera's far clip distance).
#pragma once

#include "engine/core/Object.h"
#include "engine/core/SceneSystem.h"
#include "engine/math/Math.h"

#include <vector>

namespace quill {

class Collider;
struct Ray;

/// Where the pointer points into the world: sets `ray` through the screen point (pixels) and
/// `maxDistance`, how far along it hits count; false when there is nothing to look through. The
/// render layer's main camera is one (Camera::MainPointerRay); physics does not depend on it.
using PointerRaySource = bool (*)(const Vector2& screenPoint, Ray& ray, float& maxDistance);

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

/// Answers whether the pointer is over an interface element. The interface layer (UiSystem)
/// installs its answer when created: a widget that catches the pointer lies under it, or the
/// press in progress began on one. False while nothing is installed.
class PointerOverInterface {
public:
    /// The installed query's answer, or false when none is installed.
    static bool IsPointerOverInterface();
    using Query = bool (*)();
    /// Installs the interface layer's answer; null restores the default (never over).
    static void SetQuery(Query query);
};

/// Hit-tests the pointer against the active colliders once per frame and delivers the events
/// above, from the pointer state that the frame's InputSystem latched.
class PointerEventSystem : public SceneSystem {
public:
    /// Casts the pointer's rays from `raySource`; a null source hits nothing.
    explicit PointerEventSystem(PointerRaySource raySource) : raySource(raySource) {}

    void OnPointerEvents(Scene& scene) override;

private:
    /// Fills hoveredNow with every collider the ray hits, in activation order; returns the nearest.
    Collider* CollectHits(const Ray& ray, float maxDistance);
    void DeliverExits();

    PointerRaySource raySource;
    std::vector<Ref<Collider>> hovered;    // colliders with the pointer inside, last frame
    std::vector<Ref<Collider>> hoveredNow; // reused each frame
};

} // namespace quill
