// LevelReferee: declares a level completed when an explosion has finished and nothing of the
// level is left queued or on screen. It handles each explosion after the level itself has
// removed the shape, queued the next round or loaded the next shape.
#pragma once

#include "engine/core/Component.h"
#include "game/frame/GameEvents.h"

namespace quill {

class Level;
class LevelShape;

/// onLevelSuccess and onLevelFailed come from LevelRefereeEvents.
class LevelReferee : public Component, public LevelRefereeEvents {
public:
    /// The level this referee judges; set by the level template.
    Level* CurrentLevel = nullptr;

protected:
    void OnEnable() override;

private:
    void OnExplosionComplete(LevelShape* levelShape);
};

} // namespace quill
