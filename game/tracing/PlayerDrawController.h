// PlayerDrawController: the player's trace along one level shape's outline. While the player has
// entered the shape and holds the finger down, the finger is projected onto the current edge, the
// trail's tip follows that projection and every corner reached is announced. Entering and leaving
// the outline is sensed by Edge; success and failure are the referee's verdicts.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/math/Math.h"
#include "game/frame/GameEvents.h"

#include <cstdint>

namespace quill {

class GameObject;
class ShapeRenderer;

class PlayerDrawController : public Component {
public:
    /// Each time the trail reaches the next corner: the shape and the index of the point reached.
    static inline Event<LevelShape*, int32_t> onPlayerReachedPoint{"onPlayerReachedPoint"};

    // Set by the level shape template.
    /// The player's trail; the generator seeds it with two points on the outline's first point.
    quill::ShapeRenderer* playerShapeRenderer = nullptr;
    /// The outline being traced.
    quill::ShapeRenderer* ShapeRenderer = nullptr;
    /// When false the tip may not move away from the corner it is heading for.
    bool allowBackwardsMovement = false;
    /// Shown under the finger while tracing.
    GameObject* PlayerTouchEffect = nullptr;
    LevelShape* CurrentLevelShape = nullptr;

    /// Distance below which the tip counts as having reached endPoint; remote key
    /// "Player_MinimumDistanceToEndPoint".
    float minimumDistanceToEndPoint = 0.15f;

    // Progress.
    /// The player has entered this shape and has not left it since.
    bool canDraw = false;
    /// Index of the last outline point the trail has reached.
    int32_t startPoint = 0;
    /// Index of the outline point being traced towards.
    int32_t endPoint = 0;

    /// Playing, entered, and the primary pointer held.
    bool CanDraw() const;
    /// C lies strictly between A and B along their line; any two coincident points give false.
    static bool isPositionBetweenTwoPoints(const Vector3& c, const Vector3& a, const Vector3& b);

    void UpdatePlayerTouchEffect(const Vector3& position);
    /// Activates the effect when inactive, only while the game is Playing.
    void ShowPlayerTouchEffect();
    void HidePlayerTouchEffect();

protected:
    void OnEnable() override;
    void Update() override;

private:
    void OnShapeEnter(LevelShape* levelShape);
    void OnShapeExit(LevelShape* levelShape);
    void OnLevelShapeFailed(LevelShape* levelShape, LevelFailureReason reason);
    void OnGameStateReady();
    Vector3 CurrentTouchPoint() const;
};

} // namespace quill
