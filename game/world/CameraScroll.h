// CameraScroll: glides its object (the camera rig) between the main-menu pose and the gameplay
// pose, covering each frame a fraction of the remaining way, and reports the start and the end
// of each glide.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/math/Math.h"

#include <cstdint>

namespace quill {

class CameraScroll : public Component {
public:
    enum class CameraScrollTargetEnum : int32_t { MainMenu = 0, Gameplay = 1 };
    enum class CameraScrollStateEnum : int32_t { Complete = 0, Moving = 1 };
    friend const char* ToString(CameraScrollTargetEnum target);
    friend const char* ToString(CameraScrollStateEnum state);

    static inline Event<CameraScrollTargetEnum> onCameraScrollStarted{"onCameraScrollStarted"};
    static inline Event<CameraScrollTargetEnum> onCameraScrollComplete{"onCameraScrollComplete"};

    /// Within this distance of the target position (and this many degrees of its rotation) a
    /// glide has arrived and snaps onto the pose.
    static constexpr float ArrivalDistance = 0.35f;
    static constexpr float ArrivalAngle = 0.35f;

    // Set in the scene: the two poses in world space and the glide rate.
    Vector3 mainMenuPosition{0.0f, 0.0f, 0.0f};
    Quaternion mainMenuRotation = Math::Identity();
    Vector3 gameplayPosition{0.0f, 0.0f, 0.0f};
    Quaternion gameplayRotation = Math::Identity();
    /// A rate despite its name: each frame covers this times the frame time of the remaining way.
    float scrollDuration = 1.0f;

    CameraScrollTargetEnum CameraScrollTarget = CameraScrollTargetEnum::MainMenu;
    CameraScrollStateEnum CameraScrollState = CameraScrollStateEnum::Complete;

    /// Starts a glide towards `target`.
    void SetTarget(CameraScrollTargetEnum target);
    /// Puts the object on the pose of `target` at once; raises the start and the end.
    void SetTargetWithoutAnimation(CameraScrollTargetEnum target);
    /// The pose of the current target; the origin and no turn for an unknown target.
    Vector3 GetTargetPosition() const;
    Quaternion GetTargetRotation() const;
    bool CanMove() const { return CameraScrollState == CameraScrollStateEnum::Moving; }
    /// True when the object's rotation lies within ArrivalAngle degrees of `rotation` (for a
    /// known target).
    bool HasReachedTargetRotation(const Quaternion& rotation) const;

protected:
    void Update() override;

private:
    void PlaceOnTarget();
};

} // namespace quill
