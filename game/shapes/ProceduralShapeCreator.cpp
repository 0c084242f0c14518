/*
 * Generates an outline from seeded random draws and distributes it to the renderers, the collider,
 * the filler and the player's trail. InitShape must come first: it seeds the generator and fixes
 * the starting-point choice and the angle that the points depend on. DrawShape then picks colours
 * and starts a sequence that regenerates the outline at a growing ShapeScale, and
 * CompleteDrawShape passes on the last one drawn. DrawShapeOnly generates once at the present size
 * and stops there. The list in `vertices` is shared with the shape renderer and rewritten in place
 * where possible.
 */
#include "game/shapes/ProceduralShapeCreator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/render/Renderer.h"
#include "game/shapes/ShapeFiller.h"

#include <cmath>

namespace quill {

namespace {

// π at float precision: the corner angles are computed with exactly this value.
constexpr float ShapePi = 3.1415927f;
constexpr float MaxHue = 0.4f; // red through yellow to green
// GetPoints returns this by reference, so it has to outlive the call; a local empty list would
// dangle.
const std::vector<Vector3> NoPoints;

} // namespace

// Components --------------------------------------------------------------------------------------

ShapeRenderer* ProceduralShapeCreator::GetShapeRenderer() {
    if (!shapeRenderer)
        shapeRenderer = GetGameObject().GetComponent<ShapeRenderer>();
    return shapeRenderer;
}

LineRenderer* ProceduralShapeCreator::GetLineRenderer() {
    if (!lineRenderer)
        lineRenderer = GetGameObject().GetComponent<LineRenderer>();
    return lineRenderer;
}

EdgeCollider2D* ProceduralShapeCreator::GetCollider() {
    if (!EdgeCollider)
        EdgeCollider = GetGameObject().GetComponent<EdgeCollider2D>();
    return EdgeCollider.Get();
}

const std::vector<Vector3>& ProceduralShapeCreator::GetPoints() {
    ShapeRenderer* renderer = GetShapeRenderer();
    return renderer ? renderer->GetPoints() : NoPoints;
}

Quaternion ProceduralShapeCreator::GetRotation() const {
    return Math::AngleAxis(rotationAngle, Vector3(0.0f, 0.0f, 1.0f));
}

// Drawing -----------------------------------------------------------------------------------------

void ProceduralShapeCreator::DrawShape(int32_t seed) {
    InitShape(seed);
    // The hues are drawn before the animation starts because GeneratePoint reseeds the generator.
    // Here they follow from `seed`; in DrawShapeOnly they are drawn after the points, so the same
    // seed can give another colour there.
    if (ShapeRenderer* renderer = GetShapeRenderer())
        SetRandomColor(renderer->GetSharedMaterial().get());
    if (LineRenderer* line = GetLineRenderer())
        SetRandomColor(line->GetSharedMaterial().get());
    StartSequence(AnimateDrawShape([this](const std::vector<Vector3>& drawn) { CompleteDrawShape(drawn); }));
}

void ProceduralShapeCreator::DrawShapeOnly(int32_t seed) {
    InitShape(seed);
    DrawShapeInternal();
    if (ShapeRenderer* renderer = GetShapeRenderer())
        SetRandomColor(renderer->GetMaterial());
    if (LineRenderer* line = GetLineRenderer())
        SetRandomColor(line->GetMaterial());
}

void ProceduralShapeCreator::InitShape(int32_t seed) {
    Random::InitState(seed);
    // The order of these two draws is part of what a seed means: swapping them would change the
    // shapes that existing seeds produce.
    useStartingPoint = CanUseStartingPoint();
    rotationAngle = Random::Range(0.0f, 360.0f);
    GetShapeRenderer();
    GetLineRenderer();
    // The extra entry holds the repeated first point, so 5 corners become a list of 6. The count
    // grows with each call for a closed shape.
    if (ClosedShape)
        ++PointsCount;
}

// The multiples of ten pass (0, 10, 20 up to 90), which is about one shape in ten.
bool ProceduralShapeCreator::CanUseStartingPoint() { return Random::Range(0, 100) % 10 == 0; }

Vector3 ProceduralShapeCreator::GeneratePoint(int32_t index) {
    // Reseeding with the index alone gives every corner the same jitter in every shape and every
    // animation step, so the outline grows without flickering.
    Random::InitState(index);
    // With a PointsCount of 4, index 1 lies at a quarter turn: x is then jitter alone and y is
    // ShapeScale.y plus jitter, before the rotation.
    const float angle = static_cast<float>(index) / static_cast<float>(PointsCount) * 2.0f * ShapePi;
    const float x = std::cos(angle) * ShapeScale.x + Random::Range(shapeVariationRangeX.x, shapeVariationRangeX.y);
    const float y = std::sin(angle) * ShapeScale.y + Random::Range(shapeVariationRangeY.x, shapeVariationRangeY.y);
    return GetRotation() * Vector3(x, y, 0.0f) + PointsOffset;
}

std::vector<Vector3>& ProceduralShapeCreator::ReusableBuffer() {
    // Each animation step replaces the outline in the generator and its renderer alike, so the
    // last list can be rewritten in place unless someone else still holds it.
    const long holders = 1 + (shapeRenderer && shapeRenderer->GetPointList() == vertices ? 1 : 0);
    // When the generator and its renderer both hold the list, a count of 2 allows reuse. A count
    // of 3 means another holder, which keeps its points unchanged because a new list is made.
    if (!vertices || vertices.use_count() > holders)
        vertices = std::make_shared<std::vector<Vector3>>();
    return *vertices;
}

ShapeRenderer::PointList ProceduralShapeCreator::GenerateShape() {
    std::vector<Vector3>& shape = ReusableBuffer();
    // A negative count is treated as zero; cast directly, it would wrap to an enormous size.
    const size_t count = PointsCount > 0 ? static_cast<size_t>(PointsCount) : 0;
    shape.resize(count);
    if (count == 0)
        return vertices;
    shape[0] = useStartingPoint ? StartingPoint + PointsOffset : GeneratePoint(0);
    for (size_t i = 1; i < count; ++i) {
        // Copying the first point closes the outline exactly, including when it is the fixed
        // starting point. Generating it would use the last index's own angle and jitter.
        if (ClosedShape && i == count - 1)
            shape[i] = shape[0];
        else
            shape[i] = GeneratePoint(static_cast<int32_t>(i));
    }
    return vertices;
}

ShapeRenderer::PointList ProceduralShapeCreator::DrawShapeInternal() {
    PointList shape = GenerateShape();
    // The renderer may already hold this very list, rewritten in place. Setting it again is what
    // tells the renderer that the contents changed.
    if (ShapeRenderer* renderer = GetShapeRenderer())
        renderer->SetPoints(shape);
    if (LineRenderer* line = GetLineRenderer()) {
        line->SetPositionCount(static_cast<int>(shape->size()));
        line->SetPositions(*shape);
    }
    return shape;
}

void ProceduralShapeCreator::SetRandomColor(Material* material) {
    const float hue = Random::Range(0.0f, MaxHue);
    const Color color = Math::HSVToRGB(hue, 1.0f, 1.0f, true) * shapeColorIntensity;
    if (material)
        material->SetColor("MainColor", color);
}

// The callback is taken by value so that it lives in the coroutine's frame; a reference to the
// caller's temporary would dangle after the first wait.
Sequence ProceduralShapeCreator::AnimateDrawShape(std::function<void(const std::vector<Vector3>&)> onComplete) {
    const Vector2 target = ShapeScale;
    // GeneratePoint reads ShapeScale, so the animation uses it as its working size. From 0 towards
    // 0.025 in steps of 0.01 it draws at 0, 0.01 and 0.02 and leaves ShapeScale.x at 0.03. The
    // step must be above zero for the loop to end.
    ShapeScale = StartShapeScale;
    bool drewAny = false;
    // Only x is compared: y grows in lockstep whatever its target.
    while (ShapeScale.x < target.x) {
        DrawShapeInternal();
        drewAny = true;
        ShapeScale.x += ScaleAnimationSpeed;
        ShapeScale.y += ScaleAnimationSpeed;
        co_await Wait(0.01f);
    }
    if (onComplete)
        onComplete(drewAny && vertices ? *vertices : NoPoints);
}

void ProceduralShapeCreator::CompleteDrawShape(const std::vector<Vector3>& drawn) {
    // Without an outline the completion event is not raised either, so listeners hear nothing of
    // this shape.
    if (drawn.empty()) {
        Log::Warning("Shape drawing ended without an outline: StartShapeScale.x must be below ShapeScale.x");
        return;
    }
    if (ShapeRenderer* trail = PlayerShapeRenderer.Get()) {
        trail->AddPoint(drawn[0]);
        trail->AddPoint(drawn[0]);
    }
    // `drawn` refers to the generator's own list, so nothing called from here may generate another
    // outline while it is being read.
    DrawCollider(drawn);
    DrawFiller(drawn);
    // The fill is built before it is shown. A closed shape that is not filled gets its mesh too,
    // but this step leaves it hidden.
    if (FilledShape && ShapeFiller)
        ShapeFiller->ShowFiller();
    if (onDrawShapeComplete.HasHandlers())
        onDrawShapeComplete.Raise(this);
}

void ProceduralShapeCreator::DrawCollider(const std::vector<Vector3>& drawn) {
    EdgeCollider2D* collider = GetCollider();
    if (!collider)
        return;
    collider->points.resize(drawn.size());
    for (size_t i = 0; i < drawn.size(); ++i)
        collider->points[i] = Vector2(drawn[i].x, drawn[i].y);
}

void ProceduralShapeCreator::DrawFiller(const std::vector<Vector3>& drawn) {
    if ((ClosedShape || FilledShape) && ShapeFiller)
        ShapeFiller->DrawFiller(drawn);
}

} // namespace quill
