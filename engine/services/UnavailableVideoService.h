// UnavailableVideoService: rewarded videos on a device that has none (--no-videos, or no clip
// for the house service). It initialises at once, is never supported nor ready, and answers
// every show, in the next frame, with an error and a finish with Failed.
#pragma once

#include "engine/services/RewardedVideoService.h"

namespace quill {

class UnavailableVideoService final : public RewardedVideoService {
public:
    /// The error message of every show.
    static constexpr const char* UnavailableMessage = "Rewarded videos are not available on this device";

    void Initialize(const std::string& gameId) override;
    void Show(const std::string& placementId) override;
    bool IsInitialized() const override { return initialized; }
    bool IsSupported() const override { return false; }
    bool IsReady() const override { return false; }
    void Advance(float seconds) override;

private:
    bool initialized = false;
};

} // namespace quill
