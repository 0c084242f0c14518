/*
 * Records the requests made of it and completes initialisation in Advance, where the queued
 * callbacks run.
 */
#include "engine/services/LocalSocialSdk.h"

#include "engine/core/Log.h"

#include <utility>

namespace quill {

void LocalSocialSdk::Initialize(std::function<void()> done) {
    pendingInitialization = true;
    if (done)
        queued.push_back(std::move(done));
}

void LocalSocialSdk::ActivateApp() {
    if (activations++ == 0)
        Log::Info("Social SDK (local stand-in): app activation recorded, nothing sent");
}

void LocalSocialSdk::SetAdvertiserTrackingEnabled(bool enabled) {
    trackingEnabled = enabled;
    if (trackingLogged)
        return;
    trackingLogged = true;
    Log::Info(std::string("Social SDK (local stand-in): advertiser tracking ") + (enabled ? "on" : "off") +
              " recorded, nothing sent");
}

void LocalSocialSdk::Advance() {
    if (pendingInitialization && !failsToInitialize)
        initialized = true;
    // Cleared after a failure too, so another attempt needs a new Initialize; callbacks run either
    // way and must check IsInitialized.
    pendingInitialization = false;
    if (queued.empty())
        return;
    // A callback may call Initialize again: its entry lands in the other vector and waits for the
    // next Advance.
    delivering.swap(queued);
    for (std::function<void()>& done : delivering)
        done();
    delivering.clear();
}

} // namespace quill
