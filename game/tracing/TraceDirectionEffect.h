// TraceDirectionEffect: the hint that shows which way to trace. A glowing ball in the outline's
// colour runs along the outline from the start point to the end, over and over, while the game is
// playing. The level shape starts it once the outline is drawn.
#pragma once

#include "engine/core/Component.h"

#include <cstdint>

namespace quill {

class GameObject;
class ShapeRenderer;

class TraceDirectionEffect : public Component {
public:
    // Set by the level shape template.
    /// The outline to follow; this object moves in the same local space as its points.
    quill::ShapeRenderer* ShapeRenderer = nullptr;
    /// The visible ball; a child of this object.
    GameObject* Sphere = nullptr;
    /// Units per second along the outline.
    float movementSpeed = 0.0f;
    /// Distance below which a point counts as reached.
    float minimumDistance = 0.0f;
    /// Brightness factor applied to the outline's colour.
    float glowIntensity = 1.0f;

    // Progress.
    /// Outline point the ball heads for.
    int32_t targetPointIndex = 1;
    /// Index of the outline's last point.
    int32_t numPoints = 0;
    /// The effect has been started.
    bool canDraw = false;

    /// Starts the run along the outline from its start point and shows the ball.
    void StartTraceEffect();
    /// Heads for point 1 again from point 0.
    void Reset();
    /// Started, and the game Playing.
    bool CanDraw() const;

protected:
    void Start() override;
    void Update() override;

private:
    void ColourSphere();
};

} // namespace quill
