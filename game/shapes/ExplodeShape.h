// ExplodeShape: the burst of a completed shape. It announces the start of the explosion and,
// one second later, its end, which moves the level on. The flying pieces come with the physics.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace quill {

class LevelShape;

class ExplodeShape : public Component {
public:
    static inline Event<LevelShape*> onExplosionStarted{"onExplosionStarted"};
    static inline Event<LevelShape*> onExplosionComplete{"onExplosionComplete"};

    /// Seconds from the start of the explosion to onExplosionComplete.
    static constexpr float CompleteDelay = 1.0f;

    /// Starts the explosion of the level shape this component belongs to.
    void Explode();

private:
    Sequence ExecuteExplosion(LevelShape* levelShape);
};

} // namespace quill
