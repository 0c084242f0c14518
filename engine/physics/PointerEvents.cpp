#include "engine/physics/PointerEvents.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/math/Ray.h"
#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace quill {

namespace {

PointerOverInterface::Query& InstalledQuery() {
    static PointerOverInterface::Query query = nullptr;
    return query;
}

/// Where the ray meets the collider, as a distance along the ray within maxDistance.
bool HitDistance(const Collider& collider, const Ray& ray, float maxDistance, float& distance) {
    if (const auto* edge = dynamic_cast<const EdgeCollider2D*>(&collider)) {
        // An edge band lives in its object's z plane; the ray's depth there orders it among the rest.
        Plane plane(Vector3(0, 0, 1), edge->GetTransform().Position());
        float enter = 0.0f;
        if (!plane.Raycast(ray, enter) || enter > maxDistance)
            return false;
        Vector3 point = ray.GetPoint(enter);
        distance = enter;
        return edge->OverlapPoint(Vector2(point.x, point.y));
    }
    RaycastHit hit;
    bool struck = false;
    if (const auto* mesh = dynamic_cast<const MeshCollider*>(&collider))
        struck = mesh->Raycast(ray, hit, maxDistance);
    else if (const auto* box = dynamic_cast<const BoxCollider*>(&collider))
        struck = box->Raycast(ray, hit, maxDistance);
    distance = hit.distance;
    return struck;
}

/// Plane and triangle intersections round differently, so a mesh lying in an edge band's plane
/// would otherwise win or lose the tie by chance.
bool SameDistance(float a, float b) { return std::abs(a - b) <= 1e-4f * std::max({1.0f, a, b}); }

bool Contains(const std::vector<Ref<Collider>>& colliders, const Collider* collider) {
    for (const Ref<Collider>& entry : colliders)
        if (entry == collider)
            return true;
    return false;
}

/// Calls `call` on every component of `object` that is a `Handler` (enabled or not: the event is
/// the object's), in component order. Handlers may deactivate or destroy objects: destruction
/// waits for the end of the frame, so the object and its components stay valid here. Components
/// added by a handler hear from the next event.
template <class Handler, class Call>
void Deliver(GameObject& object, Call call) {
    const auto& components = object.Components();
    const size_t count = components.size();
    for (size_t i = 0; i < count && i < components.size(); ++i)
        if (auto* handler = dynamic_cast<Handler*>(components[i].get()))
            call(*handler);
}

} // namespace

// PointerOverInterface ---------------------------------------------------------------------------

bool PointerOverInterface::IsPointerOverInterface() {
    Query query = InstalledQuery();
    return query ? query() : false;
}

void PointerOverInterface::SetQuery(Query query) { InstalledQuery() = query; }

// PointerEventSystem -----------------------------------------------------------------------------

void PointerEventSystem::OnPointerEvents(Scene&) {
    Ray ray;
    float maxDistance = 0.0f;
    if (!raySource || !raySource(Input::pointerPosition(), ray, maxDistance)) {
        // Nothing can be under the pointer without a camera; nothing is told about leaving either.
        hovered.clear();
        return;
    }
    Collider* nearest = CollectHits(ray, maxDistance);

    // The press first, then the exits: a press handler that turns colliders off spares them an exit.
    if (nearest && Input::GetPointerDown() && !PointerOverInterface::IsPointerOverInterface())
        Deliver<IPointerDownHandler>(nearest->GetGameObject(),
                                     [](IPointerDownHandler& handler) { handler.OnPointerDown(); });
    DeliverExits();

    std::swap(hovered, hoveredNow);
    hoveredNow.clear();
}

Collider* PointerEventSystem::CollectHits(const Ray& ray, float maxDistance) {
    hoveredNow.clear();
    Collider* nearest = nullptr;
    float nearestDistance = 0.0f;
    bool nearestIs3D = false;
    for (Collider* collider : Collider::Active()) {
        float distance = 0.0f;
        if (!HitDistance(*collider, ray, maxDistance, distance))
            continue;
        hoveredNow.emplace_back(collider);
        bool is3D = dynamic_cast<EdgeCollider2D*>(collider) == nullptr;
        // On a tie a 3D collider beats a 2D one; otherwise the earlier-enabled one stays.
        bool better =
            !nearest || (SameDistance(distance, nearestDistance) ? is3D && !nearestIs3D : distance < nearestDistance);
        if (better) {
            nearest = collider;
            nearestDistance = distance;
            nearestIs3D = is3D;
        }
    }
    return nearest;
}

void PointerEventSystem::DeliverExits() {
    // Last frame's set is in activation order, so exits go out in that order. Each collider is
    // checked just before its turn, since an earlier exit handler may have turned it off.
    for (const Ref<Collider>& entry : hovered) {
        Collider* collider = entry.Get();
        if (!collider || !collider->IsActiveAndEnabled() || Contains(hoveredNow, collider))
            continue;
        Deliver<IPointerExitHandler>(collider->GetGameObject(),
                                     [](IPointerExitHandler& handler) { handler.OnPointerExit(); });
    }
}

} // namespace quill
