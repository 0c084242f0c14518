// SdlHaptics: vibration through SDL. It prefers a game controller's rumble, else the first haptic
// device that can rumble (a joystick's motor, or on a phone the vibrator). Devices plugged in
// later are found at the next pulse; one unplugged is let go. Without any it is silent. SDL's
// haptic and game-controller subsystems are started on construction and stopped on destruction.
#pragma once

#include "engine/platform/Haptics.h"

#include <memory>

namespace quill {

class SdlHaptics final : public Haptics {
public:
    SdlHaptics();
    ~SdlHaptics() override;
    SdlHaptics(const SdlHaptics&) = delete;
    SdlHaptics& operator=(const SdlHaptics&) = delete;

    bool IsAvailable() const override;

protected:
    void Play(float strength, int milliseconds) override;

private:
    struct Devices;
    std::unique_ptr<Devices> devices;
};

} // namespace quill
