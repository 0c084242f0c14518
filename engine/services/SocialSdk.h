// The outside social-network SDK by the roles the game's start-up uses: whether it is initialised,
// initialisation with a callback, the app-activation signal and the advertiser-tracking switch.
// The SDK in use is process-wide (Current/SetCurrent); the built-in one is a local stand-in that
// initialises in the next frame and sends nothing anywhere.
#pragma once

#include <functional>

namespace quill {

class SocialSdk {
public:
    virtual ~SocialSdk();

    virtual bool IsInitialized() const = 0;
    /// Initialises; `done` runs on the main thread from a later Advance.
    virtual void Initialize(std::function<void()> done) = 0;
    virtual void ActivateApp() = 0;
    virtual void SetAdvertiserTrackingEnabled(bool enabled) = 0;
    virtual bool IsAdvertiserTrackingEnabled() const = 0;
    /// Delivers answers that fell due. Main thread, once per frame.
    virtual void Advance() = 0;

    static SocialSdk& Current();
    static void SetCurrent(SocialSdk* sdk);
};

} // namespace quill
