// Screens: the offer before a level. Before every level above 2 is created (after a clear, a
// retry, a resume or a jump from level select) one of the offer panels shows and pauses the game;
// the level is created only when the panel closes. In an offer the player may watch a rewarded
// video for a lasting boost of the power-up earn rate, or to open a door that hides a power-up
// or a few lives, announced by a pop-up; or skip it.
#pragma once

#include "engine/core/SingleInstance.h"
#include "game/player/PowerUp.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace quill {

class GameObject;
class Text;

class LevelClearedUpsellController : public SingleInstance<LevelClearedUpsellController> {
public:
    using PowerUpTypeEnum = PowerUp::PowerUpTypeEnum;

    /// What a door hides: a power-up of a type, or a number of lives (power-up None).
    struct DoorAward {
        PowerUpTypeEnum powerUpType = PowerUpTypeEnum::None;
        int32_t lives = 0;
    };
    /// Levels up to this one load without an offer.
    static constexpr int32_t LastLevelWithoutOffer = 2;
    /// Draws of a panel before a repeat of the previous one is accepted.
    static constexpr int32_t MaxPanelDraws = 4;

    // Set in the scene.
    std::vector<GameObject*> UpsellPanels;
    GameObject* UpsellPopup_PowerUp = nullptr;
    GameObject* PopUp_PowerUp_SlowAI = nullptr;
    GameObject* PopUp_PowerUp_SimplifyShape = nullptr;
    GameObject* PopUp_PowerUp_FreezeAI = nullptr;
    GameObject* UpsellPopup_Lives = nullptr;
    Text* PopUp_Lives_AmountText = nullptr;

    GameObject* CurrentUpsellPanel = nullptr;
    GameObject* PreviousUpsellPanel = nullptr;
    /// Runs when the panel closes: the step that creates and starts the level.
    std::function<void()> callback;
    int32_t currentLevelID = 0;
    PowerUpTypeEnum CurrentUpsellPowerUpType = PowerUpTypeEnum::None;
    int32_t CurrentUpsellNumLives = 0;

    /// Runs `levelCallback` at once for levels up to 2; otherwise opens a random offer panel and
    /// keeps the callback for ClosePanel. Without offer panels every level goes straight on.
    void ShowRandomUpsellPanel(int32_t levelID, std::function<void()> levelCallback);
    void OpenPanel();
    /// Also the offers' skip buttons.
    void ClosePanel();
    void PowerUpEarnRate_WatchRewardedAd();
    void ChooseDoor_WatchRewardedAd();
    void ShowUpsellPopUp_PowerUp();
    void CloseUpsellPopUp_PowerUp();
    void ShowUpsellPopUp_Lives();
    void CloseUpsellPopUp_Lives();
    void AwardRandomPowerUpOrFreeLives();
    /// Handler of AdvertisingController.onRewardedVideoComplete: grants the offers' videos.
    void OnRewardedVideoComplete(const std::string& placementId);

    /// One of UpsellPanels, drawn again while it repeats the previous panel, at most four draws.
    GameObject* ChooseUpsellPanel() const;
    /// The door's prize for a draw `v` in 0..1.
    static DoorAward AwardForDraw(float v);

protected:
    void OnEnable() override;

private:
    void BindActions();
    void Bind(const char* operation, void (LevelClearedUpsellController::*action)());
    /// The advertising controller's ids in use (remote values applied); its initial ones without it.
    static std::string EarnRatePlacementId();
    static std::string ChooseDoorPlacementId();

    // The other controllers this one reaches; each does nothing without them.
    /// The button-click and added-power-up sounds.
    static void PlayButtonClick();
    static void PlayAddedPowerUpSound();
    /// An analytics report with the level it was offered for.
    void Report(const char* name, int32_t levelID) const;
};

} // namespace quill
