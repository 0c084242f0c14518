// TraceDirectionEffect: the glowing ball that runs along a loaded outline to show the direction.
// The level shape starts it once the outline is drawn; the run itself arrives with tracing.
#pragma once

#include "engine/core/Component.h"

namespace quill {

class TraceDirectionEffect : public Component {
public:
    /// Starts the run along the outline.
    void StartTraceEffect() { canDraw = true; }
    bool IsStarted() const { return canDraw; }

private:
    bool canDraw = false;
};

} // namespace quill
