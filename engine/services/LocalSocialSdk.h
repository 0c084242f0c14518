// LocalSocialSdk: the built-in stand-in for the outside social-network SDK. It initialises in the
// next Advance after Initialize; the app-activation signal and the advertiser-tracking switch
// are only recorded (and each logged the first time), never sent anywhere.
#pragma once

#include "engine/services/SocialSdk.h"

#include <functional>
#include <vector>

namespace quill {

class LocalSocialSdk final : public SocialSdk {
public:
    bool IsInitialized() const override { return initialized; }
    void Initialize(std::function<void()> done) override;
    void ActivateApp() override;
    void SetAdvertiserTrackingEnabled(bool enabled) override;
    bool IsAdvertiserTrackingEnabled() const override { return trackingEnabled; }
    void Advance() override;

    /// App-activation signals recorded so far.
    int ActivationCount() const { return activations; }
    /// While set, initialisation never succeeds (its callbacks still come), for a failing SDK.
    void SetFailsToInitialize(bool fails) { failsToInitialize = fails; }

private:
    bool initialized = false;
    bool failsToInitialize = false;
    bool pendingInitialization = false;
    bool trackingEnabled = false;
    bool trackingLogged = false;
    int activations = 0;
    std::vector<std::function<void()>> queued;
    std::vector<std::function<void()>> delivering; // kept to reuse its storage
};

} // namespace quill
