/*
 * Runs a ball along the outline by moving this object from point to point. StartTraceEffect must
 * come after Start, which clears canDraw and hides the ball again. Update then advances
 * targetPointIndex until it passes numPoints, and Reset puts the object back on point 0.
 */
#include "game/tracing/TraceDirectionEffect.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Math.h"
#include "engine/render/Renderer.h"
#include "game/frame/GameManager.h"
#include "game/shapes/ShapeRenderer.h"

namespace quill {

void TraceDirectionEffect::Start() {
    canDraw = false;
    if (Sphere)
        Sphere->SetActive(false);
    ColourSphere();
}

void TraceDirectionEffect::ColourSphere() {
    // The outline material is coloured by the shape's own set-up, which runs before this first
    // frame; the ball keeps the colour it finds then.
    auto* renderer = Sphere ? Sphere->GetComponent<MeshRenderer>() : nullptr;
    if (!renderer || !ShapeRenderer || !ShapeRenderer->ShapeMaterial)
        return;
    Material* material = renderer->GetMaterial();
    material->SetTexture("MainTexture", nullptr);
    material->SetColor("MainColor", ShapeRenderer->ShapeMaterial->GetColor("MainColor") * glowIntensity);
}

void TraceDirectionEffect::StartTraceEffect() {
    // Holds the last index, not the count: 5 points give 4.
    numPoints = ShapeRenderer ? ShapeRenderer->GetNumPoints() - 1 : 0;
    Reset();
    canDraw = true;
    if (Sphere)
        Sphere->SetActive(true);
}

void TraceDirectionEffect::Reset() {
    targetPointIndex = 1;
    if (ShapeRenderer && ShapeRenderer->GetNumPoints() > 0)
        GetTransform().SetLocalPosition(ShapeRenderer->GetPoint(0));
}

bool TraceDirectionEffect::CanDraw() const {
    return canDraw && GameManager::Instance && GameManager::Instance->IsPlaying();
}

void TraceDirectionEffect::Update() {
    if (!CanDraw() || !ShapeRenderer || targetPointIndex >= ShapeRenderer->GetNumPoints())
        return;
    const Vector3 target = ShapeRenderer->GetPoint(targetPointIndex);
    // The step is capped at the target, so a long frame cannot carry the ball past a corner.
    const Vector3 position =
        Math::MoveTowards(GetTransform().LocalPosition(), target, movementSpeed * Time::deltaTime());
    GetTransform().SetLocalPosition(position);
    // The comparison is strict, so minimumDistance must be above 0; at 0 even an exact hit would
    // not advance the target.
    if (Math::Distance(position, target) < minimumDistance)
        ++targetPointIndex;
    // With 5 points, reaching point 4 raises the index to 5, past numPoints, and the run restarts.
    if (targetPointIndex > numPoints)
        Reset(); // back to the start point, to run again
}

} // namespace quill
