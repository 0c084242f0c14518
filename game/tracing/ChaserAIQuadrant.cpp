#include "game/tracing/ChaserAIQuadrant.h"

#include "engine/core/GameObject.h"
#include "engine/math/Math.h"
#include "game/levels/LevelShape.h"

namespace quill {

void ChaserAIQuadrant::Awake() { levelShape = GetGameObject().GetComponentInParent<LevelShape>(); }

float ChaserAIQuadrant::GetCompletionPercentage() const {
    int waypoints = levelShape ? static_cast<int>(levelShape->Waypoints.size()) : 0;
    if (waypoints < 2)
        return 0.0f;
    return Math::Clamp01(static_cast<float>(targetWaypointIndex - 1) / static_cast<float>(waypoints - 1));
}

} // namespace quill
