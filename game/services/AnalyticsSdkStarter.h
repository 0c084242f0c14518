// AnalyticsSdkStarter: brings the outside analytics SDK up when the game starts. It asks the SDK
// to check and fix its dependencies; if they are not all available the SDK is marked unusable
// with one log line, and the game runs on either way. Collection is then switched on only when
// the player allows usage statistics (UsageStatisticsController), which keeps it in step later.
#pragma once

#include "engine/core/Component.h"
#include "engine/services/AnalyticsSdk.h"

#include <string>

namespace quill {

class AnalyticsSdkStarter : public Component {
public:
    /// False once the dependency check has found something missing.
    bool CanUse = true;
    /// The SDK's app handle; the default one unless the check fails.
    std::string App;

    static constexpr const char* DefaultApp = "[DEFAULT]";

protected:
    void Awake() override;

private:
    Sequence ExecuteStartUp();
    void OnDependenciesChecked(DependencyStatus status);
};

} // namespace quill
