// LevelReferee: declares a level completed when an explosion has finished and nothing of the
// level is left queued or on screen. It handles each explosion after the level itself has
// removed the shape, queued the next round or loaded the next shape.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/levels/ShapeReferee.h"

namespace quill {

class Level;
class LevelShape;

class LevelReferee : public Component {
public:
    static inline Event<Level*> onLevelSuccess{"onLevelSuccess"};
    /// Raised by the quadrant that lost the last life, always with AIWon.
    static inline Event<Level*, LevelFailureReason> onLevelFailed{"onLevelFailed"};

    /// The level this referee judges; set by the level template.
    Level* CurrentLevel = nullptr;

protected:
    void OnEnable() override;

private:
    void OnExplosionComplete(LevelShape* levelShape);
};

} // namespace quill
