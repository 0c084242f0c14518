/*
 * Keeps the game side's decibel value for each group and turns an accepted change into a
 * SetGroupGain command for the sink. A group is known by its index in the layout, which also
 * indexes the decibel list and travels in the command. GetFloat answers from this list, so it
 * gives a new value at once, before the mixer has applied the command.
 */
#include "engine/audio/AudioMixer.h"

#include "engine/audio/Decibels.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace quill {

AudioMixer::AudioMixer(MixerLayout mixerLayout, CommandSink sink)
    : layout(std::move(mixerLayout)), decibels(layout.groups.size(), 0.0f), send(std::move(sink)) {}

int AudioMixer::FindGroup(std::string_view name) const {
    for (size_t i = 0; i < layout.groups.size(); ++i)
        if (layout.groups[i].name == name)
            return static_cast<int>(i);
    return -1;
}

bool AudioMixer::SetFloat(std::string_view name, float value) {
    for (size_t i = 0; i < layout.groups.size(); ++i) {
        if (layout.groups[i].parameter.empty() || layout.groups[i].parameter != name)
            continue;
        // Checked before the clamp, which would let a NaN through. True still tells the caller
        // that the parameter exists.
        if (std::isnan(value)) {
            Log::Warning("Audio: mixer parameter " + std::string(name) + " refused a value that is not a number");
            return true;
        }
        // A value of 25 is stored as 20, and minus infinity as -80, which DecibelsToGain turns
        // into exactly 0.
        decibels[i] = std::clamp(value, SilenceDecibels, MaxDecibels);
        MixerCommand command;
        command.kind = MixerCommand::Kind::SetGroupGain;
        command.group = static_cast<uint8_t>(i);
        command.gain = DecibelsToGain(decibels[i]);
        send(command);
        return true;
    }
    return false;
}

bool AudioMixer::GetFloat(std::string_view name, float& value) const {
    for (size_t i = 0; i < layout.groups.size(); ++i) {
        if (!layout.groups[i].parameter.empty() && layout.groups[i].parameter == name) {
            value = decibels[i];
            return true;
        }
    }
    return false;
}

} // namespace quill
