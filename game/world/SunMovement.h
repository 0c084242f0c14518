// SunMovement: slides the sun to a position that depends on the level when a level loads. Only
// the axes on which startingPosition and targetPosition differ move, by movementAmount per level.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace quill {

class Level;

class SunMovement : public Component {
public:
    /// Closer than this to the target, the sun snaps onto it.
    static constexpr float ArrivalDistance = 0.35f;

    float movementAmount = 1.0f;
    /// World units per frame (not scaled by time).
    float speed = 1.0f;
    // Set in the scene.
    Vector3 startingPosition{0.0f, 0.0f, 0.0f};
    Vector3 targetPosition{0.0f, 0.0f, 0.0f};
    Vector3 tmpTargetPosition{0.0f, 0.0f, 0.0f};
    bool canMove = false;

    /// Where the sun rests for level `levelID`.
    Vector3 PositionForLevel(int32_t levelID) const;

protected:
    void OnEnable() override;
    void Start() override;
    void Update() override;

private:
    void OnLevelLoaded(Level* level);
};

} // namespace quill
