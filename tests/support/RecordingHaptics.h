// RecordingHaptics: haptics that record every pulse instead of playing it. It puts itself in
// place on construction (after the scene: every new scene starts with the silent haptics) and
// goes back to the silent ones when destroyed.
#pragma once

#include "engine/platform/Haptics.h"

#include <vector>

namespace quill {

class RecordingHaptics final : public Haptics {
public:
    struct Pulse {
        float strength;
        int milliseconds;
    };

    RecordingHaptics() { Haptics::SetCurrent(this); }
    ~RecordingHaptics() override {
        if (&Haptics::Current() == this)
            Haptics::SetCurrent(nullptr);
    }

    bool IsAvailable() const override { return true; }
    std::vector<Pulse> pulses;

protected:
    void Play(float strength, int milliseconds) override { pulses.push_back({strength, milliseconds}); }
};

} // namespace quill
