// AudioMixer: the game's side of the mixer: its groups and their exposed decibel parameters
// ("MusicMasterVol", "SFXMasterVol", ...). A group's gain multiplies into its parent's (decibels
// add). A change reaches the sound within a block and glides there over a few milliseconds.
#pragma once

#include "engine/audio/MixerCore.h"

#include <functional>
#include <string_view>
#include <vector>

namespace quill {

class AudioMixer {
public:
    using CommandSink = std::function<void(const MixerCommand&)>;

    /// A mixer over `layout` (well formed, see MixerLayout::Fault); every fader starts at 0 dB.
    AudioMixer(MixerLayout layout, CommandSink send);

    /// Sets the parameter `name` to `decibels`, held to -80 ... +20 dB; -80 dB and below (minus
    /// infinity too) are silence. False when no group exposes `name`; a NaN is refused (logged).
    bool SetFloat(std::string_view name, float decibels);
    /// The parameter's value in decibels; false (and `decibels` untouched) when there is none.
    bool GetFloat(std::string_view name, float& decibels) const;

    /// The group named `name`, or -1.
    int FindGroup(std::string_view name) const;
    const MixerLayout& Layout() const { return layout; }

private:
    MixerLayout layout;
    std::vector<float> decibels; // per group
    CommandSink send;
};

} // namespace quill
