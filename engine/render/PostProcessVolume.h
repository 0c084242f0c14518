// PostProcessVolume: the scene's post-processing settings. The renderer takes the first enabled
// volume of an active object; without one it uses the defaults below. Bloom makes colours above
// the threshold glow into their surroundings.
#pragma once

#include "engine/core/Component.h"

namespace quill {

class PostProcessVolume : public Component {
public:
    ~PostProcessVolume() override;

    struct BloomOverride {
        bool active = true;
        /// Strength of the glow added back to the image; the supernova drives it into the hundreds.
        float intensity = 3.0f;
        /// Linear brightness above which a pixel glows.
        float threshold = 1.0f;
    };
    BloomOverride bloom;

    /// The first enabled volume of an active object (in enable order), or null.
    static PostProcessVolume* Current();

protected:
    /// Register and unregister the volume for Current(); overrides must call these.
    void OnEnable() override;
    void OnDisable() override;

private:
    bool listed = false;
};

} // namespace quill
