// TouchController: the one scene-wide bridge from the primary pointer to the shapes' plane. It
// turns the pointer's screen position into a world point on a plane of constant z and announces
// presses and releases that happen outside the interface layer while the game is not paused.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/SingleInstance.h"
#include "engine/math/Math.h"

#include <optional>

namespace quill {

class TouchController : public SingleInstance<TouchController> {
public:
    /// The primary pointer went down this frame: (x, y, 0) in screen pixels.
    static inline Event<Vector3> onTouchStarted{"onTouchStarted"};
    /// The primary pointer went up this frame: (x, y, 0) in screen pixels.
    static inline Event<Vector3> onTouchEnded{"onTouchEnded"};

    /// Where the main camera's ray through the pointer meets the world plane z = zOffset; nothing
    /// when the pointer is over the interface, there is no main camera or the plane lies behind it.
    std::optional<Vector3> GetCurrentTouchPosition(float zOffset) const;

protected:
    void Update() override;
};

} // namespace quill
