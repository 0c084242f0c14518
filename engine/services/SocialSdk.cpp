/*
 * Provides the process-wide social SDK, with a local implementation used while none is set. Its
 * Initialize only queues the callback; the next Advance marks it initialised and runs what was
 * queued.
 */
#include "engine/services/SocialSdk.h"

#include "engine/core/ProcessState.h"

#include <memory>
#include <utility>
#include <vector>

namespace quill {

namespace {

// The local stand-in: it initialises in the next Advance and sends nothing anywhere.
class LocalSocialSdk final : public SocialSdk {
public:
    bool IsInitialized() const override { return initialized; }
    void Initialize(std::function<void()> done) override { queued.push_back(std::move(done)); }
    void ActivateApp() override {}
    void SetAdvertiserTrackingEnabled(bool enabled) override { tracking = enabled; }
    bool IsAdvertiserTrackingEnabled() const override { return tracking; }
    void Advance() override {
        if (queued.empty())
            return;
        // Set before the callbacks run, so that they already see IsInitialized return true.
        initialized = true;
        std::vector<std::function<void()>> due;
        // Moved to a local list because a callback may call Initialize again; that request then
        // waits for the next Advance instead of growing the list under iteration.
        due.swap(queued);
        for (auto& done : due)
            if (done)
                done();
    }

private:
    std::vector<std::function<void()>> queued;
    bool initialized = false;
    bool tracking = false;
};

SocialSdk*& CurrentSdk() {
    static SocialSdk* current = nullptr;
    return current;
}

std::unique_ptr<LocalSocialSdk>& BuiltInSdk() {
    static std::unique_ptr<LocalSocialSdk> builtIn = std::make_unique<LocalSocialSdk>();
    return builtIn;
}

// Replacing the object drops callbacks still queued and returns both flags to false.
[[maybe_unused]] const bool resetWithEachScene =
    ProcessState::ResetWithEachScene("built-in social SDK", [] { BuiltInSdk() = std::make_unique<LocalSocialSdk>(); });

} // namespace

SocialSdk::~SocialSdk() {
    if (CurrentSdk() == this)
        CurrentSdk() = nullptr;
}

SocialSdk& SocialSdk::Current() {
    SocialSdk* current = CurrentSdk();
    return current ? *current : *BuiltInSdk();
}

void SocialSdk::SetCurrent(SocialSdk* sdk) { CurrentSdk() = sdk; }

} // namespace quill
