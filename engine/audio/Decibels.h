// Decibels: the mixer's unit. Faders span -80 ... +20 dB; -80 dB and below, and minus infinity,
// are silence (a gain of exactly zero, so a muted group costs nothing and sounds nothing).
#pragma once

#include <cmath>

namespace quill {

inline constexpr float SilenceDecibels = -80.0f;
inline constexpr float MaxDecibels = 20.0f;

/// The linear gain of `decibels`: 0 at -80 dB and below (minus infinity included), 10^(dB/20)
/// above, at most +20 dB. NaN counts as silence.
inline float DecibelsToGain(float decibels) {
    if (!(decibels > SilenceDecibels))
        return 0.0f;
    return std::pow(10.0f, std::fmin(decibels, MaxDecibels) / 20.0f);
}

/// 20·log10(gain); minus infinity for a gain of zero or below.
inline float GainToDecibels(float gain) {
    if (!(gain > 0.0f))
        return -INFINITY;
    return 20.0f * std::log10(gain);
}

} // namespace quill
