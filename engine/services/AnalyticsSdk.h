// The outside analytics SDK by the roles the game's start-up uses: check and fix its dependencies
// (an asynchronous task whose status comes back in a later frame) and switch analytics
// collection on or off. The SDK in use is process-wide (Current/SetCurrent); the built-in one is
// a local stand-in whose dependencies are always available.
#pragma once

#include <functional>
#include <string>

namespace quill {

enum class DependencyStatus { Available, UnavailableDisabled, UnavailableMissing, UnavailableOther };
const char* ToString(DependencyStatus status);

class AnalyticsSdk {
public:
    using DependencyCallback = std::function<void(DependencyStatus status)>;

    virtual ~AnalyticsSdk();

    /// Starts the dependency check; `done` runs on the main thread from a later Advance.
    virtual void CheckAndFixDependencies(DependencyCallback done) = 0;
    virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;
    virtual bool IsAnalyticsCollectionEnabled() const = 0;
    /// Delivers answers that fell due. Main thread, once per frame.
    virtual void Advance() = 0;

    static AnalyticsSdk& Current();
    static void SetCurrent(AnalyticsSdk* sdk);
};

} // namespace quill
