/*
 * Start-up asks the SDK for a dependency check, and the answer sets the app handle or marks the
 * SDK unusable before collection is switched to match the player's choice.
 */
#include "game/services/AnalyticsSdkStarter.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "game/services/UsageStatisticsController.h"

namespace quill {

void AnalyticsSdkStarter::Awake() { StartSequence(ExecuteStartUp()); }

Sequence AnalyticsSdkStarter::ExecuteStartUp() {
    // The answer may come after this component is gone, so the callback holds a Ref and checks it
    // first.
    Ref<AnalyticsSdkStarter> self(this);
    AnalyticsSdk::Current().CheckAndFixDependencies([self](DependencyStatus status) {
        if (AnalyticsSdkStarter* starter = self.Get())
            starter->OnDependenciesChecked(status);
    });
    co_await NextFrame();
}

void AnalyticsSdkStarter::OnDependenciesChecked(DependencyStatus status) {
    if (status != DependencyStatus::Available) {
        Log::Error(std::string("Could not resolve all analytics SDK dependencies: ") + ToString(status));
        CanUse = false;
    } else {
        App = DefaultApp;
    }
    // Runs after either result.
    AnalyticsSdk::Current().SetAnalyticsCollectionEnabled(UsageStatisticsController::IsAllowed());
}

} // namespace quill
