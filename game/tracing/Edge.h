// Edge: the outline's touch band of one level shape; it reports presses near the start point
// and the held finger leaving the band. Its sensing arrives with tracing.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace quill {

class LevelShape;

class Edge : public Component {
public:
    static inline Event<LevelShape*> onShapeEnter{"onShapeEnter"};
    static inline Event<LevelShape*> onShapeExit{"onShapeExit"};
};

} // namespace quill
