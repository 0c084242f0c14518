#include "engine/render/null/NullRenderSystem.h"

#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"

namespace quill {

namespace {

// Triangles that the renderer's mesh would draw; 0 when it draws nothing.
int64_t DrawnTriangles(const MeshRenderer& renderer) {
    if (!renderer.RenderMaterial())
        return 0;
    // The shared mesh: GetMesh would make one, and drawing must not change the scene.
    const MeshFilter* filter = renderer.GetGameObject().GetComponent<MeshFilter>();
    const Mesh* mesh = filter ? filter->GetSharedMesh().get() : nullptr;
    if (!mesh || mesh->Vertices().empty())
        return 0;
    int64_t triangles = 0;
    for (int subMesh = 0; subMesh < mesh->SubMeshCount(); ++subMesh)
        triangles += static_cast<int64_t>(mesh->Triangles(subMesh).size() / 3);
    return triangles;
}

} // namespace

void NullRenderSystem::OnRender(Scene& scene) {
    ++frames;
    stats = {};
    // The registry holds every scene's renderers; only this scene's are drawn.
    for (const Renderer* renderer : Renderer::Enabled()) {
        if (&renderer->GetScene() != &scene || !renderer->IsActiveAndEnabled())
            continue;
        if (const auto* meshRenderer = dynamic_cast<const MeshRenderer*>(renderer)) {
            int64_t triangles = DrawnTriangles(*meshRenderer);
            if (triangles > 0) {
                ++stats.meshRenderers;
                stats.triangles += triangles;
            }
        } else if (const auto* line = dynamic_cast<const LineRenderer*>(renderer)) {
            if (line->PositionCount() >= 2)
                ++stats.lineRenderers;
        }
    }
}

} // namespace quill
