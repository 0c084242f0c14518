#include "game/shapes/ExplodeShape.h"

#include "engine/core/GameObject.h"
#include "game/levels/LevelShape.h"

namespace quill {

void ExplodeShape::Explode() { StartSequence(ExecuteExplosion(GetGameObject().GetComponentInParent<LevelShape>())); }

Sequence ExplodeShape::ExecuteExplosion(LevelShape* levelShape) {
    onExplosionStarted.Raise(levelShape);
    co_await Wait(CompleteDelay);
    onExplosionComplete.Raise(levelShape);
}

} // namespace quill
