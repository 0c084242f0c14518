/*
 * Keeps the process-wide pointer to the SDK in use and supplies the built-in one that stands in
 * while no other is set. A dependency check only queues its callback, and the next Advance answers
 * it with Available. The destructor clears the pointer if it names the dying object, so Current
 * falls back to the built-in.
 */
#include "engine/services/AnalyticsSdk.h"

#include "engine/core/ProcessState.h"

#include <memory>
#include <utility>
#include <vector>

namespace quill {

namespace {

// The local stand-in: every dependency is there; the answer comes in the next Advance.
class LocalAnalyticsSdk final : public AnalyticsSdk {
public:
    void CheckAndFixDependencies(DependencyCallback done) override { queued.push_back(std::move(done)); }
    void SetAnalyticsCollectionEnabled(bool enabled) override { collecting = enabled; }
    bool IsAnalyticsCollectionEnabled() const override { return collecting; }
    void Advance() override {
        std::vector<DependencyCallback> due;
        // Swapped out first: a callback that asks for another check adds to the emptied member,
        // not to the vector being walked, and is answered by the next Advance.
        due.swap(queued);
        for (DependencyCallback& done : due)
            if (done)
                done(DependencyStatus::Available);
    }

private:
    std::vector<DependencyCallback> queued;
    bool collecting = false;
};

AnalyticsSdk*& CurrentSdk() {
    static AnalyticsSdk* current = nullptr;
    return current;
}

std::unique_ptr<LocalAnalyticsSdk>& BuiltInSdk() {
    static std::unique_ptr<LocalAnalyticsSdk> builtIn = std::make_unique<LocalAnalyticsSdk>();
    return builtIn;
}

// The reset drops undelivered callbacks and turns collection off again; a reference taken earlier
// from Current() to the built-in SDK ends with the old object.
[[maybe_unused]] const bool resetWithEachScene = ProcessState::ResetWithEachScene(
    "built-in analytics SDK", [] { BuiltInSdk() = std::make_unique<LocalAnalyticsSdk>(); });

} // namespace

const char* ToString(DependencyStatus status) {
    switch (status) {
    case DependencyStatus::Available: return "Available";
    case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
    case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
    case DependencyStatus::UnavailableOther: return "UnavailableOther";
    }
    return "?";
}

AnalyticsSdk::~AnalyticsSdk() {
    if (CurrentSdk() == this)
        CurrentSdk() = nullptr;
}

AnalyticsSdk& AnalyticsSdk::Current() {
    AnalyticsSdk* current = CurrentSdk();
    return current ? *current : *BuiltInSdk();
}

void AnalyticsSdk::SetCurrent(AnalyticsSdk* sdk) { CurrentSdk() = sdk; }

} // namespace quill
