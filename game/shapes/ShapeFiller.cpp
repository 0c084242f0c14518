/*
 * Turns a closed outline into a two-sided mesh and reports presses on it. DrawFiller does the
 * whole build: it drops the repeated point, triangulates the rest, lets RenderBackface double the
 * result, then hands the mesh to the filter and collider and copies the outline's colour. Building
 * does not show the fill; ShowFiller and HideFiller switch the renderer and collider together, and
 * OnPointerDown relies on the collider's state. Components are looked up on first use and cached,
 * and a missing one skips its step.
 */
#include "game/shapes/ShapeFiller.h"

#include "engine/core/GameObject.h"
#include "engine/geometry/Triangulator.h"
#include "engine/physics/Collider.h"
#include "engine/render/Renderer.h"
#include "game/frame/GameManager.h"
#include "game/shapes/ProceduralShapeCreator.h"
#include "game/shapes/ShapeRenderer.h"

#include <cmath>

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
    // A const method cannot fill the cache, so an empty one means a lookup on each call. The
    // collider is what counts, not the renderer, because it receives the presses.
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
    // The triangles and the corner count are taken before SetVertices, which moves `corners` away.
    std::vector<int32_t> triangles = GetTriangles(corners);
    const auto cornerCount = static_cast<int32_t>(corners.size());
    // Old triangles must go first: a new outline with fewer corners would leave them pointing past
    // the end of the vertex list.
    mesh->Clear();
    mesh->SetVertices(std::move(corners));
    mesh->SetUVs(PolygonCoordinates(cornerCount));
    mesh->SetTriangles(std::move(triangles));
    // This has to precede RenderBackface, which negates these normals for the back; without them
    // both sides would get zero normals.
    mesh->RecalculateNormals();
    RenderBackface();
    if (MeshFilter* own = Filter())
        own->SetMesh(mesh);
    if (MeshCollider* own = FillCollider())
        own->sharedMesh = mesh;
    // The shader gets the corners of one side, not the mesh's vertex count. An outline of 6 points
    // has 5 corners and 10 vertices, and FillCorners is 5.
    if (MeshRenderer* own = OwnRenderer())
        own->GetMaterial()->SetInt("FillCorners", cornerCount);
    SetColor();
}

std::vector<Vector2> ShapeFiller::PolygonCoordinates(int32_t corners) {
    // Corner i of a regular polygon whose edges lie at distance 1 from its middle: the fill's
    // shader measures its rim there (the corners' own places give no distance to the edge).
    std::vector<Vector2> coordinates;
    // Fewer than three corners enclose nothing, and the radius below would divide by zero or
    // nearly so for 0 or 2 corners.
    if (corners < 3)
        return coordinates;
    const float step = 2.0f * Math::Pi / static_cast<float>(corners);
    // For 4 corners the step is a quarter turn and the radius 1 / cos(45 degrees), about 1.414.
    // Corners 0 and 1 lie at (1.414, 0) and (0, 1.414), and the middle of their edge, (0.707,
    // 0.707), is at distance 1.
    const float radius = 1.0f / std::cos(0.5f * step);
    coordinates.reserve(static_cast<size_t>(corners));
    for (int32_t i = 0; i < corners; ++i)
        coordinates.emplace_back(radius * std::cos(step * i), radius * std::sin(step * i));
    return coordinates;
}

std::vector<int32_t> ShapeFiller::GetTriangles(const std::vector<Vector3>& points) const {
    std::vector<Vector2> corners;
    corners.reserve(points.size());
    for (const Vector3& point : points)
        corners.emplace_back(point.x, point.y);
    // Dropping z keeps the order and number of the points, so the returned indices fit the
    // original list as well.
    return Triangulator::Triangulate(corners);
}

void ShapeFiller::RenderBackface() {
    if (!mesh)
        return;
    // These refer to the mesh's own data, so the new lists are completed before the first setter
    // changes it. The mesh must still be one-sided: a second call would double the back as well.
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
    // The back copy sits where the front does on the fill's polygon too.
    std::vector<Vector2> twoSidedUVs(mesh->UVs());
    // A mesh without texture coordinates stays without them instead of getting zero ones.
    if (!twoSidedUVs.empty()) {
        twoSidedUVs.resize(count, Vector2(0.0f));
        twoSidedUVs.reserve(2 * count);
        for (size_t i = 0; i < count; ++i)
            twoSidedUVs.push_back(twoSidedUVs[i]);
    }
    std::vector<int32_t> twoSidedTriangles(triangles);
    // Swapping the last two indices reverses the winding, so the copy faces the other way: with 5
    // corners, triangle 0, 1, 2 gains the partner 5, 7, 6. Testing i + 2 also avoids an unsigned
    // wrap when there are no triangles.
    for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
        twoSidedTriangles.push_back(triangles[i] + offset);
        twoSidedTriangles.push_back(triangles[i + 2] + offset);
        twoSidedTriangles.push_back(triangles[i + 1] + offset);
    }
    mesh->SetVertices(std::move(twoSidedVertices));
    mesh->SetNormals(std::move(twoSidedNormals));
    mesh->SetUVs(std::move(twoSidedUVs));
    // Triangles go in last because the back's indices are valid only once the vertex list has been
    // doubled.
    mesh->SetTriangles(std::move(twoSidedTriangles));
}

void ShapeFiller::SetColor() {
    ProceduralShapeCreator* creator = ShapeCreator.Get();
    ShapeRenderer* outline = creator ? creator->GetShapeRenderer() : nullptr;
    const Material* source = outline ? outline->GetMaterial() : nullptr;
    MeshRenderer* own = OwnRenderer();
    // With no generator, outline, material or renderer the fill keeps the colour it has. Colours
    // are copied at this moment, so a later change to the outline reaches the fill only through
    // another call.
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
    // The instance is tested before its state is asked for, so a press without a game manager is
    // ignored.
    if (IsPointerOverInterface() || !GameManager::Instance || !GameManager::Instance->IsPlaying())
        return;
    // The generator sent along is null when none is assigned, so handlers have to allow for that.
    if (onShapeFillerTouched.HasHandlers())
        onShapeFillerTouched.Raise(ShapeCreator.Get());
}

} // namespace quill
