// ShapeFiller: the flat, two-sided fill of a closed outline in the outline's colour, and the
// touch target that completes a closed or filled shape. Depends on the render model, the mesh
// collider, the triangulator and the game manager's state.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/geometry/Mesh.h"
#include "engine/math/Math.h"
#include "engine/physics/PointerEvents.h"

#include <cstdint>
#include <vector>

namespace quill {

class MeshCollider;
class MeshFilter;
class MeshRenderer;
class ProceduralShapeCreator;

class ShapeFiller : public Component, public IPointerDownHandler {
public:
    /// A press began on the shown filler while the game is Playing, off the interface layer.
    static inline Event<ProceduralShapeCreator*> onShapeFillerTouched{"onShapeFillerTouched"};

    /// The generator whose outline this fills: sent with the touch and the source of the colour.
    Ref<ProceduralShapeCreator> ShapeCreator;

    /// Builds the fill from an outline whose last point repeats the first.
    void DrawFiller(const std::vector<Vector3>& vertices);
    /// Enables the mesh renderer and the mesh collider.
    void ShowFiller();
    /// Disables both.
    void HideFiller();
    /// True while the filler is shown (its collider takes part in pointer events).
    bool IsShown() const;
    /// Triangle indices (three per triangle, clockwise) of the polygon of the points' x and y.
    std::vector<int32_t> GetTriangles(const std::vector<Vector3>& points) const;
    /// Adds a reversed copy of every triangle so the fill shows from both sides.
    void RenderBackface();
    /// The texture coordinates of a fill of `corners` corners: corner i's place on a regular
    /// polygon with an inradius of 1, where the fill's shader finds its rim. None below 3.
    static std::vector<Vector2> PolygonCoordinates(int32_t corners);
    /// Takes the outline material's "MainColor" and half its "GlowColor".
    void SetColor();
    /// A press began on the filler's collider.
    void OnPointerDown() override;
    /// Whether the pointer is over an interface element.
    bool IsPointerOverInterface() const { return PointerOverInterface::IsPointerOverInterface(); }
    const MeshPtr& GetMesh() const { return mesh; }

protected:
    void Start() override;

private:
    MeshFilter* Filter();
    MeshRenderer* OwnRenderer();
    MeshCollider* FillCollider();

    MeshPtr mesh;
    MeshFilter* filter = nullptr;
    MeshRenderer* renderer = nullptr;
    MeshCollider* collider = nullptr;
};

} // namespace quill
