// Renderer components. A renderer draws with a shared material (many renderers may point at one;
// changing it changes them all) until GetMaterial() is first called, which gives the renderer a
// per-object copy of the shared material and uses it from then on.
#pragma once

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

#include <vector>

namespace quill {

class Renderer : public Component {
public:
    /// The shared material (null when none is set).
    const MaterialPtr& GetSharedMaterial() const { return sharedMaterial; }
    void SetSharedMaterial(MaterialPtr material);
    /// This renderer's own material: made from the shared one on first access (an empty material
    /// when there is none), then kept.
    Material* GetMaterial();
    /// Replaces this renderer's own material.
    void SetMaterial(MaterialPtr material);
    /// The material drawn with: the own copy when one was made, else the shared one.
    const MaterialPtr& RenderMaterial() const { return ownMaterial ? ownMaterial : sharedMaterial; }
    bool HasOwnMaterial() const { return static_cast<bool>(ownMaterial); }

private:
    MaterialPtr sharedMaterial;
    MaterialPtr ownMaterial;
};

/// Holds the mesh that a MeshRenderer on the same object draws.
class MeshFilter : public Component {
public:
    /// The mesh; made empty on first access when none is set.
    const MeshPtr& GetMesh();
    const MeshPtr& GetSharedMesh() const { return mesh; }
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
    void SetPositionCount(int count);
    /// Index must lie within PositionCount().
    void SetPosition(int index, const Vector3& position);
    Vector3 GetPosition(int index) const;
    void SetPositions(const std::vector<Vector3>& values);
    const std::vector<Vector3>& Positions() const { return positions; }

    float startWidth = 0.1f;
    float endWidth = 0.1f;
    bool useWorldSpace = false;
    Color startColor = Color::White();
    Color endColor = Color::White();

private:
    std::vector<Vector3> positions;
};

} // namespace quill
