/*
 * Raises onLevelSuccess when an explosion finishes and CurrentLevel reports completion; which
 * shape exploded does not matter, and without a level nothing happens.
 */
#include "game/levels/LevelReferee.h"

#include "game/levels/Level.h"
#include "game/shapes/ExplodeShape.h"

namespace quill {

void LevelReferee::OnEnable() { Listen(ExplodeShape::onExplosionComplete, &LevelReferee::OnExplosionComplete); }

void LevelReferee::OnExplosionComplete(LevelShape*) {
    if (CurrentLevel && CurrentLevel->HasCompletedLevel())
        onLevelSuccess.Raise(CurrentLevel);
}

} // namespace quill
