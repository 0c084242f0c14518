/*
 * Advances the current analytics SDK, then the current social SDK, each input phase.
 */
#include "engine/services/SdkSystem.h"

#include "engine/services/AnalyticsSdk.h"
#include "engine/services/SocialSdk.h"

namespace quill {

void SdkSystem::OnInput(Scene&) {
    AnalyticsSdk::Current().Advance();
    SocialSdk::Current().Advance();
}

} // namespace quill
