// Renderer components. A renderer draws with a shared material (many renderers may point at one;
// changing it changes them all) until GetMaterial() is first called, which gives the renderer a
// per-object copy of the shared material and uses it from then on. Setting a new shared material
// drops that copy: the renderer then draws with what was set, as the caller expects.
//
// Enabled renderers of active objects are listed in Renderer::Enabled() so that backends need not
// walk the scene; a subclass that overrides OnEnable or OnDisable must call the base version.
#pragma once

#include "engine/core/Component.h"
#include "engine/geometry/Mesh.h"
#include "engine/render/Material.h"

#include <vector>

namespace quill {

class Renderer : public Component {
public:
    ~Renderer() override;

    /// The shared material (null when none is set).
    const MaterialPtr& GetSharedMaterial() const { return sharedMaterial; }
    /// Sets the shared material and drops any own copy, so this renderer draws `material`.
    void SetSharedMaterial(MaterialPtr material);
    /// This renderer's own material: made from the shared one on first access (an empty material
    /// when there is none), then kept.
    Material* GetMaterial();
    /// Replaces this renderer's own material.
    void SetMaterial(MaterialPtr material);
    /// The material drawn with: the own copy when one was made, else the shared one.
    const MaterialPtr& RenderMaterial() const { return ownMaterial ? ownMaterial : sharedMaterial; }
    bool HasOwnMaterial() const { return static_cast<bool>(ownMaterial); }

    /// Every enabled renderer of an active object, of every scene, in the order they were enabled.
    /// Valid until the next enable, disable or destruction of a renderer. Main thread only.
    static const std::vector<Renderer*>& Enabled();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    MaterialPtr sharedMaterial;
    MaterialPtr ownMaterial;
    bool listed = false;
};

/// Holds the mesh that a MeshRenderer on the same object draws.
class MeshFilter : public Component {
public:
    /// The mesh; made empty on first access when none is set.
    const MeshPtr& GetMesh();
    const MeshPtr& GetSharedMesh() const { return mesh; }
    /// Sets the mesh (null: none, until the next GetMesh).
    void SetMesh(MeshPtr value) { mesh = std::move(value); }

private:
    MeshPtr mesh;
};

/// Draws its object's MeshFilter mesh with its material (sub-mesh i with material i when several
/// materials are given; the first material otherwise).
class MeshRenderer : public Renderer {};

/// A polyline drawn as a strip of `width` in world or local space.
class LineRenderer : public Renderer {
public:
    int PositionCount() const { return static_cast<int>(positions.size()); }
    /// Resizes the positions (a negative count gives none); new positions are zero.
    void SetPositionCount(int count);
    /// Index must lie within PositionCount() (asserted; ignored when asserts are off).
    void SetPosition(int index, const Vector3& position);
    /// The position at `index`, or zero outside PositionCount().
    Vector3 GetPosition(int index) const;
    /// Replaces all positions; PositionCount() becomes their number.
    void SetPositions(const std::vector<Vector3>& values);
    const std::vector<Vector3>& Positions() const { return positions; }

    /// The line's geometry as a mesh: a strip with two vertices per point, offset ±width/2
    /// perpendicular to the line in its z plane (widths from startWidth to endWidth along the
    /// line), without the object's transform. Corners are mitred; fewer than two points give an
    /// empty mesh.
    void BakeMesh(Mesh& mesh) const;

    float startWidth = 0.1f;
    float endWidth = 0.1f;
    bool useWorldSpace = false;
    Color startColor = Color::White();
    Color endColor = Color::White();

private:
    std::vector<Vector3> positions;
};

} // namespace quill
