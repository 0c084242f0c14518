/*
 * Start and a level jump both fill visiblePlanes through MakePlane, where position decides how far
 * out a tile stands and index what its terrain looks like. Update steps the tiles in order and
 * hands an arrival to RecycleNearestPlane. That method takes the front entry, so the vector has to
 * stay sorted with the nearest tile first.
 */
#include "game/world/Treadmill.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "game/frame/GameEvents.h"
#include "game/frame/GameManager.h"

namespace quill {

void Treadmill::OnEnable() { Listen(SelectLevelItemEvents::onTeleportToLevel, &Treadmill::OnTeleportToLevel); }

void Treadmill::Start() { BuildChain(); }

// The level goes into a tile's material only when the tile is made, so a jump needs new tiles.
void Treadmill::OnTeleportToLevel(int32_t) {
    DestroyChain();
    BuildChain();
}

void Treadmill::BuildChain() {
    visiblePlanes.clear();
    for (int32_t i = 0; i < numVisiblePlanes; ++i)
        visiblePlanes.emplace_back(MakePlane(i, i));
}

void Treadmill::DestroyChain() {
    for (const Ref<GameObject>& plane : visiblePlanes)
        if (plane)
            GetScene().Destroy(plane.Get());
    visiblePlanes.clear();
}

GameObject* Treadmill::MakePlane(int32_t position, int32_t index) {
    // A null result still takes a slot in visiblePlanes, and the loops over the chain skip it.
    if (!PlaneTemplate)
        return nullptr;
    GameObject* plane = GetScene().Instantiate(PlaneTemplate, &GetGameObject());
    if (!plane)
        return nullptr;
    plane->name = "TreadmillPlane " + std::to_string(index);
    Transform& transform = plane->GetTransform();
    // Added to the position the new tile already has, so position 0 stays there and position 2
    // stands two spacings further along z.
    transform.SetPosition(transform.Position() + Vector3(0.0f, 0.0f, planeSpacing * static_cast<float>(position)));
    const int32_t level = CurrentLevelIDQuery ? std::max(CurrentLevelIDQuery(), 0) : 0;
    // Each level shifts the offset by one chain length: with 3 tiles, index 1 on level 2 gives 1 +
    // 2 * 3 = 7.
    const float offset = static_cast<float>(index + level * numVisiblePlanes);
    if (auto* renderer = plane->GetComponentInChildren<MeshRenderer>()) {
        renderer->GetMaterial()->SetVector("TerrainOffset", {0.0f, offset, 0.0f, 0.0f});
        renderer->GetMaterial()->SetVector("TerrainMountainsOffset", {0.0f, offset, 0.0f, 0.0f});
    }
    return plane;
}

float Treadmill::AtmosphereIntensity(float tileZ, float cameraZ) const {
    const float a = (tileZ - cameraZ) * atmosphereDensity;
    // With density and clamp both 0.25, a tile 4 units ahead gets 1, while one 0.5 ahead gives
    // 0.125 and so 0. Tiles behind the camera give a negative product and also get 0.
    return a < atmosphereDensityClamp ? 0.0f : a;
}

// Needs a chain with at least one entry, because it erases the front; Update calls it only while
// standing on one. The arrived tile is read before the erase, which drops its reference.
void Treadmill::RecycleNearestPlane() {
    GameObject* arrived = visiblePlanes.empty() ? nullptr : visiblePlanes.front().Get();
    visiblePlanes.erase(visiblePlanes.begin());
    visiblePlanes.emplace_back(MakePlane(numVisiblePlanes - 1, planeIndexCounter));
    if (++planeIndexCounter > numVisiblePlanes)
        planeIndexCounter = 0;
    if (arrived)
        GetScene().Destroy(arrived);
}

void Treadmill::Update() {
    if (!GameManager::Instance || !GameManager::Instance->IsPlaying())
        return;
    const Camera* camera = Camera::Main();
    const float cameraZ = camera ? camera->GetTransform().Position().z : 0.0f;
    // By index: recycling shifts the array under the loop, as the chain has always done, so the
    // tile moved into the recycled slot waits for the next frame.
    for (size_t i = 0; i < visiblePlanes.size(); ++i) {
        GameObject* plane = visiblePlanes[i].Get();
        if (!plane)
            continue;
        Transform& transform = plane->GetTransform();
        transform.SetPosition(Math::MoveTowards(transform.Position(), treadmillEnd, treadmillSpeed));
        // The engine has no reflection probes; the tile's material carries the atmosphere.
        if (auto* renderer = plane->GetComponentInChildren<MeshRenderer>())
            renderer->GetMaterial()->SetFloat("AtmosphereIntensity",
                                              AtmosphereIntensity(transform.Position().z, cameraZ));
        if (Math::Distance(transform.Position(), treadmillEnd) <= minimumTreadmillEndDistance)
            RecycleNearestPlane();
    }
}

} // namespace quill
