// LocalAnalyticsSdk: the built-in stand-in for the outside analytics SDK. Its dependencies are
// always there: a check answers Available (or the status a test sets) in the next Advance. The
// collection switch is only kept; nothing is collected or sent anywhere by it (the game's events
// go through AnalyticsService).
#pragma once

#include "engine/services/AnalyticsSdk.h"

#include <vector>

namespace quill {

class LocalAnalyticsSdk final : public AnalyticsSdk {
public:
    void CheckAndFixDependencies(DependencyCallback done) override;
    void SetAnalyticsCollectionEnabled(bool enabled) override;
    bool IsAnalyticsCollectionEnabled() const override { return collectionEnabled; }
    void Advance() override;

    /// The status later checks answer (Available unless a test wants a failing SDK).
    void SetDependencyStatus(DependencyStatus status) { answer = status; }
    /// Checks asked for and not answered yet.
    size_t PendingChecks() const { return queued.size(); }

private:
    DependencyStatus answer = DependencyStatus::Available;
    bool collectionEnabled = false;
    bool collectionLogged = false;
    std::vector<DependencyCallback> queued;
    std::vector<DependencyCallback> delivering; // kept to reuse its storage
};

} // namespace quill
