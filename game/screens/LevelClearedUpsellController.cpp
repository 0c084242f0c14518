/*
 * Holds back the creation of a level while an offer panel is on screen. ShowRandomUpsellPanel
 * stores the level's callback and opens a panel; skipping, finishing the earn-rate video and
 * closing a prize pop-up all end in ClosePanel, which runs that callback. The video buttons only
 * ask the advertising controller to play, and rewards are granted in OnRewardedVideoComplete,
 * matched by placement id. The steps are tied together by shared state: the callback, the level
 * ID, and the current and previous panels.
 */
#include "game/screens/LevelClearedUpsellController.h"

#include "engine/core/ActionRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/ui/PanelAnimator.h"
#include "engine/ui/Text.h"
#include "game/audio/SFXController.h"
#include "game/frame/GameManager.h"
#include "game/player/Player.h"
#include "game/player/PowerUpsController.h"
#include "game/services/AdvertisingController.h"
#include "game/services/AnalyticsController.h"

namespace quill {

namespace {

void SetVisible(GameObject* object, bool visible) {
    if (object)
        object->SetActive(visible);
}

const AdvertisingController& Ads() {
    // A static object, so the returned reference stays valid after the call and the placement ids
    // can be read without an advertising controller.
    static const AdvertisingController defaults;
    return AdvertisingController::Instance ? *AdvertisingController::Instance : defaults;
}

} // namespace

void LevelClearedUpsellController::OnEnable() {
    BindActions();
    Listen(AdvertisingController::onRewardedVideoComplete, &LevelClearedUpsellController::OnRewardedVideoComplete);
}

void LevelClearedUpsellController::BindActions() {
    Bind("ClosePanel", &LevelClearedUpsellController::ClosePanel);
    Bind("PowerUpEarnRate_WatchRewardedAd", &LevelClearedUpsellController::PowerUpEarnRate_WatchRewardedAd);
    // Every door runs the same video; what it hides is drawn when the video has been watched.
    Bind("ChooseDoor_WatchRewardedAd", &LevelClearedUpsellController::ChooseDoor_WatchRewardedAd);
    Bind("CloseUpsellPopUp_PowerUp", &LevelClearedUpsellController::CloseUpsellPopUp_PowerUp);
    Bind("CloseUpsellPopUp_Lives", &LevelClearedUpsellController::CloseUpsellPopUp_Lives);
}

// The registered name is the class prefix plus `operation`, as in
// "LevelClearedUpsellController.ClosePanel". The optional number an action may carry is ignored.
void LevelClearedUpsellController::Bind(const char* operation, void (LevelClearedUpsellController::*action)()) {
    ActionRegistry::Bind(this, std::string("LevelClearedUpsellController.") + operation,
                         [this, action](std::optional<int32_t>) { (this->*action)(); });
}

// ---- The offer before a level -------------------------------------------------------------

void LevelClearedUpsellController::ShowRandomUpsellPanel(int32_t levelID, std::function<void()> levelCallback) {
    // Level 2 runs its callback on the spot, without a panel or a pause; level 3 is the first that
    // can get an offer.
    if (levelID <= LastLevelWithoutOffer || UpsellPanels.empty()) {
        if (levelCallback)
            levelCallback();
        return;
    }
    // Both are stored before the check for an open panel, so a newer load replaces the pending
    // level even though the panel stays the same.
    currentLevelID = levelID;
    callback = std::move(levelCallback);
    // A second load while an offer waits (a jump from level select that also starts a new game)
    // supersedes the first: the panel showing stays, and only the newest level is created.
    if (CurrentUpsellPanel && CurrentUpsellPanel->ActiveSelf())
        return;
    CurrentUpsellPanel = ChooseUpsellPanel();
    OpenPanel();
}

GameObject* LevelClearedUpsellController::ChooseUpsellPanel() const {
    if (UpsellPanels.empty())
        return nullptr;
    const int32_t count = static_cast<int32_t>(UpsellPanels.size());
    GameObject* panel = nullptr;
    // The limit keeps the loop finite when there is a single panel, which repeats each time. With
    // two panels and even draws, a repeat needs four misses in a row, 1 in 16.
    for (int32_t draw = 0; draw < MaxPanelDraws; ++draw) {
        panel = UpsellPanels[static_cast<size_t>(Random::Range(0, count))];
        if (panel != PreviousUpsellPanel)
            break;
    }
    return panel;
}

void LevelClearedUpsellController::OpenPanel() {
    PanelAnimator::Show(CurrentUpsellPanel);
    if (GameManager* manager = GameManager::Instance)
        manager->Pause();
}

void LevelClearedUpsellController::ClosePanel() {
    PlayButtonClick();
    PanelAnimator::Hide(CurrentUpsellPanel);
    // With no callback pending the panel is just hidden, so a second press while it closes cannot
    // create the level twice.
    if (!callback)
        return;
    // Taken out first: the level it creates may ask for the next offer.
    std::function<void()> pending = std::move(callback);
    // A moved-from std::function is left in an unspecified state, so it is emptied explicitly for
    // the check above to be reliable.
    callback = nullptr;
    // Both panel fields are updated before the callback runs. If it asks for another offer,
    // ChooseUpsellPanel must know which panel to avoid, and a current panel that is still active
    // would be taken for a waiting offer.
    PreviousUpsellPanel = CurrentUpsellPanel;
    CurrentUpsellPanel = nullptr;
    pending();
}

// ---- The videos ---------------------------------------------------------------------------

void LevelClearedUpsellController::PowerUpEarnRate_WatchRewardedAd() {
    // Without a controller only a log line is written: the offer stays open and the level pending
    // until ClosePanel.
    if (AdvertisingController* ads = AdvertisingController::Instance)
        ads->ShowUpsellPowerUpEarnRate();
    else
        Log::Info("No rewarded video to show for " + EarnRatePlacementId());
}

void LevelClearedUpsellController::ChooseDoor_WatchRewardedAd() {
    if (AdvertisingController* ads = AdvertisingController::Instance)
        ads->ShowUpsellChooseDoor();
    else
        Log::Info("No rewarded video to show for " + ChooseDoorPlacementId());
}

std::string LevelClearedUpsellController::EarnRatePlacementId() { return Ads().UPSELL_POWERUP_EARNRATE; }

std::string LevelClearedUpsellController::ChooseDoorPlacementId() { return Ads().UPSELL_CHOOSE_DOOR; }

void LevelClearedUpsellController::OnRewardedVideoComplete(const std::string& placementId) {
    // The ids are read again for each finished video instead of being kept, so the comparison
    // follows the values the advertising controller holds now.
    if (placementId == EarnRatePlacementId()) {
        if (PowerUpsController* powerUps = PowerUpsController::Instance)
            powerUps->EnableTemporaryEarnRateIncrease();
        // This reward has no pop-up, so the offer ends here and the pending level is created.
        ClosePanel();
        Report("Upsell_PowerUpEarnRate_RewardedAd", currentLevelID);
    } else if (placementId == ChooseDoorPlacementId()) {
        // The offer stays behind the pop-up; closing the pop-up lets the level load.
        AwardRandomPowerUpOrFreeLives();
        Report("Upsell_ChooseDoor_RewardedAd", currentLevelID);
    }
    // Any other placement belongs to the screen flow's offers.
}

// ---- The doors' prizes --------------------------------------------------------------------

LevelClearedUpsellController::DoorAward LevelClearedUpsellController::AwardForDraw(float v) {
    // The limits are cumulative and each includes its upper end, so the tests must stay in rising
    // order. A draw of 0.3 fails the first and passes 0.35, giving SimplifyShape; 0.7 gives three
    // lives. For even draws the shares are 15, 20 and 15 percent for the power-ups, then 15, 25
    // and 10 percent for one, three and five lives.
    if (v <= 0.15f)
        return {PowerUpTypeEnum::SlowAI, 0};
    if (v <= 0.35f)
        return {PowerUpTypeEnum::SimplifyShape, 0};
    if (v <= 0.5f)
        return {PowerUpTypeEnum::FreezeAI, 0};
    if (v <= 0.65f)
        return {PowerUpTypeEnum::None, 1};
    if (v <= 0.9f)
        return {PowerUpTypeEnum::None, 3};
    return {PowerUpTypeEnum::None, 5};
}

void LevelClearedUpsellController::AwardRandomPowerUpOrFreeLives() {
    const DoorAward award = AwardForDraw(Random::Range(0.0f, 1.0f));
    Player* player = Player::Instance;
    // A type of None marks a prize of lives; `lives` is read only in that case.
    if (award.powerUpType != PowerUpTypeEnum::None) {
        // Stored before the pop-up is shown, because ShowUpsellPopUp_PowerUp picks its picture
        // from this field.
        CurrentUpsellPowerUpType = award.powerUpType;
        if (player)
            player->AddPowerUp(PowerUp(award.powerUpType));
        PlayAddedPowerUpSound();
        ShowUpsellPopUp_PowerUp();
        return;
    }
    CurrentUpsellNumLives = award.lives;
    if (player)
        player->AddLives(award.lives, false, true);
    ShowUpsellPopUp_Lives();
}

// ---- Pop-ups ------------------------------------------------------------------------------

void LevelClearedUpsellController::ShowUpsellPopUp_PowerUp() {
    // Each picture is set on or off, so one left on by an earlier pop-up cannot show beside the
    // new prize.
    SetVisible(PopUp_PowerUp_SlowAI, CurrentUpsellPowerUpType == PowerUpTypeEnum::SlowAI);
    SetVisible(PopUp_PowerUp_SimplifyShape, CurrentUpsellPowerUpType == PowerUpTypeEnum::SimplifyShape);
    SetVisible(PopUp_PowerUp_FreezeAI, CurrentUpsellPowerUpType == PowerUpTypeEnum::FreezeAI);
    PanelAnimator::Show(UpsellPopup_PowerUp);
}

void LevelClearedUpsellController::CloseUpsellPopUp_PowerUp() {
    // The pictures are switched off in the callback given to Hide, not at once, so the pop-up is
    // not emptied as it starts to close. ClosePanel below does not wait for that callback.
    PanelAnimator::Hide(UpsellPopup_PowerUp, [this] {
        SetVisible(PopUp_PowerUp_SlowAI, false);
        SetVisible(PopUp_PowerUp_SimplifyShape, false);
        SetVisible(PopUp_PowerUp_FreezeAI, false);
    });
    ClosePanel();
}

void LevelClearedUpsellController::ShowUpsellPopUp_Lives() {
    // A prize of three lives reads "+3". The amount comes from CurrentUpsellNumLives, which must
    // be set before this call.
    if (PopUp_Lives_AmountText)
        PopUp_Lives_AmountText->SetText("+" + std::to_string(CurrentUpsellNumLives));
    PanelAnimator::Show(UpsellPopup_Lives);
}

void LevelClearedUpsellController::CloseUpsellPopUp_Lives() {
    PanelAnimator::Hide(UpsellPopup_Lives);
    ClosePanel();
}

void LevelClearedUpsellController::PlayButtonClick() {
    if (SFXController* sfx = SFXController::Instance)
        sfx->PlayButtonClick();
}

void LevelClearedUpsellController::PlayAddedPowerUpSound() {
    if (SFXController* sfx = SFXController::Instance)
        sfx->PlayAddedPowerUp();
}

void LevelClearedUpsellController::Report(const char* name, int32_t levelID) const {
    if (AnalyticsController* analytics = AnalyticsController::Instance)
        analytics->CustomEvent(name, {{"LevelID", levelID}});
}

} // namespace quill
