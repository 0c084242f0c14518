// ChaserDrawController: the chaser's trail along one level shape's outline.
// The component marks its place in the level shape template; its behaviour arrives with tracing.
#pragma once

#include "engine/core/Component.h"

namespace quill {

class ChaserDrawController : public Component {};

} // namespace quill
