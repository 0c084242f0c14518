// Screens: the screen flow's controller. It owns the game's panels (main menu, difficulty,
// gameplay overlay, pause panel with the volumes, confirmation, game over, the three lives
// offers, level select, the power-up panels, the daily prize, the story intro and ending) and
// every action of their buttons. A game begins through its two events (onStartNewGame,
// onResumeSavedGame, declared in UIControllerEvents since the folders below hear them). Panels
// show and hide through PanelAnimator; most of them pause the game while they show.
#pragma once

#include "engine/core/SingleInstance.h"
#include "game/frame/GameEvents.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace quill {

class Button;
class GameObject;
class Level;
class PowerUpSlot;
class Slider;
class Text;

class UIController : public SingleInstance<UIController>, public UIControllerEvents {
public:
    /// The rewarded-video placements whose rewards this controller grants.
    enum class PlacementEnum : int32_t {
        BuyLives = 0,
        GameOverBuyLives = 1,
        UpsellBuyLives = 2,
        PowerUpStarterPack = 3,
        DailyPowerUp = 4,
    };

    // Set in the scene: panels and controls.
    GameObject* MainMenuPanel = nullptr;
    GameObject* MainMenu_PlayButton = nullptr;
    GameObject* MainMenu_ResumeButton = nullptr;
    GameObject* MainMenu_RestartButton = nullptr;
    GameObject* DifficultyPanel = nullptr;
    GameObject* GameplayPanel = nullptr;
    Text* LivesText = nullptr;
    Text* LeaderboardText = nullptr;
    /// Exactly one shows: Pause while the game is Playing, Resume otherwise.
    GameObject* PauseButton = nullptr;
    GameObject* ResumeButton = nullptr;
    GameObject* SettingsPanel = nullptr;
    Slider* SFXVolumeSlider = nullptr;
    Slider* MusicVolumeSlider = nullptr;
    /// Shown only while signed in to the game services.
    GameObject* LeaderboardButton = nullptr;
    GameObject* AchievementButton = nullptr;
    GameObject* GameOverPanel = nullptr;
    GameObject* BuyMoreLivesPanel = nullptr;
    Text* RewardedAdLivesButtonAmountText = nullptr;
    GameObject* GameOverBuyLivesPanel = nullptr;
    Text* GameOver_RewardedAdLivesButtonAmountText = nullptr;
    GameObject* UpsellBuyMoreLivesPanel = nullptr;
    Text* UpsellRewardedAdLivesButtonAmountText = nullptr;
    GameObject* SelectLevelPanel = nullptr;
    GameObject* ConfirmationPanel = nullptr;
    /// The house videos' clip (its own component runs it); the back key goes to it while it shows.
    GameObject* RewardedVideoPanel = nullptr;
    Text* ConfirmationText = nullptr;
    Button* ConfirmationButton = nullptr;
    GameObject* PowerUpPanel = nullptr;
    GameObject* SelectPowerUpPanel = nullptr;
    GameObject* PowerUpOverlay = nullptr;
    GameObject* HelpButton = nullptr;
    GameObject* PrizePowerUpPanel = nullptr;
    GameObject* GameIntroPanel = nullptr;
    GameObject* GameEndingPanel = nullptr;
    /// The accessibility choices, opened from the pause panel.
    GameObject* AccessibilityPanel = nullptr;
    /// The texts the intro and ending panels type out.
    Text* GameIntroPanel_Text = nullptr;
    Text* GameEndingPanel_Text = nullptr;

    /// Lives granted by any lives video, and shown on the offers' video buttons.
    int32_t rewardedAdLivesAmount = 3;
    /// The slot a power-up panel was opened for; null for none.
    PowerUpSlot* SelectedSlot = nullptr;

    // Main menu and difficulty.
    void PlayButtonAction();
    void MainMenu_RestartButtonAction();
    void MainMenu_ResumeButtonAction();
    void OpenDifficultyPanel();
    void ChooseDifficultyButtonAction(int32_t difficultyIndex);
    void DifficultyExitButtonAction();
    void OpenMainMenu();
    void MainMenu_CheckHasSavedGame();

    // Gameplay overlay and the pause panel.
    void OpenGameplayPanel();
    void CloseGameplayPanel();
    void PauseButtonAction();
    void OpenSettingsPanel();
    void ResumeButtonAction();
    void CloseSettingsPanel();
    void RestartButtonAction();
    void MainMenuButtonAction();
    void Settings_MainMenuButtonAction();
    void SelectLevelButtonAction();
    void LeaderboardButtonAction();
    void AchievementsButtonAction();
    void AccessibilityButtonAction();
    void CloseAccessibilityPanel();
    void OnMusicVolumeChange(Slider& slider);
    void OnSFXVolumeChange(Slider& slider);

    // Confirmation dialog.
    void OpenConfirmationPanel(std::string_view confirmationCode, std::function<void()> callback);
    void ConfirmationConfirmButtonAction();
    void ConfirmationCloseButtonAction();

    // Game over and the lives offers.
    void OpenGameOverPanel();
    void CloseGameOverPanel();
    void RetryButtonAction();
    void GameOverExitButtonAction();
    void GameOver_MainMenuButtonAction();
    void OpenBuyLivesToContinuePanel();
    void GameOver_WatchRewardedVideoAction();
    void StartOverAction();
    void GameOverBuyLivesExitButtonAction();
    void CloseGameOverBuyLivesPanel();
    void OpenBuyLivesPanel();
    void BuyLives_WatchRewardedVideoAction();
    void BuyMoreLivesExitButtonAction();
    void CloseBuyLivesPanel();
    void OpenUpsellBuyLivesPanel();
    void UpsellBuyLives_WatchRewardedVideoAction();
    void UpsellBuyMoreLivesExitButtonAction();
    void CloseUpsellBuyLivesPanel();

    // Level select, power-ups and the daily prize.
    void OpenSelectLevelPanel();
    void SelectLevelExitButtonAction();
    void CloseSelectLevelPanel();
    void OpenSelectPowerUpPanel(PowerUpSlot* slot);
    void CloseSelectPowerUpPanel();
    void OpenPowerUpPanel(PowerUpSlot* slot);
    void ClosePowerUpPanel();
    void PowerUpExitButtonAction() { ClosePowerUpPanel(); }
    void PowerUp_WatchRewardedVideoAction();
    void OpenTutorialPanel();
    void OpenHelpPanel();
    void OpenPrizePowerUpPanel();
    void RedeemPowerUpPrizeButtonAction();
    void DailyPowerUp_ExitButtonAction();

    // Story intro and ending.
    void OpenGameIntroPanel();
    void CloseGameIntroPanel();
    void OpenGameEndingPanel();
    void CloseGameEndingPanel();
    void GameEndingPanelButtonAction();

    /// Grants the reward of a rewarded video watched to the end; unknown placements grant nothing.
    void OnRewardedVideoComplete(const std::string& placementId);
    /// The id the video service knows `placement` by.
    static std::string PlacementId(PlacementEnum placement);

    /// Shown and not on its way out.
    static bool IsShowing(const GameObject* panel);

    /// The level stored for a slider at 0: silence (the mixer's floor), since the stored
    /// volume records hold finite decibels only.
    static constexpr float SilentVolumeLevel = -80.0f;
    /// Decibels for a slider value (20 log10; 0 and below is silence) and back (clamped to 0..1).
    static float VolumeLevelForSlider(float value);
    static float SliderForVolumeLevel(float level);
    /// The music and effects master levels in decibels, from the mixer (0 without the controllers).
    float MusicVolumeLevel() const;
    float SFXVolumeLevel() const;

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;

private:
    void OnGameStateReady();
    void OnBack();
    /// Closes the topmost closable panel; false when none shows.
    bool CloseTopPanel();
    void BindActions();
    void Bind(const char* operation, void (UIController::*action)());
    // The game-over panel opens when the supernova ends.
    void OnSupernovaStart();
    void OnSupernovaComplete();
    void RefreshGameplayPanel();
    void RefreshVolumeSliders();
    void SetPauseResumePair(bool playing);
    void SetPaused(bool paused);
    void ShowLivesOffer(GameObject* panel, Text* amountText);
    void CloseLivesOffer(GameObject* panel, const char* report);
    void LeaveToMainMenu(GameObject* panelToClose, const char* report);
    void GrantVideoLives(bool gameOver, bool upsell);
    int32_t CurrentLevelNumber() const;

    // The other controllers this one reaches; each does the safe thing without them.
    /// The effects controller's click, game-over, added-power-up and "ready, go" sounds.
    static void PlayButtonClick();
    static void PlayGameOverSound();
    static void PlayAddedPowerUpSound();
    static void PlayReadyGo();
    /// Starts the music controller's music unless it plays already.
    static void StartMusicIfNotPlaying();
    /// Hides the sun, the terrain and the sky's horizon behind the main menu.
    void HideWorldBehindMenu();
    /// The help controller's IsHelpPanelOpen and ShowHelpPanel.
    bool IsHelpPanelOpen() const;
    void ShowHelpPanel();
    /// The back key in the help panel: a topic goes back to the grid, the grid closes the panel.
    void BackInHelpPanel();
    /// The review controller: level-based review requests allowed, then its CanRequestReview check.
    void RunReviewCheck();
    /// The leaderboard controller's HasAuthenticated.
    bool HasAuthenticated() const;
    /// The leaderboard controller's position of the player; "-" while nobody is signed in.
    std::string LeaderboardPositionText() const;
    /// The leaderboard and achievement screens of the game services.
    void ShowLeaderboard();
    void ShowAchievements();
    /// The tutorials' power-up panel, shown and hidden with the power-up panels, and whether the
    /// player has seen it (the tutorial controller's HasSeenPowerUps).
    void ShowPowerUpTutorial();
    void HidePowerUpTutorial();
    bool HasSeenPowerUps() const;
    void MarkPowerUpTutorialSeen();
    /// The life badge "+{0}" over the lives (VideoRewardController.ShowVideoRewardLifeBadge).
    void ShowVideoRewardLifeBadge(int32_t lives);
    /// Asks the advertising controller to show the rewarded video of `placement`; its completion
    /// comes back through OnRewardedVideoComplete.
    void ShowRewardedVideo(PlacementEnum placement);
    /// Starts the panel's typing effect (its AnimatedTyping) from the first letter.
    void StartTyping(GameObject* panel);
    /// An analytics report (the analytics controller's), with the current level where it says so.
    void Report(std::string_view name) const;
    void Report(std::string_view name, int32_t levelID) const;
    void SetMusicVolumeLevel(float level);
    void SetSFXVolumeLevel(float level);
};

} // namespace quill
