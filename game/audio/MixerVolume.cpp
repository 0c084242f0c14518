#include "game/audio/MixerVolume.h"

#include "engine/audio/Decibels.h"
#include "engine/core/Log.h"

#include <cmath>
#include <string>

namespace quill::MixerVolume {

float Checked(float decibels, float fallback, std::string_view what) {
    if (std::isfinite(decibels) && decibels <= MaxDecibels)
        return decibels;
    // Minus infinity is a fader at the floor; anything else out of range is a damaged record.
    float clamped = std::isnan(decibels) ? fallback : (decibels > 0.0f ? MaxDecibels : SilenceDecibels);
    Log::Warning("Audio: the stored " + std::string(what) + " volume " + std::to_string(decibels) +
                 " dB is out of range; using " + std::to_string(clamped) + " dB");
    return clamped;
}

} // namespace quill::MixerVolume
