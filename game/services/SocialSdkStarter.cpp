/*
 * Activates the social SDK at start-up, directly when it is already initialised and otherwise from
 * the initialisation callback.
 */
#include "game/services/SocialSdkStarter.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/services/SocialSdk.h"
#include "game/services/UsageStatisticsController.h"

namespace quill {

void SocialSdkStarter::Awake() { StartSequence(ExecuteStartUp()); }

Sequence SocialSdkStarter::ExecuteStartUp() {
    SocialSdk& sdk = SocialSdk::Current();
    if (sdk.IsInitialized()) {
        sdk.ActivateApp();
        co_return;
    }
    // The callback may come after this component is gone; the reference then yields null and
    // nothing runs.
    Ref<SocialSdkStarter> self(this);
    sdk.Initialize([self] {
        if (SocialSdkStarter* starter = self.Get())
            starter->OnInitialized();
    });
}

void SocialSdkStarter::OnInitialized() {
    SocialSdk& sdk = SocialSdk::Current();
    // The callback carries no result, so success is read from the SDK itself.
    if (!sdk.IsInitialized()) {
        Log::Error("Failed to initialize the social SDK");
        return;
    }
    sdk.SetAdvertiserTrackingEnabled(UsageStatisticsController::IsAllowed());
    sdk.ActivateApp();
}

} // namespace quill
