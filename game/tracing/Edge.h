// Edge: the outline's touch band of one level shape; it reports presses near the start point and the finger leaving the
// band. The component marks its place in the level shape template; its behaviour arrives with tracing.
#pragma once

#include "engine/core/Component.h"

namespace quill {

class Edge : public Component {};

} // namespace quill
