// MoveInOutSunEffect: a sun effect in which the live panels breathe out along their normals and
// back, ever faster, then settle back onto the sun.
#pragma once

#include "engine/core/Component.h"

#include <vector>

namespace quill {

class ExplodeSunPanel;
class GameObject;

class MoveInOutSunEffect : public Component {
public:
    float Speed = 0.1f;
    float Acceleration = 3.0f;
    /// Furthest a panel moves out, in world units.
    float MaxSpread = 0.005f;
    bool canMove = false;
    float currentSpeed = 0.0f;
    ExplodeSunPanel* explodeSunPanel = nullptr;
    float t = 0.0f;
    /// The sun's live panel list (read through explodeSunPanel, so blown-off panels drop out).
    const std::vector<GameObject*>* panels = nullptr;

    void Execute();
    void Stop();

protected:
    void Update() override;
};

} // namespace quill
