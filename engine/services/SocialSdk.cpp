#include "engine/services/SocialSdk.h"

#include "engine/core/ProcessState.h"
#include "engine/services/LocalSocialSdk.h"

#include <memory>

namespace quill {

namespace {

SocialSdk*& CurrentSdk() {
    static SocialSdk* current = nullptr;
    return current;
}

// The built-in stand-in holds the callbacks and the state of the scene that used it, so every
// scene starts with a fresh, uninitialised one.
std::unique_ptr<LocalSocialSdk>& BuiltInSdk() {
    static std::unique_ptr<LocalSocialSdk> builtIn = std::make_unique<LocalSocialSdk>();
    return builtIn;
}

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
