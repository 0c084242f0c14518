#include "game/world/ExplodeSunPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"
#include "game/audio/SFXController.h"

#include <algorithm>
#include <limits>

namespace quill {

namespace {

constexpr int32_t PanelsPerAllPanelsBatch = 9;
constexpr float StaggerSeconds = 0.001f; // below a frame: one batch step per frame
// A panel is flat; its box keeps a little depth so that the blast has a side to push on.
constexpr float MinimumPanelBoxDepth = 1e-4f;

/// The panel's two-sided mesh: the triangle at `first` facing out, and again facing in.
MeshPtr PanelMesh(const Mesh& sunMesh, size_t first) {
    const auto& vertices = sunMesh.Vertices();
    const auto& normals = sunMesh.Normals();
    const auto& uvs = sunMesh.UVs();
    std::vector<Vector3> panelVertices, panelNormals;
    std::vector<Vector2> panelUVs;
    for (int side = 0; side < 2; ++side) {
        const float facing = side == 0 ? 1.0f : -1.0f;
        for (size_t corner = first; corner < first + 3; ++corner) {
            panelVertices.push_back(vertices[corner]);
            panelNormals.push_back(corner < normals.size() ? normals[corner] * facing : Vector3(0.0f));
            if (!uvs.empty())
                panelUVs.push_back(corner < uvs.size() ? uvs[corner] : Vector2(0.0f));
        }
    }
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "SunPanel";
    mesh->SetVertices(std::move(panelVertices));
    mesh->SetNormals(std::move(panelNormals));
    if (!panelUVs.empty())
        mesh->SetUVs(std::move(panelUVs));
    mesh->SetTriangles({0, 1, 2, 5, 4, 3});
    return mesh;
}

/// The panel's box: the bounds of its triangle, in the panel's (the sun's) space.
void FitBox(BoxCollider& box, const Mesh& panelMesh) {
    const Vector3 low = panelMesh.BoundsMin(), high = panelMesh.BoundsMax();
    box.center = (low + high) * 0.5f;
    box.size = glm::max(high - low, Vector3(MinimumPanelBoxDepth));
}

} // namespace

void ExplodeSunPanel::Awake() { meshRenderer = GetGameObject().GetComponent<MeshRenderer>(); }

void ExplodeSunPanel::Init(const std::function<void()>& callback) {
    if (SunMeshFilter && SunMeshFilter->GetSharedMesh()) {
        SplitSunMesh();
        const Mesh& sunMesh = *SunMeshFilter->GetSharedMesh();
        // One material instance for the sun and all its panels, so a property set on it shows on
        // the whole sun.
        if (meshRenderer)
            meshRenderer->GetMaterial();
        const size_t corners = sunMesh.Triangles().size();
        panels.reserve(corners / 3);
        for (size_t first = 0; first + 2 < corners; first += 3)
            AddPanel(sunMesh, first);
    }
    if (meshRenderer)
        meshRenderer->SetEnabled(false);
    if (callback)
        callback();
}

void ExplodeSunPanel::SplitSunMesh() {
    Mesh& mesh = *SunMeshFilter->GetMesh();
    const std::vector<int32_t> indices = mesh.AllTriangles();
    const auto& vertices = mesh.Vertices();
    const auto& normals = mesh.Normals();
    const auto& uvs = mesh.UVs();
    std::vector<Vector3> splitNormals;
    std::vector<Vector2> splitUVs;
    newVertices.clear();
    std::vector<int32_t> splitIndices;
    for (int32_t index : indices) {
        if (index < 0 || static_cast<size_t>(index) >= vertices.size())
            continue; // a broken index names no corner
        const auto i = static_cast<size_t>(index);
        splitIndices.push_back(static_cast<int32_t>(newVertices.size()));
        newVertices.push_back(vertices[i]);
        splitNormals.push_back(i < normals.size() ? normals[i] : Vector3(0.0f));
        if (!uvs.empty())
            splitUVs.push_back(i < uvs.size() ? uvs[i] : Vector2(0.0f));
    }
    mesh.Clear();
    mesh.SetVertices(newVertices);
    mesh.SetNormals(std::move(splitNormals));
    if (!splitUVs.empty())
        mesh.SetUVs(std::move(splitUVs));
    mesh.SetTriangles(std::move(splitIndices));
}

void ExplodeSunPanel::AddPanel(const Mesh& sunMesh, size_t firstCorner) {
    if (!PanelTemplate.build)
        return;
    GameObject* panel = GetScene().Instantiate(PanelTemplate, &GetGameObject());
    panel->GetTransform().SetPosition(GetTransform().Position());
    panel->GetTransform().SetRotation(GetTransform().Rotation());
    if (auto* renderer = panel->GetComponent<MeshRenderer>(); renderer && meshRenderer)
        renderer->SetSharedMaterial(meshRenderer->RenderMaterial());
    if (auto* filter = panel->GetComponent<MeshFilter>())
        filter->SetMesh(PanelMesh(sunMesh, firstCorner));
    panels.push_back(panel);
}

void ExplodeSunPanel::ExplodeRandomPanel(int32_t numPanels, int32_t seed) {
    PlayPanelExplosion();
    if (seed > 0)
        Random::InitState(seed);
    for (int32_t i = 0; i < numPanels; ++i)
        StartRandomPanelBlowOff();
}

Sequence ExplodeSunPanel::ExplodeRandomPanels(int32_t numPanels, int32_t) {
    for (int32_t i = 0; i < numPanels; ++i) {
        co_await Wait(StaggerSeconds);
        StartRandomPanelBlowOff();
    }
}

Sequence ExplodeSunPanel::ExplodeAllPanels() {
    while (!panels.empty()) {
        co_await Wait(StaggerSeconds);
        StartSequence(ExplodeRandomPanels(PanelsPerAllPanelsBatch));
    }
    co_await NextFrame();
}

void ExplodeSunPanel::StartRandomPanelBlowOff() {
    const int32_t index = Random::Range(0, static_cast<int32_t>(panels.size()));
    StartSequence(DestroyAndAnimateRandomPanel(index));
}

Sequence ExplodeSunPanel::DestroyAndAnimateRandomPanel(int32_t index) {
    const Vector3 offset{Random::Range(-0.5f, 0.5f), Random::Range(0.0f, 0.5f), Random::Range(-0.5f, 0.5f)};
    const Vector3 centre = GetTransform().Position() + offset;
    if (index >= 0 && static_cast<size_t>(index) < panels.size()) {
        GameObject* panel = panels[static_cast<size_t>(index)];
        const auto force = static_cast<float>(Random::Range(MinExplosionForce, MaxExplosionForce));
        BlowOff(*panel, centre, force);
        panels.erase(panels.begin() + index);
    }
    co_await NextFrame();
}

void ExplodeSunPanel::BlowOff(GameObject& panel, const Vector3& centre, float force) {
    auto* box = panel.AddComponent<BoxCollider>();
    // The box shapes the panel's body (its centre of mass and where the blast pushes) but
    // collides with nothing: a thousand overlapping panels would cost the physics world dearly,
    // and a burst shell of panels gains nothing visible from hitting each other.
    box->isTrigger = true;
    if (auto* filter = panel.GetComponent<MeshFilter>(); filter && filter->GetSharedMesh())
        FitBox(*box, *filter->GetSharedMesh());
    if (auto* body = panel.GetComponent<Rigidbody>()) {
        // The body takes up its box as it wakes.
        body->SetEnabled(true);
        body->AddExplosionForce(force, centre, GetTransform().LocalScale().x * ExplosionRadiusPerScale);
    }
    GetScene().Destroy(&panel, PanelLifetime);
}

void ExplodeSunPanel::PlayPanelExplosion() {
    if (SFXController* sfx = SFXController::Instance)
        sfx->PlayPanelExplosion();
}

} // namespace quill
