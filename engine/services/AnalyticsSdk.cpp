#include "engine/services/AnalyticsSdk.h"

#include "engine/core/ProcessState.h"
#include "engine/services/LocalAnalyticsSdk.h"

#include <memory>

namespace quill {

namespace {

AnalyticsSdk*& CurrentSdk() {
    static AnalyticsSdk* current = nullptr;
    return current;
}

// The built-in stand-in holds the callbacks of the scene that used it, so every scene starts
// with a fresh one.
std::unique_ptr<LocalAnalyticsSdk>& BuiltInSdk() {
    static std::unique_ptr<LocalAnalyticsSdk> builtIn = std::make_unique<LocalAnalyticsSdk>();
    return builtIn;
}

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
