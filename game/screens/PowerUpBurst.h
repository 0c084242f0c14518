// PowerUpBurst: a burst of sparks flying out from an interface element's centre and fading, the
// interface's stand-in for a particle burst (a power-up of an entry's type was added). The sparks
// are widgets the scene makes once, hidden; a burst lights as many of them as it is asked to.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <cstdint>
#include <vector>

namespace quill {

class Image;

class PowerUpBurst : public Component {
public:
    // Scene values.
    /// The sparks, spread evenly around the centre in this order.
    std::vector<Ref<quill::Image>> Sparks;
    /// Canvas units a spark travels, and the seconds a burst lasts.
    float travel = 120.0f;
    float seconds = 0.7f;

    /// Starts a burst of `count` sparks (at most the sparks there are), from the centre again.
    void Emit(int32_t count);
    /// Sparks of the burst in flight; 0 when none is.
    int32_t LitSparks() const { return lit; }

protected:
    void Update() override;

private:
    void Place(float progress);

    float elapsed = 0.0f;
    int32_t lit = 0;
};

} // namespace quill
