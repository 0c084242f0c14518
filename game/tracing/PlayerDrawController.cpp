/*
 * Moves the tip of the player's trail along the outline, one edge at a time. Edge events for the
 * current shape switch canDraw; while drawing is allowed, Update turns the pointer into a world
 * point, projects it onto the edge from startPoint to endPoint and stores the result in the trail
 * at endPoint. Coming close enough to that corner advances startPoint, which holds the progress;
 * endPoint is derived from it again in each drawing frame. A ShapeExit failure resets both trail
 * and progress.
 */
#include "game/tracing/PlayerDrawController.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/services/RemoteSettings.h"
#include "game/frame/GameManager.h"
#include "game/shapes/ShapeRenderer.h"
#include "game/tracing/Edge.h"
#include "game/tracing/TouchController.h"

#include <vector>

namespace quill {

namespace {

bool IsPlaying() { return GameManager::Instance && GameManager::Instance->IsPlaying(); }

// The point of the line through a and c nearest to p; a itself when a and c coincide.
Vector3 ProjectOntoLine(const Vector3& p, const Vector3& a, const Vector3& c) {
    const Vector3 direction = c - a;
    const float lengthSquared = glm::dot(direction, direction);
    if (lengthSquared <= 0.0f)
        return a;
    // The factor is not clamped to the edge: with a = (0,0,0), c = (4,0,0) and p = (5,1,0) it is
    // 20 / 16 = 1.25, which gives (5,0,0), beyond c. Update handles that overshoot.
    return a + direction * (glm::dot(p - a, direction) / lengthSquared);
}

} // namespace

void PlayerDrawController::OnEnable() {
    Listen(ShapeRefereeEvents::onLevelShapeFailed, &PlayerDrawController::OnLevelShapeFailed);
    Listen(Edge::onShapeEnter, &PlayerDrawController::OnShapeEnter);
    Listen(Edge::onShapeExit, &PlayerDrawController::OnShapeExit);
    Listen(GameManager::onGameStateReady, &PlayerDrawController::OnGameStateReady);
}

bool PlayerDrawController::CanDraw() const { return IsPlaying() && canDraw && Input::GetPointer(); }

bool PlayerDrawController::isPositionBetweenTwoPoints(const Vector3& c, const Vector3& a, const Vector3& b) {
    // Each product is negative when c lies on the inner side of that end. On a line with a = 0 and
    // b = 5, c = 4 gives -1 twice, while c = 6 gives +1 in the first.
    return glm::dot(Math::Normalize(b - a), Math::Normalize(c - b)) < 0.0f &&
           glm::dot(Math::Normalize(a - b), Math::Normalize(c - a)) < 0.0f;
}

Vector3 PlayerDrawController::CurrentTouchPoint() const {
    const float z = CurrentLevelShape ? LevelShapeHandle::Depth(*CurrentLevelShape) : 0.0f;
    std::optional<Vector3> touch;
    if (TouchController::Instance)
        touch = TouchController::Instance->GetCurrentTouchPosition(z);
    return touch.value_or(Vector3(0.0f, 0.0f, 0.0f));
}

void PlayerDrawController::Update() {
    if (!CanDraw() || !ShapeRenderer || !playerShapeRenderer) {
        HidePlayerTouchEffect();
        return;
    }
    const int32_t outlinePoints = ShapeRenderer->GetNumPoints();
    // An outline of 5 points has 4 edges, so startPoint 4 ends the trace.
    if (startPoint >= outlinePoints - 1) {
        HidePlayerTouchEffect(); // the last corner is reached
        return;
    }
    endPoint = startPoint + 1;
    ::quill::ShapeRenderer& trail = *playerShapeRenderer;
    // The two seeded points serve the first edge; each later edge needs one more.
    if (trail.GetNumPoints() < endPoint + 1)
        trail.AddPoint();
    // The new tip starts on the corner just reached; on later edges this also means the
    // forward-only check below compares against that corner, not against last frame's tip.
    if (startPoint > 0)
        trail.SetPoint(trail.GetNumPoints() - 1, trail.GetPoint(endPoint - 1));

    const Vector3 touch = CurrentTouchPoint();
    UpdatePlayerTouchEffect(touch);

    const Vector3 a = ShapeRenderer->GetPoint(startPoint);
    const Vector3 c = ShapeRenderer->GetPoint(endPoint);
    const Vector3 projected = ProjectOntoLine(touch, a, c);
    // When c lies between a and the projection, the finger has run past the corner, so the tip
    // stops there.
    const Vector3 tip = isPositionBetweenTwoPoints(c, a, projected) ? c : projected;
    if (!allowBackwardsMovement && Math::Distance(c, tip) > Math::Distance(c, trail.GetPoint(endPoint)))
        return;
    trail.SetPoint(endPoint, tip);
    // Snapping closes the small gap left by the tolerance. startPoint advances before the event,
    // so handlers already find it equal to the index they receive.
    if (Math::Distance(tip, c) < minimumDistanceToEndPoint) {
        trail.SetPoint(endPoint, c);
        ++startPoint;
        onPlayerReachedPoint.Raise(CurrentLevelShape, endPoint);
    }
}

void PlayerDrawController::UpdatePlayerTouchEffect(const Vector3& position) {
    ShowPlayerTouchEffect();
    if (PlayerTouchEffect)
        PlayerTouchEffect->GetTransform().SetPosition(position);
}

void PlayerDrawController::ShowPlayerTouchEffect() {
    if (PlayerTouchEffect && !PlayerTouchEffect->ActiveSelf() && IsPlaying())
        PlayerTouchEffect->SetActive(true);
}

void PlayerDrawController::HidePlayerTouchEffect() {
    if (PlayerTouchEffect && PlayerTouchEffect->ActiveSelf())
        PlayerTouchEffect->SetActive(false);
}

void PlayerDrawController::OnShapeEnter(LevelShape* levelShape) {
    if (levelShape == CurrentLevelShape)
        canDraw = true;
}

void PlayerDrawController::OnShapeExit(LevelShape* levelShape) {
    if (levelShape == CurrentLevelShape)
        canDraw = false;
}

void PlayerDrawController::OnLevelShapeFailed(LevelShape*, LevelFailureReason reason) {
    // Leaving any shape's outline costs every trace its progress: the player starts again from the
    // start point while the chaser keeps running.
    if (reason != LevelFailureReason::ShapeExit)
        return;
    if (playerShapeRenderer && playerShapeRenderer->GetNumPoints() > 0) {
        // Two copies of the first point restore what Update expects on the first edge, where it
        // writes index 1 without adding a point.
        const Vector3 first = playerShapeRenderer->GetPoint(0);
        playerShapeRenderer->SetPoints(std::vector<Vector3>{first, first});
    }
    // Holding the finger down is not enough to resume; the shape must be entered again.
    canDraw = false;
    startPoint = 0;
}

void PlayerDrawController::OnGameStateReady() {
    minimumDistanceToEndPoint =
        RemoteSettings::Current().GetFloat("Player_MinimumDistanceToEndPoint", minimumDistanceToEndPoint);
}

} // namespace quill
