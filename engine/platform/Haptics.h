// Haptics: the device's vibration. A pulse is one rumble of a strength for a time, played on the
// first device that can rumble: a game controller, a joystick's haptic motor, the phone's
// vibrator (SDL presents it as a haptic device). Where there is none it is silent. The haptics in
// use are process-wide (Current/SetCurrent); every new scene starts with the silent one, and a
// window run with a player puts SdlHaptics in place. Main thread only.
#pragma once

namespace quill {

class Haptics {
public:
    /// Pulses are clamped to this length, so a bad caller never leaves a motor running.
    static constexpr int MaxMilliseconds = 2000;

    virtual ~Haptics();

    /// One rumble at `strength` (0..1, clamped) lasting `milliseconds` (clamped to
    /// 1..MaxMilliseconds); a later pulse replaces one still running. A strength of 0 or less, or
    /// one that is not a number, plays nothing.
    void Pulse(float strength, int milliseconds);
    /// True when a device that can rumble was found.
    virtual bool IsAvailable() const { return false; }

    /// The haptics in use: the silent one unless a run set others.
    static Haptics& Current();
    /// `haptics` stays the caller's and must outlive its use; null goes back to the silent one.
    static void SetCurrent(Haptics* haptics);

protected:
    /// Plays a checked pulse on the hardware.
    virtual void Play(float strength, int milliseconds) = 0;
};

} // namespace quill
