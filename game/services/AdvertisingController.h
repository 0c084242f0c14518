// Online services: the game's contacts with the outside services. AdvertisingController is the
// only one that talks to the rewarded-video service: it starts it, knows the seven placements,
// shows one when a screen asks, reports show attempts and failures to the analytics service and
// announces a video watched to the end. It grants nothing itself; the screens that listen to
// onRewardedVideoComplete do. Depends on the engine's rewarded-video, analytics and remote
// settings services and on GameManager's ready event.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/SingleInstance.h"
#include "engine/services/RewardedVideoService.h"

#include <string>

namespace quill {

class AdvertisingController : public SingleInstance<AdvertisingController>, public RewardedVideoListener {
public:
    /// The game's identifier at the rewarded-video service: configuration the service issues,
    /// not a secret.
    static constexpr const char* DefaultGameId = "5093172";

    /// Raised when the service reports that the video of `placementId` was watched to the end,
    /// whichever placement that is. Listeners compare it with the placement fields below.
    static inline Event<const std::string&> onRewardedVideoComplete{"onRewardedVideoComplete"};

    // Placement identifiers, one per offer; each may be replaced by its remote value when the
    // game becomes ready.
    std::string BUY_LIVES = "BuyLivesRewardedVideo";
    std::string GAME_OVER_BUY_LIVES = "GameOverLivesRewardedVideo";
    std::string UPSELL_BUY_LIVES = "UpsellBuyLivesRewardedVideo";
    std::string DAILY_POWER_UP = "DailyPowerUpRewardedVideo";
    std::string POWER_UP_STARTER_PACK = "PowerUpStarterPackRewardedVideo";
    std::string UPSELL_POWERUP_EARNRATE = "UpsellPowerUpEarnRateRewardedVideo";
    std::string UPSELL_CHOOSE_DOOR = "UpsellChooseDoorRewardedVideo";

    /// Given to the service when the controller awakes.
    std::string gameId = DefaultGameId;

    void ShowBuyLivesRewardedVideo() { ShowRewardedVideo(BUY_LIVES); }
    void ShowGameOverBuyLivesRewardedVideo() { ShowRewardedVideo(GAME_OVER_BUY_LIVES); }
    void ShowUpsellBuyLivesRewardedVideo() { ShowRewardedVideo(UPSELL_BUY_LIVES); }
    void ShowDailyPowerUpRewardedVideo() { ShowRewardedVideo(DAILY_POWER_UP); }
    void ShowPowerUpStarterPackRewardedVideo() { ShowRewardedVideo(POWER_UP_STARTER_PACK); }
    void ShowUpsellPowerUpEarnRate() { ShowRewardedVideo(UPSELL_POWERUP_EARNRATE); }
    void ShowUpsellChooseDoor() { ShowRewardedVideo(UPSELL_CHOOSE_DOOR); }

    /// Asks the service for `placementId` and reports "show_adplacement" with the service's state
    /// as it stands right after the request.
    void ShowRewardedVideo(const std::string& placementId);

    // The service's callbacks.
    void OnRewardedVideoReady(const std::string& placementId) override;
    void OnRewardedVideoError(const std::string& message) override;
    void OnRewardedVideoStart(const std::string& placementId) override;
    void OnRewardedVideoFinish(const std::string& placementId, ShowResult result) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    void OnGameStateReady();
};

} // namespace quill
