// ShapeReferee: the verdicts on one level shape (started, completed, failed). The rules that
// raise them from the outline, trace, filler and chaser events arrive with tracing; the
// verdict events are declared here because the levels react to them.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

#include <cstdint>

namespace quill {

class LevelShape;

enum class LevelFailureReason : int32_t { ShapeExit = 0, AIWon = 1 };
const char* ToString(LevelFailureReason reason);

class ShapeReferee : public Component {
public:
    static inline Event<LevelShape*> onLevelShapeStarted{"onLevelShapeStarted"};
    static inline Event<LevelShape*> onLevelShapeSuccess{"onLevelShapeSuccess"};
    static inline Event<LevelShape*, LevelFailureReason> onLevelShapeFailed{"onLevelShapeFailed"};

    /// The shape this referee judges; set by the level shape template.
    LevelShape* CurrentLevelShape = nullptr;
};

} // namespace quill
