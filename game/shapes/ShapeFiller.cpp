#include "game/shapes/ShapeFiller.h"

#include "engine/core/GameObject.h"
#include "engine/geometry/Triangulator.h"
#include "engine/physics/Collider.h"
#include "engine/render/Renderer.h"
#include "game/frame/GameManager.h"
#include "game/shapes/ProceduralShapeCreator.h"
#include "game/shapes/ShapeRenderer.h"

namespace quill {

void ShapeFiller::Start() {
    HideFiller();
    if (MeshFilter* own = Filter())
        mesh = own->GetMesh();
}

MeshFilter* ShapeFiller::Filter() {
    if (!filter)
        filter = GetGameObject().GetComponent<MeshFilter>();
    return filter;
}

MeshRenderer* ShapeFiller::OwnRenderer() {
    if (!renderer)
        renderer = GetGameObject().GetComponent<MeshRenderer>();
    return renderer;
}

MeshCollider* ShapeFiller::FillCollider() {
    if (!collider)
        collider = GetGameObject().GetComponent<MeshCollider>();
    return collider;
}

void ShapeFiller::ShowFiller() {
    if (MeshRenderer* own = OwnRenderer())
        own->SetEnabled(true);
    if (MeshCollider* own = FillCollider())
        own->SetEnabled(true);
}

void ShapeFiller::HideFiller() {
    if (MeshRenderer* own = OwnRenderer())
        own->SetEnabled(false);
    if (MeshCollider* own = FillCollider())
        own->SetEnabled(false);
}

bool ShapeFiller::IsShown() const {
    const MeshCollider* own = collider ? collider : GetGameObject().GetComponent<MeshCollider>();
    return own && own->IsActiveAndEnabled();
}

void ShapeFiller::DrawFiller(const std::vector<Vector3>& vertices) {
    if (!mesh && Filter())
        mesh = Filter()->GetMesh(); // drawn before the first frame: take the mesh now
    if (!mesh)
        return;
    // The last point of a closed outline repeats the first and would give a degenerate corner.
    std::vector<Vector3> corners(vertices.begin(), vertices.empty() ? vertices.end() : vertices.end() - 1);
    std::vector<int32_t> triangles = GetTriangles(corners);
    mesh->Clear();
    mesh->SetVertices(std::move(corners));
    mesh->SetTriangles(std::move(triangles));
    mesh->RecalculateNormals();
    RenderBackface();
    if (MeshFilter* own = Filter())
        own->SetMesh(mesh);
    if (MeshCollider* own = FillCollider())
        own->sharedMesh = mesh;
    SetColor();
}

std::vector<int32_t> ShapeFiller::GetTriangles(const std::vector<Vector3>& points) const {
    std::vector<Vector2> corners;
    corners.reserve(points.size());
    for (const Vector3& point : points)
        corners.emplace_back(point.x, point.y);
    return Triangulator::Triangulate(corners);
}

void ShapeFiller::RenderBackface() {
    if (!mesh)
        return;
    const std::vector<Vector3>& vertices = mesh->Vertices();
    const std::vector<Vector3>& normals = mesh->Normals();
    const std::vector<int32_t>& triangles = mesh->Triangles();
    const size_t count = vertices.size();
    const auto offset = static_cast<int32_t>(count);

    std::vector<Vector3> twoSidedVertices(vertices);
    twoSidedVertices.insert(twoSidedVertices.end(), vertices.begin(), vertices.end());
    std::vector<Vector3> twoSidedNormals(normals);
    twoSidedNormals.resize(count, Vector3(0.0f)); // a mesh without normals gets zero ones
    for (size_t i = 0; i < count; ++i)
        twoSidedNormals.push_back(-twoSidedNormals[i]);
    std::vector<int32_t> twoSidedTriangles(triangles);
    for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
        twoSidedTriangles.push_back(triangles[i] + offset);
        twoSidedTriangles.push_back(triangles[i + 2] + offset);
        twoSidedTriangles.push_back(triangles[i + 1] + offset);
    }
    mesh->SetVertices(std::move(twoSidedVertices));
    mesh->SetNormals(std::move(twoSidedNormals));
    mesh->SetTriangles(std::move(twoSidedTriangles));
}

void ShapeFiller::SetColor() {
    ProceduralShapeCreator* creator = ShapeCreator.Get();
    ShapeRenderer* outline = creator ? creator->GetShapeRenderer() : nullptr;
    const Material* source = outline ? outline->GetMaterial() : nullptr;
    MeshRenderer* own = OwnRenderer();
    if (!source || !own)
        return;
    Material* target = own->GetMaterial();
    target->SetColor("MainColor", source->GetColor("MainColor"));
    target->SetColor("GlowColor", source->GetColor("GlowColor") * 0.5f);
}

void ShapeFiller::OnPointerDown() {
    // A hidden filler's collider takes no presses.
    if (!IsShown())
        return;
    if (IsPointerOverInterface() || !GameManager::Instance || !GameManager::Instance->IsPlaying())
        return;
    if (onShapeFillerTouched.HasHandlers())
        onShapeFillerTouched.Raise(ShapeCreator.Get());
}

} // namespace quill
