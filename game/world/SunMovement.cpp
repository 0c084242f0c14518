/*
 * Moves the sun a fixed step per frame towards a rest position worked out from the loaded level's
 * ID. A level load stores the goal and raises canMove; Update then steps until the sun is close,
 * snaps it onto the goal and drops the flag, so it idles until the next load.
 */
#include "game/world/SunMovement.h"

#include "engine/core/GameObject.h"
#include "game/frame/GameEvents.h"

namespace quill {

namespace {

float AxisForLevel(float start, float target, float amount, int32_t levelID) {
    // The target only marks which axes move.
    return start != target ? start + amount * static_cast<float>(levelID) : start;
}

} // namespace

void SunMovement::OnEnable() { Listen(LevelControllerEvents::onLevelLoaded, &SunMovement::OnLevelLoaded); }

void SunMovement::Start() { GetTransform().SetPosition(startingPosition); }

Vector3 SunMovement::PositionForLevel(int32_t levelID) const {
    // Each axis counts from startingPosition, not from where the sun is now: with start 10, a
    // differing target, amount 2 and level 3 it gives 16.
    return {AxisForLevel(startingPosition.x, targetPosition.x, movementAmount, levelID),
            AxisForLevel(startingPosition.y, targetPosition.y, movementAmount, levelID),
            AxisForLevel(startingPosition.z, targetPosition.z, movementAmount, levelID)};
}

void SunMovement::OnLevelLoaded(Level* level) {
    if (!level)
        return;
    tmpTargetPosition = PositionForLevel(LevelHandle::ID(*level));
    canMove = true;
}

void SunMovement::Update() {
    if (!canMove)
        return;
    const Vector3 position = Math::MoveTowards(GetTransform().Position(), tmpTargetPosition, speed);
    if (Math::Distance(position, tmpTargetPosition) < ArrivalDistance) {
        GetTransform().SetPosition(tmpTargetPosition);
        tmpTargetPosition = Vector3(0.0f);
        canMove = false;
        return;
    }
    GetTransform().SetPosition(position);
}

} // namespace quill
