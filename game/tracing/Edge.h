// Edge: the outline's touch band of one level shape, on the object of the shape's edge collider.
// A press that begins on the band close to the start point enters the shape; the held finger
// leaving the band of a started shape exits it. Neither looks at the game state or the interface.
#pragma once

#include "engine/core/Component.h"
#include "engine/physics/PointerEvents.h"
#include "game/frame/GameEvents.h"

namespace quill {

/// onShapeEnter and onShapeExit come from EdgeEvents.
class Edge : public Component, public IPointerDownHandler, public IPointerExitHandler, public EdgeEvents {
public:
    /// Set by the level shape template.
    LevelShape* CurrentLevelShape = nullptr;
    /// Half-width of the band around the outline, given to the edge collider before the first
    /// frame; remote key "Edge_ColliderRadius".
    float colliderRadius = 0.5f;
    /// A press enters the shape only closer than this to the start point; remote key
    /// "Player_MinimumDistanceToStartPoint".
    float minimumDistanceToStartPoint = 0.5f;

    /// A press began on this object's collider.
    void OnPointerDown() override;
    /// The pointer left this object's collider.
    void OnPointerExit() override;

protected:
    void OnEnable() override;
    void Start() override;

private:
    void OnGameStateReady();
};

} // namespace quill
