// SocialSdkStarter: brings the outside social-network SDK up when the game starts: it signals the
// app's activation, initialising the SDK first when needed. A failed initialisation is logged and
// the game runs on without it. Advertiser tracking is switched on only when the player allows
// usage statistics (UsageStatisticsController), which keeps it in step later.
#pragma once

#include "engine/core/Component.h"

namespace quill {

class SocialSdkStarter : public Component {
protected:
    void Awake() override;

private:
    Sequence ExecuteStartUp();
    void OnInitialized();
};

} // namespace quill
