// ProceduralShapeCreator: turns a point count, a size, a centre and a seed into one outline on an
// ellipse with fixed per-corner jitter, turned by a random angle about z; draws it through the
// shape renderer of its object in a short growing animation, then hands the final points to the
// player's trail, the edge collider and the filler and raises onDrawShapeComplete.
// The same seed with the same settings always gives the same points and colour.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "game/shapes/ShapeRenderer.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace quill {

class EdgeCollider2D;
class LineRenderer;
class Material;
class ShapeFiller;

class ProceduralShapeCreator : public Component {
public:
    using PointList = ShapeRenderer::PointList;

    /// Raised once at the end of DrawShape, after the collider, filler and player's trail are set.
    static inline Event<ProceduralShapeCreator*> onDrawShapeComplete{"onDrawShapeComplete"};

    // Settings ----------------------------------------------------------------------------------
    /// Points to generate; InitShape adds 1 for a closed shape.
    int32_t PointsCount = 0;
    /// Centre of the shape, added after the rotation.
    Vector3 PointsOffset{0.0f, 0.0f, 0.0f};
    /// Radii of the base ellipse; the draw animation leaves it at its end value.
    Vector2 ShapeScale{0.0f, 0.0f};
    /// Size at which the draw animation starts; its x must be below ShapeScale.x.
    Vector2 StartShapeScale{0.0f, 0.0f};
    /// Added to both radii per animation step (a step per frame, not scaled by frame time).
    float ScaleAnimationSpeed = 0.01f;
    /// (min, max) of each corner's x and y jitter.
    Vector2 shapeVariationRangeX{0.0f, 0.0f};
    Vector2 shapeVariationRangeY{0.0f, 0.0f};
    /// Fixed first point when useStartingPoint: offset added, not rotated.
    Vector3 StartingPoint{0.0f, 0.0f, 0.0f};
    bool ClosedShape = false;
    bool FilledShape = false;
    /// The edge collider; the one on this object when not set.
    Ref<EdgeCollider2D> EdgeCollider;
    Ref<quill::ShapeFiller> ShapeFiller;
    /// The player's trail, seeded with the first point twice when drawing completes.
    Ref<ShapeRenderer> PlayerShapeRenderer;
    /// Set by InitShape.
    bool useStartingPoint = false;
    /// Degrees about z; set by InitShape.
    float rotationAngle = 0.0f;
    /// Brightness of the random colour; may exceed 1 to glow.
    float shapeColorIntensity = 1.0f;

    // Drawing -----------------------------------------------------------------------------------
    /// Sets up from `seed`, colours the shared materials and animates the outline; the
    /// completion step follows in a later frame. Call once per object.
    void DrawShape(int32_t seed);
    /// Draws the outline at once at the current ShapeScale into the renderers' own materials,
    /// with no animation, collider, filler, trail or event.
    void DrawShapeOnly(int32_t seed);
    /// The points the shape renderer holds (empty without one); the outline once drawn.
    const std::vector<Vector3>& GetPoints();

    /// The cached component, looked up on this object while empty.
    ShapeRenderer* GetShapeRenderer();
    LineRenderer* GetLineRenderer();
    EdgeCollider2D* GetCollider();
    /// The turn by rotationAngle about z.
    Quaternion GetRotation() const;

    // The steps of drawing ----------------------------------------------------------------------
    void InitShape(int32_t seed);
    bool CanUseStartingPoint();
    Vector3 GeneratePoint(int32_t index);
    /// PointsCount points; the returned list is reused by the next call when nobody but this
    /// generator and its renderer holds it.
    PointList GenerateShape();
    /// Generates the outline and hands it to the shape renderer and the line renderer.
    PointList DrawShapeInternal();
    /// Draws a hue in [0, 0.4] and writes its full-saturation colour times shapeColorIntensity
    /// into "MainColor"; the hue is drawn even when there is no material, to keep the draw order.
    void SetRandomColor(Material* material);
    /// The growing animation; calls `onComplete` with the last drawn outline (empty when no
    /// step ran).
    Sequence AnimateDrawShape(std::function<void(const std::vector<Vector3>&)> onComplete);
    void DrawCollider(const std::vector<Vector3>& vertices);
    void DrawFiller(const std::vector<Vector3>& vertices);

private:
    void CompleteDrawShape(const std::vector<Vector3>& vertices);
    std::vector<Vector3>& ReusableBuffer();

    ShapeRenderer* shapeRenderer = nullptr;
    LineRenderer* lineRenderer = nullptr;
    PointList vertices; // the last generated outline
};

} // namespace quill
