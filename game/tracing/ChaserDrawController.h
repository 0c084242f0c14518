// ChaserDrawController: the drawing half of a level shape's chaser. It moves the chaser trail's
// tip towards the target waypoint its deciding half chose, rides a head effect on the tip,
// reports every waypoint hit, resumes a reloaded shape's run at once, and applies the SlowAI and
// FreezeAI power-ups in force against it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/math/Math.h"
#include "game/frame/LevelHandles.h"
#include "game/player/PowerUp.h"

#include <vector>

namespace quill {

class ChaserAIQuadrant;
class GameObject;
class ShapeRenderer;
class Waypoint;

class ChaserDrawController : public Component {
public:
    /// Each time the tip reaches its target waypoint, and for every waypoint run over by a jump.
    static inline Event<LevelShape*, Waypoint*> onChaserWaypointHit{"onChaserWaypointHit"};

    /// SlowAI's share of the chaser's speed.
    static constexpr float SlowAISpeedFactor = 0.25f;

    // Set by the level shape template.
    LevelShape* CurrentLevelShape = nullptr;
    /// The chaser's trail, in the waypoints' local space; empty until the chaser starts.
    ShapeRenderer* ChaserShapeRenderer = nullptr;
    ChaserAIQuadrant* ChaserAIInstance = nullptr;
    /// Rides on the tip; positioned in the trail's local space.
    GameObject* ChaserAIHeadEffect = nullptr;

    // Progress.
    /// The waypoint the tip moves towards; none while nothing is to be moved.
    Waypoint* targetWaypoint = nullptr;
    /// The last waypoint reached or run over by a jump.
    Waypoint* prevTargetWaypoint = nullptr;
    /// Power-ups in force against this chaser, one entry per use.
    std::vector<PowerUpTypeEnum> powerUps;

    /// Resumes a reloaded shape's run: waypoints 0 to waypointIndex count as hit at once and the
    /// tip heads for the next one. Nothing for a negative index.
    void JumpToWaypointIndex(int waypointIndex);
    /// Not frozen, the game Playing, and a target to move to.
    bool CanDraw() const;
    bool HasPowerUp(PowerUpTypeEnum type) const;

    void UpdateChaserAIHeadEffect(const Vector3& position);
    /// Activates the effect when inactive, only while the game is Playing.
    void ShowChaserAIHeadEffect();
    void HideChaserAIHeadEffect();

protected:
    void OnEnable() override;
    void Update() override;

private:
    void OnChaserStart(LevelShape* levelShape);
    void OnChaserTargetWaypoint(LevelShape* levelShape, Waypoint* waypoint);
    void OnPowerUpUsed(PowerUp* powerUp);
    void OnPowerUpFreezeAITimerComplete();
    void RaiseWaypointHit(Waypoint* waypoint);
};

} // namespace quill
