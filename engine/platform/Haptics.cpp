/*
 * Limits each pulse and passes it to the virtual Play of the object it is called on. The
 * process-wide pointer is never null: a silent object takes over on null, on a new scene and when
 * the haptics in use are destroyed.
 */
#include "engine/platform/Haptics.h"

#include "engine/core/ProcessState.h"

#include <algorithm>
#include <cmath>

namespace quill {

namespace {

class SilentHaptics final : public Haptics {
protected:
    void Play(float, int) override {}
};

SilentHaptics silent;
Haptics* current = &silent;

[[maybe_unused]] const bool registered = ProcessState::ResetWithEachScene("haptics in use", [] { current = &silent; });

} // namespace

Haptics::~Haptics() {
    if (current == this)
        current = &silent;
}

void Haptics::Pulse(float strength, int milliseconds) {
    // Negated so that NaN, which fails every comparison, returns here too.
    if (!(strength > 0.0f))
        return;
    Play(std::min(strength, 1.0f), std::clamp(milliseconds, 1, MaxMilliseconds));
}

Haptics& Haptics::Current() { return *current; }

void Haptics::SetCurrent(Haptics* haptics) { current = haptics ? haptics : &silent; }

} // namespace quill
