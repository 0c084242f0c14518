#include "game/scene/ReplayTemplates.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "game/replay/GhostPaceRecorder.h"
#include "game/replay/GhostRunController.h"
#include "game/scene/ShapePieces.h"

namespace quill::ReplayTemplates {

namespace {

// One trail for each quadrant a level has (four corners, the boss's and the moving one's).
constexpr int GhostTrails = 6;
// Longest outline a ghost draws without allocating: far beyond a boss shape's points.
constexpr int TrailPositionCapacity = 64;
// A faint blue band along the outline, wider than the outline and the player's trail and just
// behind both, so that it shows on either side of them; dim beside the player's white trail (2.0,
// in the bloom) and brightening toward its tip, where a small glowing head runs.
const Color GhostColor{0.22f, 0.5f, 1.25f, 1.0f};
const Color GhostTailTint{0.5f, 0.5f, 0.5f, 1.0f};
const Color GhostTipTint{1.0f, 1.0f, 1.0f, 1.0f};
const Color GhostHeadColor{0.6f, 0.9f, 2.2f, 1.0f};
constexpr float GhostWidth = 0.14f;
constexpr float GhostHeadSize = 0.26f;
constexpr float GhostDepthOffset = 0.05f;

MaterialPtr GhostMaterial(const char* name, const Color& color) {
    auto material = std::make_shared<Material>("UnlitGlow");
    material->name = name;
    material->SetColor("MainColor", color);
    material->SetColor("GlowColor", color);
    return material;
}

} // namespace

void Build(Scene& scene, GameObject* root) {
    GameObject* ghost = scene.CreateObject("GhostRun", root);
    ghost->AddComponent<GhostPaceRecorder>();
    auto* controller = ghost->AddComponent<GhostRunController>();
    controller->DepthOffset = GhostDepthOffset;
    const MaterialPtr trailMaterial = GhostMaterial("GhostTrail", GhostColor);
    const MaterialPtr headMaterial = GhostMaterial("GhostHead", GhostHeadColor);
    for (int i = 0; i < GhostTrails; ++i) {
        GameObject* trailObject = scene.CreateObject("GhostTrail", ghost);
        auto* trail = trailObject->AddComponent<LineRenderer>();
        trail->SetSharedMaterial(trailMaterial);
        trail->useWorldSpace = true;
        trail->startWidth = trail->endWidth = GhostWidth;
        trail->startColor = GhostTailTint;
        trail->endColor = GhostTipTint;
        trail->SetPositionCount(TrailPositionCapacity); // the storage stays when it shrinks
        trail->SetPositionCount(0);
        GameObject* head = scene.CreateObject("GhostHead", trailObject);
        head->GetTransform().SetLocalScale(Vector3(GhostHeadSize));
        head->AddComponent<MeshFilter>()->SetMesh(ShapePieces::JointMesh());
        head->AddComponent<MeshRenderer>()->SetSharedMaterial(headMaterial);
        head->SetActive(false);
        controller->Trails.push_back(trail);
        controller->Heads.push_back(head);
    }
}

} // namespace quill::ReplayTemplates
