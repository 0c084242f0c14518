/*
 * Start fetches the material once; without a mesh renderer it stays null and Update does nothing.
 */
#include "game/world/WormholeTerrain.h"

#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"
#include "game/frame/GameManager.h"

namespace quill {

void WormholeTerrain::Start() {
    auto* renderer = GetGameObject().GetComponent<MeshRenderer>();
    material = renderer ? renderer->GetMaterial() : nullptr;
    currentOffset = 0.0f;
}

void WormholeTerrain::Update() {
    if (!material || !GameManager::Instance || !GameManager::Instance->IsPlaying())
        return;
    // Written before the step: with a Speed of 0.5 the frames show 0, -0.5, -1.
    material->SetVector("TerrainOffset", {0.0f, currentOffset, 0.0f, 0.0f});
    currentOffset -= Speed;
}

} // namespace quill
