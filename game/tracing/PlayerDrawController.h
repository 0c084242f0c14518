// PlayerDrawController: the player's trace along one level shape's outline. Its tracing arrives
// with the input layer.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

#include <cstdint>

namespace quill {

class LevelShape;

class PlayerDrawController : public Component {
public:
    /// Each time the trail reaches the next corner: the shape and the index of the point reached.
    static inline Event<LevelShape*, int32_t> onPlayerReachedPoint{"onPlayerReachedPoint"};
};

} // namespace quill
