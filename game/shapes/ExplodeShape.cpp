/*
 * Turns a finished shape into flying triangles. Explode bakes the outline and trails into meshes,
 * hides the live versions, and starts the sound, the split sequences and the camera shake before
 * it announces the start. Each split waits one frame, then gives every usable triangle of its
 * target a separate physics object and switches the target's renderer off. The completion event
 * runs on its own delay and does not wait for the pieces to disappear.
 */
#include "game/shapes/ExplodeShape.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"
#include "game/audio/SFXController.h"
#include "game/shapes/ShapeRenderer.h"
#include "game/world/CameraShakeController.h"

#include <string>

namespace quill {

namespace {

// One triangle of a split mesh, seen from both sides.
MeshPtr TriangleMesh(const Mesh& source, const int32_t* corners) {
    const std::vector<Vector3>& vertices = source.Vertices();
    const std::vector<Vector3>& normals = source.Normals();
    const std::vector<Vector2>& uvs = source.UVs();
    auto mesh = std::make_shared<Mesh>();
    mesh->SetVertices({vertices[corners[0]], vertices[corners[1]], vertices[corners[2]]});
    // Normals and UVs are copied only when there is one per vertex; otherwise the corner indices
    // could run past the end of those lists.
    if (normals.size() == vertices.size())
        mesh->SetNormals({normals[corners[0]], normals[corners[1]], normals[corners[2]]});
    if (uvs.size() == vertices.size())
        mesh->SetUVs({uvs[corners[0]], uvs[corners[1]], uvs[corners[2]]});
    // The second triangle repeats the first in reverse winding, so back-face culling does not hide
    // the piece from behind.
    mesh->SetTriangles({0, 1, 2, 2, 1, 0});
    return mesh;
}

// TriangleMesh indexes the vertices without checks, so each triangle must pass here first. With 4
// vertices, corners 0 to 3 pass and 4 fails.
bool IsWithin(const int32_t* corners, size_t vertexCount) {
    for (int i = 0; i < 3; ++i)
        if (corners[i] < 0 || static_cast<size_t>(corners[i]) >= vertexCount)
            return false;
    return true;
}

// One flying piece: a scene root of its own, so it outlives the level shape, pushed once by the
// explosion and destroyed after its lifetime. The draws come in the game's fixed order.
void SpawnPiece(Scene& scene, size_t index, MeshPtr mesh, const MaterialPtr& material, const Vector3& position,
                const Quaternion& rotation) {
    GameObject* piece = scene.CreateObject("Triangle " + std::to_string(index));
    piece->GetTransform().SetPosition(position);
    piece->GetTransform().SetRotation(rotation);
    piece->AddComponent<MeshRenderer>()->SetSharedMaterial(material);
    piece->AddComponent<MeshFilter>()->SetMesh(std::move(mesh));
    auto* body = piece->AddComponent<Rigidbody>();
    body->useGravity = false;
    Vector3 offset;
    // The centre moves up to 0.5 sideways either way but never downwards, so the blast starts
    // level with the piece's origin or above it.
    offset.x = Random::Range(-0.5f, 0.5f);
    offset.y = Random::Range(0.0f, 0.5f);
    offset.z = Random::Range(-0.5f, 0.5f);
    // The bounds are integers and the upper one is excluded, so the force is a whole number from
    // 300 to 499.
    const float force = static_cast<float>(Random::Range(ExplodeShape::MinPieceForce, ExplodeShape::MaxPieceForce));
    body->AddExplosionForce(force, position + offset, ExplodeShape::ExplosionRadius, ForceMode::Force);
    // The destruction is scheduled at once, so no other code has to track the piece: a draw of 2.5
    // gives a life of 7.5 seconds.
    scene.Destroy(piece, ExplodeShape::MinPieceLifetime + Random::Range(0.0f, ExplodeShape::PieceLifetimeSpread));
}

} // namespace

void ExplodeShape::Explode() {
    // The bakes read the renderers' points, so they come before the outline is cleared and the
    // trail objects are deactivated.
    ApplyMeshToTarget(ShapeRenderer, ShapeObject);
    ApplyMeshToTarget(PlayerShapeRenderer, PlayerObject);
    ApplyMeshToTarget(ChaserAIShapeRenderer, ChaserAIObject);
    // What flies apart is the baked copy; the outline's own pieces go at once.
    if (ShapeRenderer)
        ShapeRenderer->ClearShapes();
    // Null entries are allowed, and the loop skips them, because a shape may lack a trail or an
    // effect.
    GameObject* hidden[] = {PlayerShapeRenderer ? &PlayerShapeRenderer->GetGameObject() : nullptr,
                            ChaserAIShapeRenderer ? &ChaserAIShapeRenderer->GetGameObject() : nullptr,
                            ChaserDrawControllerObject, ChaserAIHeadEffect, TraceDirectionEffect};
    for (GameObject* object : hidden)
        if (object)
            object->SetActive(false);
    if (SFXController* sfx = SFXController::Instance)
        sfx->PlayLevelSuccess();
    StartSequence(ExecuteExplosion());
    if (CameraShakeController* shake = CameraShakeController::Instance)
        StartSequence(shake->ExplodeCamera(ShakeDuration, ShakeAmplitude));
    if (onExplosionStarted.HasHandlers())
        onExplosionStarted.Raise(CurrentLevelShape);
}

void ExplodeShape::ConvertShapeToLine(quill::ShapeRenderer& shapeRenderer, LineRenderer& lineRenderer) {
    lineRenderer.SetPositions(shapeRenderer.GetPoints());
}

void ExplodeShape::ApplyMeshToObject(quill::ShapeRenderer& shapeRenderer, GameObject& targetObject,
                                     LineRenderer& lineRenderer) {
    ConvertShapeToLine(shapeRenderer, lineRenderer);
    auto mesh = std::make_shared<Mesh>();
    // The line's positions must be set before this call, because the mesh is built from them.
    lineRenderer.BakeMesh(*mesh);
    if (auto* filter = targetObject.GetComponent<MeshFilter>())
        filter->SetMesh(std::move(mesh));
    // Only the renderer is disabled here; the object itself stays active.
    if (auto* own = shapeRenderer.GetGameObject().GetComponent<MeshRenderer>())
        own->SetEnabled(false);
}

// A missing renderer, target or line skips this bake alone, so the other shapes still explode.
void ExplodeShape::ApplyMeshToTarget(quill::ShapeRenderer* shapeRenderer, GameObject* targetObject) {
    if (!shapeRenderer || !targetObject)
        return;
    if (auto* line = targetObject->GetComponent<LineRenderer>())
        ApplyMeshToObject(*shapeRenderer, *targetObject, *line);
}

Sequence ExplodeShape::ExecuteExplosion() {
    // Each target gets its own sequence, so they all wait out the same single frame instead of
    // following one another.
    for (GameObject* target : {ShapeObject, PlayerObject, ChaserAIObject})
        if (target)
            StartSequence(ExecuteSplit(target));
    // A hidden filler is split too: only a deactivated one stays out.
    if (FillerObject && FillerObject->ActiveInHierarchy())
        StartSequence(ExecuteSplit(FillerObject));
    // With pieces living at least 5 seconds, the completion event at 1 second comes while they are
    // still flying.
    co_await Wait(CompleteDelay);
    if (onExplosionComplete.HasHandlers())
        onExplosionComplete.Raise(CurrentLevelShape);
}

Sequence ExplodeShape::ExecuteSplit(GameObject* targetObject) {
    // The target may be destroyed during the frame's wait, so it is held by a reference and looked
    // up again afterwards.
    Ref<GameObject> target(targetObject);
    // The pieces come a frame after the bake, so the baked copy shows once in place of the outline.
    co_await NextFrame();
    if (GameObject* object = target.Get())
        SplitMesh(*object);
}

void ExplodeShape::SplitMesh(GameObject& targetObject) {
    if (auto* collider = targetObject.GetComponent<Collider>())
        collider->SetEnabled(false);
    auto* filter = targetObject.GetComponent<MeshFilter>();
    auto* renderer = targetObject.GetComponent<MeshRenderer>();
    const MeshPtr source = filter ? filter->GetSharedMesh() : nullptr;
    if (source) {
        // The target renderers carry one material, which every sub-mesh's pieces share.
        const MaterialPtr material = renderer ? renderer->RenderMaterial() : nullptr;
        // Every piece takes this component's position and rotation and keeps its place in the
        // shape through its mesh vertices. The pieces therefore share one origin, around which
        // each blast centre is jittered.
        const Vector3 position = GetTransform().Position();
        const Quaternion rotation = GetTransform().Rotation();
        const size_t vertexCount = source->Vertices().size();
        Scene& scene = GetScene();
        for (int subMesh = 0; subMesh < source->SubMeshCount(); ++subMesh) {
            const std::vector<int32_t>& indices = source->Triangles(subMesh);
            // Testing k + 2 against the size leaves out an incomplete last triangle and copes with
            // an empty list, where an unsigned size minus 2 would wrap. Seven indices give
            // triangles at k = 0 and k = 3.
            for (size_t k = 0; k + 2 < indices.size(); k += 3) {
                const int32_t* corners = &indices[k];
                if (!IsWithin(corners, vertexCount))
                    continue;
                // The number in the piece's name is its triangle's place in the sub-mesh: k = 6
                // gives "Triangle 2". It starts again at 0 for each sub-mesh, and skipped
                // triangles leave gaps, so names are not unique.
                SpawnPiece(scene, k / 3, TriangleMesh(*source, corners), material, position, rotation);
            }
        }
    }
    // This stands outside the mesh check, so a target without a mesh is hidden too.
    if (renderer)
        renderer->SetEnabled(false);
}

} // namespace quill
