// ChaserDrawController: the chaser's trail along one level shape's outline. Its drawing arrives
// with tracing.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace quill {

class LevelShape;
class Waypoint;

class ChaserDrawController : public Component {
public:
    /// Each time the tip reaches its target waypoint, and for every waypoint run over by a jump.
    static inline Event<LevelShape*, Waypoint*> onChaserWaypointHit{"onChaserWaypointHit"};
};

} // namespace quill
