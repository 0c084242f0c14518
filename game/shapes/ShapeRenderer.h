// Shapes: generating, drawing, filling and exploding outlines. ShapeRenderer is the one polyline
// drawer of the game (outline, player's trail, chaser's trail): a joint piece on every point and
// a segment piece between consecutive points, laid out in the renderer's local space. Depends on
// the engine's core and render model.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/geometry/Mesh.h"
#include "engine/math/Math.h"
#include "engine/render/Material.h"

#include <memory>
#include <optional>
#include <vector>

namespace quill {

class GameObject;
class MeshFilter;
class MeshRenderer;

class ShapeRenderer : public Component {
public:
    /// A point list that its holders share: the renderer draws the caller's list itself, so a
    /// caller that changes it later sees the change at the next rebuild.
    using PointList = std::shared_ptr<std::vector<Vector3>>;

    // Scene values --------------------------------------------------------------------------------
    /// Segment size: x and z are the thickness, y multiplies the half-length.
    Vector3 shapeScale{1.0f, 1.0f, 1.0f};
    /// Size of every joint but the first.
    Vector3 jointScale{1.0f, 1.0f, 1.0f};
    /// Size of the first joint (the start point).
    Vector3 startJointScale{1.0f, 1.0f, 1.0f};
    /// A segment piece whose long axis is its local y axis, spanning −1..+1.
    ObjectTemplate LineSegmentTemplate;
    ObjectTemplate JointTemplate;
    /// Shared material of every segment and joint.
    MaterialPtr ShapeMaterial;
    /// Above 0, segments are drawn as dashes this long with gaps of dashGap between them, the
    /// pattern running on along the whole polyline (so a growing tip never moves the dashes
    /// behind it); joints stay. Takes effect at the next rebuild.
    float dashLength = 0.0f;
    float dashGap = 0.0f;
    /// A polyline longer than this many dashes is drawn with this many.
    static constexpr size_t MaxDashes = 512;

    // Points ------------------------------------------------------------------------------------
    /// Holds `list` itself (no copy; null is an empty list); marks dirty.
    void SetPoints(PointList list);
    /// Takes over `list` as a list only the renderer holds; marks dirty.
    void SetPoints(std::vector<Vector3> list);
    /// Replaces point `index`, which must lie within the list, in the held list itself; marks dirty.
    void SetPoint(int index, const Vector3& point);
    /// Appends `point`; marks dirty.
    void AddPoint(const Vector3& point);
    /// Appends (0, 0, 0) without marking dirty; callers follow it with SetPoint in the same frame.
    void AddPoint();
    /// Point `index`, which must lie within the list.
    Vector3 GetPoint(int index) const { return (*points)[static_cast<size_t>(index)]; }
    /// The held list itself.
    const std::vector<Vector3>& GetPoints() const { return *points; }
    /// The held list, for callers that keep sharing it.
    const PointList& GetPointList() const { return points; }
    int GetNumPoints() const { return static_cast<int>(points->size()); }
    /// Point `pointIndex` + 1, or nothing past the last point.
    std::optional<Vector3> GetNextPoint(int pointIndex) const;
    static Vector3 GetMidPoint(const Vector3& start, const Vector3& end) { return start + (end - start) * 0.5f; }
    bool IsDirty() const { return meshIsDirty; }

    // Pieces ------------------------------------------------------------------------------------
    /// Lays out one joint per point and one segment per consecutive pair, now.
    void DrawShape();
    /// Hides every piece at once and empties both piece arrays.
    void ClearShapes();
    /// Merges the meshes of this object and its active children into one mesh on this object's
    /// mesh filter, deactivating the merged objects.
    void CombineShapes();
    /// Segment slot i joins point i to point i + 1 (dashed: the segment's first dash, or null for
    /// a segment that starts in a gap); the last slot is null.
    const std::vector<GameObject*>& GetShapeObjects() const { return shapeObjects; }
    /// Joint slot i sits on point i.
    const std::vector<GameObject*>& GetJointObjects() const { return jointObjects; }

    // The colour carrier: this object's own mesh renderer and mesh filter --------------------------
    /// The mesh renderer's per-object material (made on first access); null without a renderer.
    Material* GetMaterial();
    void SetMaterial(MaterialPtr material);
    /// The mesh renderer's shared material; null without a renderer or material.
    MaterialPtr GetSharedMaterial();
    void SetSharedMaterial(MaterialPtr material);
    /// The mesh filter's mesh (made empty on first access); null without a mesh filter.
    MeshPtr GetMesh();
    void SetMesh(MeshPtr mesh);

protected:
    void Update() override;

private:
    // A pooled piece with its renderer, so a rebuild touches only transforms.
    struct Piece {
        Ref<GameObject> object;
        MeshRenderer* renderer = nullptr;
    };

    GameObject* AcquirePiece(std::vector<Piece>& pool, size_t slot, const ObjectTemplate& pieceTemplate);
    /// Lays out the dashes of the whole polyline; returns how many segment pieces it used.
    size_t LayOutDashes(const std::vector<Vector3>& list);
    static void DeactivateFrom(std::vector<Piece>& pool, size_t firstUnused);
    std::vector<Vector3>& MutablePointsForGrowth();
    MeshRenderer* OwnRenderer();
    MeshFilter* OwnFilter();

    PointList points = std::make_shared<std::vector<Vector3>>();
    std::vector<GameObject*> shapeObjects;
    std::vector<GameObject*> jointObjects;
    std::vector<Piece> segmentPool;
    std::vector<Piece> jointPool;
    MeshRenderer* ownRenderer = nullptr;
    MeshFilter* ownFilter = nullptr;
    bool meshIsDirty = false;
};

} // namespace quill
