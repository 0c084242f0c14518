#include "game/shapes/ShapeRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Renderer.h"

#include <algorithm>

namespace quill {

namespace {

// The turn that takes the piece's local up (+Y) onto `direction`. A segment between two points
// of the outline's plane turns about z only; the opposite direction also turns about z so that
// neighbouring segments keep their faces in the plane. Zero length keeps the identity.
Quaternion UpTo(const Vector3& direction) {
    const Vector3 unit = Math::Normalize(direction);
    if (unit == Vector3(0.0f))
        return Math::Identity();
    const float cosine = unit.y;
    if (cosine < -1.0f + 1e-6f)
        return Quaternion(0.0f, 0.0f, 0.0f, 1.0f);
    const Vector3 axis = glm::cross(Vector3(0.0f, 1.0f, 0.0f), unit);
    return glm::normalize(Quaternion(1.0f + cosine, axis.x, axis.y, axis.z));
}

void Place(GameObject& piece, const Vector3& position, const Vector3& scale, const Quaternion& rotation) {
    Transform& transform = piece.GetTransform();
    transform.SetLocalPosition(position);
    transform.SetLocalScale(scale);
    transform.SetLocalRotation(rotation);
}

} // namespace

// Points ------------------------------------------------------------------------------------------

void ShapeRenderer::SetPoints(PointList list) {
    points = list ? std::move(list) : std::make_shared<std::vector<Vector3>>();
    meshIsDirty = true;
}

void ShapeRenderer::SetPoints(std::vector<Vector3> list) {
    SetPoints(std::make_shared<std::vector<Vector3>>(std::move(list)));
}

void ShapeRenderer::SetPoint(int index, const Vector3& point) {
    (*points)[static_cast<size_t>(index)] = point;
    meshIsDirty = true;
}

void ShapeRenderer::AddPoint(const Vector3& point) {
    // Taken by value first: `point` may refer into the list that is about to grow.
    const Vector3 value = point;
    MutablePointsForGrowth().push_back(value);
    meshIsDirty = true;
}

void ShapeRenderer::AddPoint() { MutablePointsForGrowth().emplace_back(0.0f, 0.0f, 0.0f); }

std::vector<Vector3>& ShapeRenderer::MutablePointsForGrowth() {
    // Growing gives the renderer a longer list of its own: a caller that handed its list over
    // keeps its list as it was. When nobody else holds the list it grows in place.
    if (points.use_count() > 1)
        points = std::make_shared<std::vector<Vector3>>(*points);
    return *points;
}

std::optional<Vector3> ShapeRenderer::GetNextPoint(int pointIndex) const {
    const size_t next = static_cast<size_t>(pointIndex) + 1;
    if (pointIndex < -1 || next >= points->size())
        return std::nullopt;
    return (*points)[next];
}

// Pieces ------------------------------------------------------------------------------------------

void ShapeRenderer::Update() {
    if (meshIsDirty)
        DrawShape();
}

void ShapeRenderer::DrawShape() {
    // Pieces are pooled: a rebuild moves the pieces it already has, makes only the missing ones
    // and hides the surplus, so trails that change every frame cost no allocation.
    const std::vector<Vector3>& list = *points;
    const size_t count = list.size();
    const bool dashed = dashLength > 0.0f;
    jointObjects.assign(count, nullptr);
    shapeObjects.assign(count, nullptr);
    for (size_t i = 0; i < count; ++i) {
        if (GameObject* joint = AcquirePiece(jointPool, i, JointTemplate)) {
            Place(*joint, list[i], i == 0 ? startJointScale : jointScale, Math::Identity());
            jointObjects[i] = joint;
        }
        if (i + 1 >= count || dashed)
            continue;
        if (GameObject* segment = AcquirePiece(segmentPool, i, LineSegmentTemplate)) {
            const Vector3 span = list[i + 1] - list[i];
            const Vector3 scale(shapeScale.x, glm::length(span) * 0.5f * shapeScale.y, shapeScale.z);
            Place(*segment, GetMidPoint(list[i], list[i + 1]), scale, UpTo(span));
            shapeObjects[i] = segment;
        }
    }
    DeactivateFrom(jointPool, count);
    DeactivateFrom(segmentPool, dashed ? LayOutDashes(list) : (count > 0 ? count - 1 : 0));
    meshIsDirty = false;
}

size_t ShapeRenderer::LayOutDashes(const std::vector<Vector3>& list) {
    // Lengths this close count as equal, so rounding never leaves a sliver or stalls the walk.
    constexpr float Tolerance = 1e-5f;
    const float period = dashLength + std::max(dashGap, 0.0f);
    // How far into the dash-and-gap period the walk is; carried across the corners.
    float phase = 0.0f;
    size_t used = 0;
    for (size_t i = 0; i + 1 < list.size() && used < MaxDashes; ++i) {
        const Vector3 span = list[i + 1] - list[i];
        const float length = glm::length(span);
        if (!(length > Tolerance))
            continue;
        const Vector3 direction = span / length;
        const Quaternion turn = UpTo(span);
        for (float along = 0.0f; along < length - Tolerance && used < MaxDashes;) {
            const bool inDash = phase < dashLength - Tolerance;
            const float boundary = inDash ? dashLength : period;
            const float end = std::min(length, along + (boundary - phase));
            if (inDash) {
                if (GameObject* dash = AcquirePiece(segmentPool, used, LineSegmentTemplate)) {
                    const Vector3 middle = list[i] + direction * ((along + end) * 0.5f);
                    const Vector3 scale(shapeScale.x, (end - along) * 0.5f * shapeScale.y, shapeScale.z);
                    Place(*dash, middle, scale, turn);
                    if (!shapeObjects[i])
                        shapeObjects[i] = dash;
                    ++used;
                }
            }
            // Reaching a boundary lands on it exactly; the segment's end carries the rest over.
            phase = end < length ? boundary : phase + (end - along);
            if (phase >= period - Tolerance)
                phase = 0.0f;
            along = end;
        }
    }
    return used;
}

GameObject* ShapeRenderer::AcquirePiece(std::vector<Piece>& pool, size_t slot, const ObjectTemplate& pieceTemplate) {
    GameObject* object = slot < pool.size() ? pool[slot].object.Get() : nullptr;
    if (object && object->IsPendingDestroy())
        object = nullptr;
    if (!object) {
        object = GetScene().Instantiate(pieceTemplate, &GetGameObject());
        if (!object)
            return nullptr;
        if (slot >= pool.size())
            pool.resize(slot + 1);
        pool[slot] = Piece{Ref<GameObject>(object), object->GetComponent<MeshRenderer>()};
    }
    Piece& piece = pool[slot];
    if (!object->ActiveSelf())
        object->SetActive(true);
    if (piece.renderer && piece.renderer->GetSharedMaterial() != ShapeMaterial)
        piece.renderer->SetSharedMaterial(ShapeMaterial);
    return object;
}

void ShapeRenderer::DeactivateFrom(std::vector<Piece>& pool, size_t firstUnused) {
    for (size_t i = firstUnused; i < pool.size(); ++i)
        if (GameObject* object = pool[i].object.Get(); object && object->ActiveSelf())
            object->SetActive(false);
}

void ShapeRenderer::ClearShapes() {
    // Hiding instead of destroying keeps the pieces for the next rebuild; hidden pieces are
    // neither drawn nor merged by CombineShapes.
    DeactivateFrom(jointPool, 0);
    DeactivateFrom(segmentPool, 0);
    jointObjects.clear();
    shapeObjects.clear();
}

void ShapeRenderer::CombineShapes() {
    std::vector<MeshFilter*> filters = GetGameObject().GetComponentsInChildren<MeshFilter>();
    std::vector<Mesh::Placement> placements;
    placements.reserve(filters.size());
    for (MeshFilter* filter : filters) {
        if (const MeshPtr& mesh = filter->GetSharedMesh())
            placements.push_back({mesh, filter->GetTransform().LocalToWorldMatrix()});
        filter->GetGameObject().SetActive(false);
    }
    if (MeshFilter* own = OwnFilter(); own && own->GetSharedMesh())
        own->GetSharedMesh()->Clear();
    auto combined = std::make_shared<Mesh>();
    combined->Combine(placements);
    if (MeshFilter* own = OwnFilter())
        own->SetMesh(std::move(combined));
    GetGameObject().SetActive(true);
}

// Colour carrier ----------------------------------------------------------------------------------

MeshRenderer* ShapeRenderer::OwnRenderer() {
    if (!ownRenderer)
        ownRenderer = GetGameObject().GetComponent<MeshRenderer>();
    return ownRenderer;
}

MeshFilter* ShapeRenderer::OwnFilter() {
    if (!ownFilter)
        ownFilter = GetGameObject().GetComponent<MeshFilter>();
    return ownFilter;
}

Material* ShapeRenderer::GetMaterial() {
    MeshRenderer* renderer = OwnRenderer();
    return renderer ? renderer->GetMaterial() : nullptr;
}

void ShapeRenderer::SetMaterial(MaterialPtr material) {
    if (MeshRenderer* renderer = OwnRenderer())
        renderer->SetMaterial(std::move(material));
}

MaterialPtr ShapeRenderer::GetSharedMaterial() {
    MeshRenderer* renderer = OwnRenderer();
    return renderer ? renderer->GetSharedMaterial() : nullptr;
}

void ShapeRenderer::SetSharedMaterial(MaterialPtr material) {
    if (MeshRenderer* renderer = OwnRenderer())
        renderer->SetSharedMaterial(std::move(material));
}

MeshPtr ShapeRenderer::GetMesh() {
    MeshFilter* filter = OwnFilter();
    return filter ? filter->GetMesh() : nullptr;
}

void ShapeRenderer::SetMesh(MeshPtr mesh) {
    if (MeshFilter* filter = OwnFilter())
        filter->SetMesh(std::move(mesh));
}

} // namespace quill
