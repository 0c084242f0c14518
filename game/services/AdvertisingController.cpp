/*
 * Seven rewarded-video offers each own a placement id, and one table ties each id field to its
 * remote setting. When the game becomes ready the remote ids are read, checked as a set and only
 * then written back to the fields. Showing a video sends the request and an analytics event; the
 * service answers through the listener callbacks, and only a finished video is announced to the
 * game.
 */
#include "game/services/AdvertisingController.h"

#include "engine/core/Log.h"
#include "engine/services/AnalyticsService.h"
#include "engine/services/RemoteSettings.h"
#include "game/frame/GameManager.h"

#include <algorithm>
#include <array>

namespace quill {

namespace {

// A pointer to member lets one loop read and write the matching field of the controller for every
// offer.
struct PlacementSetting {
    std::string AdvertisingController::*field;
    const char* remoteKey;
};

// The row number is also the index into `current` and `wanted`, so all three must keep the same
// order.
constexpr std::array<PlacementSetting, 7> PlacementSettings{{
    {&AdvertisingController::BUY_LIVES, "BuyLivesRewardedVideoPlacementId"},
    {&AdvertisingController::GAME_OVER_BUY_LIVES, "GameOverRewardedVideoPlacementId"},
    {&AdvertisingController::UPSELL_BUY_LIVES, "UpsellBuyLivesRewardedVideoPlacementId"},
    {&AdvertisingController::DAILY_POWER_UP, "DailyPowerUpRewardedVideoPlacementId"},
    {&AdvertisingController::POWER_UP_STARTER_PACK, "PowerUpStarterPackRewardedVideoPlacementId"},
    {&AdvertisingController::UPSELL_POWERUP_EARNRATE, "UpsellPowerUpEarnRateRewardedVideoPlacementId"},
    {&AdvertisingController::UPSELL_CHOOSE_DOOR, "UpsellChooseDoorRewardedVideoPlacementId"},
}};

using Placements = std::array<std::string, PlacementSettings.size()>;

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// Listeners tell offers apart by these ids, so one id on two offers would make one video grant
// both rewards: a remote id that another offer also ends up with is refused, as is an empty one.
// Refusing one can free or take an id, so this runs until nothing more is refused.
void RefuseUnusableIds(Placements& wanted, const Placements& current) {
    // Empty ids are replaced first, so the loop below compares only ids that could be used.
    for (size_t i = 0; i < wanted.size(); ++i) {
        if (!wanted[i].empty())
            continue;
        Log::Warning(std::string("Remote ") + PlacementSettings[i].remoteKey + " is empty; keeping " +
                     Quoted(current[i]));
        wanted[i] = current[i];
    }
    // One refusal can cause another. Say offers A, B and C hold a, b and c, and the remote values
    // are b, c and c. B is refused because C has c, and goes back to b; the next pass finds b
    // twice and puts A back to a. A plain swap of two ids passes, since each still occurs once.
    for (bool refused = true; refused;) {
        refused = false;
        for (size_t i = 0; i < wanted.size(); ++i) {
            // An id that is already the current one is skipped, as falling back would change
            // nothing. Each offer is therefore refused at most once here, and the loop must end.
            if (wanted[i] == current[i] || std::count(wanted.begin(), wanted.end(), wanted[i]) == 1)
                continue;
            Log::Warning(std::string("Remote ") + PlacementSettings[i].remoteKey + " " + Quoted(wanted[i]) +
                         " is another offer's placement too; keeping " + Quoted(current[i]));
            wanted[i] = current[i];
            refused = true;
        }
    }
}

} // namespace

void AdvertisingController::Awake() {
    RewardedVideoService& service = RewardedVideoService::Current();
    // The listener is set before the service starts, so a callback raised during start-up already
    // has a receiver.
    service.SetListener(this);
    service.Initialize(gameId);
}

void AdvertisingController::OnEnable() {
    Listen(GameManager::onGameStateReady, &AdvertisingController::OnGameStateReady);
}

// The service was given a bare pointer to this object, so it has to be withdrawn before the object
// goes away.
void AdvertisingController::OnDestroy() { RewardedVideoService::Current().RemoveListener(this); }

void AdvertisingController::OnGameStateReady() {
    const RemoteSettings& settings = RemoteSettings::Current();
    Placements current, wanted;
    for (size_t i = 0; i < PlacementSettings.size(); ++i) {
        current[i] = this->*PlacementSettings[i].field;
        // The current id is passed as the fallback for a setting without a remote value.
        wanted[i] = settings.GetString(PlacementSettings[i].remoteKey, current[i]);
    }
    RefuseUnusableIds(wanted, current);
    // Fields are written after the whole set has been checked, because the check needs the old ids
    // to fall back on.
    for (size_t i = 0; i < PlacementSettings.size(); ++i)
        this->*PlacementSettings[i].field = std::move(wanted[i]);
}

void AdvertisingController::ShowRewardedVideo(const std::string& placementId) {
    RewardedVideoService& service = RewardedVideoService::Current();
    service.Show(placementId);
    // Sent whatever the service's state is; the three flags tell the attempts apart afterwards.
    AnalyticsService::Current().Send("show_adplacement", {{"placementId", placementId},
                                                          {"isInitialized", service.IsInitialized()},
                                                          {"isSupported", service.IsSupported()},
                                                          {"isReady", service.IsReady()}});
}

void AdvertisingController::OnRewardedVideoReady(const std::string&) {}

void AdvertisingController::OnRewardedVideoError(const std::string& message) {
    AnalyticsService::Current().Send("show_adplacement_error", {{"message", message}});
}

void AdvertisingController::OnRewardedVideoStart(const std::string&) {}

void AdvertisingController::OnRewardedVideoFinish(const std::string& placementId, ShowResult result) {
    switch (result) {
    case ShowResult::Failed:
        AnalyticsService::Current().Send("show_adplacement_failed", {{"placementId", placementId}});
        break;
    case ShowResult::Skipped: break; // no reward, nothing to report
    case ShowResult::Finished: onRewardedVideoComplete.Raise(placementId); break;
    }
}

} // namespace quill
