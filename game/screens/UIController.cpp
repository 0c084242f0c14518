/*
 * Runs the game's screens: it shows and hides panels, pauses or resumes play with them, and turns
 * button presses, game events and the back key into calls on the other controllers. Awake
 * registers the button actions by name and OnEnable subscribes to events; after that, control
 * arrives through those callbacks and the per-frame Update. Lives offers work in two halves: an
 * action requests a rewarded video, and OnRewardedVideoComplete later matches the placement id,
 * grants the reward and closes the panels. SelectedSlot and rewardedAdLivesAmount carry state
 * between calls. Controller singletons are mostly checked for null at the point of use.
 */
#include "game/screens/UIController.h"

#include "engine/core/ActionRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/services/RemoteSettings.h"
#include "engine/ui/Button.h"
#include "engine/ui/PanelAnimator.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/audio/MusicController.h"
#include "game/audio/SFXController.h"
#include "game/config/ScreenText.h"
#include "game/frame/GameManager.h"
#include "game/levels/EndGameController.h"
#include "game/levels/Level.h"
#include "game/levels/LevelController.h"
#include "game/persistence/SavedGameController.h"
#include "game/player/Player.h"
#include "game/player/PowerUp.h"
#include "game/player/PowerUpSlot.h"
#include "game/player/PowerUpsController.h"
#include "game/screens/AnimatedTyping.h"
#include "game/screens/HelpController.h"
#include "game/screens/TutorialController.h"
#include "game/screens/VideoRewardController.h"
#include "game/services/AchievementController.h"
#include "game/services/AdvertisingController.h"
#include "game/services/AnalyticsController.h"
#include "game/services/LeaderboardController.h"
#include "game/services/ReviewController.h"
#include "game/world/SunController.h"
#include "game/world/SunSupernova.h"
#include "game/world/TerrainController.h"

#include <cmath>

namespace quill {

namespace {

void Show(GameObject* panel) { PanelAnimator::Show(panel); }
void Hide(GameObject* panel) { PanelAnimator::Hide(panel); }

// Takes a null object and does nothing, so a scene may leave out optional buttons and arrows.
void SetVisible(GameObject* object, bool visible) {
    if (object)
        object->SetActive(visible);
}

// True plays and false pauses. Panels that interrupt the game call this with false when they open
// and rely on their close path to call it with true.
void SetState(bool playing) {
    if (GameManager* manager = GameManager::Instance)
        playing ? manager->Play() : manager->Pause();
}

LevelController* Levels() { return LevelController::Instance; }

void ReloadCurrentLevel() {
    if (LevelController* levels = Levels())
        levels->ReloadCurrentLevel();
}

void UnloadCurrentLevel() {
    if (LevelController* levels = Levels())
        levels->UnloadCurrentLevel();
}

} // namespace

// ---- Life cycle ---------------------------------------------------------------------------

void UIController::Awake() {
    // The names are bound here, once for the controller, while event subscriptions wait for
    // OnEnable.
    BindActions();
    // The float passed by the event is ignored; the handler reads the value back from the slider
    // itself. The lambda holds a raw this pointer, so the controller must outlive the slider's
    // listener.
    if (MusicVolumeSlider)
        MusicVolumeSlider->onValueChanged.AddListener([this](float) { OnMusicVolumeChange(*MusicVolumeSlider); });
    if (SFXVolumeSlider)
        SFXVolumeSlider->onValueChanged.AddListener([this](float) { OnSFXVolumeChange(*SFXVolumeSlider); });
}

void UIController::OnEnable() {
    Listen(GameManager::onGameStateReady, &UIController::OnGameStateReady);
    // The same check that Start and OpenMainMenu run directly, so the menu buttons are corrected
    // whenever the saved data finishes loading, early or late.
    Listen(SavedGameController::onLoadedSavedGameData, &UIController::MainMenu_CheckHasSavedGame);
    Listen(SunSupernova::onSupernovaStart, &UIController::OnSupernovaStart);
    Listen(SunSupernova::onSupernovaComplete, &UIController::OnSupernovaComplete);
    Listen(AdvertisingController::onRewardedVideoComplete, &UIController::OnRewardedVideoComplete);
    Listen(Input::onBack, &UIController::OnBack);
}

void UIController::Start() {
    SetVisible(PauseButton, true);
    // The saved game may have been read before this controller listened.
    MainMenu_CheckHasSavedGame();
}

void UIController::OnGameStateReady() {
    // The present amount is passed as the fallback, so a missing remote value leaves the number of
    // lives as it was. The lives offers print this field and GrantVideoLives pays it out, which
    // keeps promise and reward equal.
    rewardedAdLivesAmount = RemoteSettings::Current().GetInt("RewardedAd_NumLives", rewardedAdLivesAmount);
}

void UIController::Update() {
    // IsShowing is false while a panel animates out, so a closing overlay keeps its last contents
    // and buttons.
    if (IsShowing(GameplayPanel))
        RefreshGameplayPanel();
    // Polled each frame so that the sliders follow a volume or text direction changed elsewhere
    // while the panel is open.
    if (IsShowing(SettingsPanel))
        RefreshVolumeSliders();
}

void UIController::RefreshGameplayPanel() {
    // SetText relays only on a change, and short numbers fit the string's own storage.
    if (LivesText && Player::Instance)
        LivesText->SetText(std::to_string(Player::Instance->Lives));
    if (LeaderboardText)
        LeaderboardText->SetText(LeaderboardPositionText());
    // Without a game manager the game counts as not playing, which shows the resume button.
    SetPauseResumePair(GameManager::Instance && GameManager::Instance->IsPlaying());
}

// Keeps one of the two buttons active, the one that fits the state, and touches a button only when
// it is wrong, since this runs each frame.
void UIController::SetPauseResumePair(bool playing) {
    if (PauseButton && PauseButton->ActiveSelf() != playing)
        PauseButton->SetActive(playing);
    // Equality means the wrong state here: with playing true, an active resume button gives true
    // == true and is switched off; an inactive one is left alone.
    if (ResumeButton && ResumeButton->ActiveSelf() == playing)
        ResumeButton->SetActive(!playing);
}

// Tells whether a panel is open from the player's point of view. OnBack, CloseTopPanel and Update
// depend on this rather than on the active flag alone.
bool UIController::IsShowing(const GameObject* panel) {
    if (!panel || !panel->ActiveSelf())
        return false;
    // A panel sliding out is still active, yet counts as closed. Without this, a second press of
    // the back key during the animation would run the same close action again. A panel with no
    // animator is judged by its active flag only.
    const auto* animator = panel->GetComponent<PanelAnimator>();
    return !animator || !animator->IsHiding();
}

// The strings are the contract with whatever runs the actions, so renaming a method must not
// change its string. An action that is missing here cannot be reached by name through this class.
void UIController::BindActions() {
    Bind("PlayButtonAction", &UIController::PlayButtonAction);
    Bind("MainMenu_RestartButtonAction", &UIController::MainMenu_RestartButtonAction);
    Bind("MainMenu_ResumeButtonAction", &UIController::MainMenu_ResumeButtonAction);
    Bind("DifficultyExitButtonAction", &UIController::DifficultyExitButtonAction);
    // Bound by hand because it needs the index that the shared Bind helper drops. A press that
    // carries no index plays Normal.
    ActionRegistry::Bind(this, "UIController.ChooseDifficultyButtonAction", [this](std::optional<int32_t> index) {
        ChooseDifficultyButtonAction(index.value_or(static_cast<int32_t>(GameManager::DifficultyEnum::Normal)));
    });
    Bind("PauseButtonAction", &UIController::PauseButtonAction);
    // Run by the level banner and the level meters, which sit below the screens.
    Bind("OpenGameplayPanel", &UIController::OpenGameplayPanel);
    Bind("OpenSelectLevelPanel", &UIController::OpenSelectLevelPanel);
    // Not on buttons; bound so that scripts can open each panel for a look.
    Bind("OpenGameOverPanel", &UIController::OpenGameOverPanel);
    Bind("OpenBuyLivesToContinuePanel", &UIController::OpenBuyLivesToContinuePanel);
    Bind("OpenBuyLivesPanel", &UIController::OpenBuyLivesPanel);
    Bind("OpenUpsellBuyLivesPanel", &UIController::OpenUpsellBuyLivesPanel);
    Bind("OpenPrizePowerUpPanel", &UIController::OpenPrizePowerUpPanel);
    Bind("OpenGameEndingPanel", &UIController::OpenGameEndingPanel);
    Bind("ResumeButtonAction", &UIController::ResumeButtonAction);
    Bind("RestartButtonAction", &UIController::RestartButtonAction);
    Bind("MainMenuButtonAction", &UIController::MainMenuButtonAction);
    Bind("SelectLevelButtonAction", &UIController::SelectLevelButtonAction);
    Bind("LeaderboardButtonAction", &UIController::LeaderboardButtonAction);
    Bind("AchievementsButtonAction", &UIController::AchievementsButtonAction);
    Bind("AccessibilityButtonAction", &UIController::AccessibilityButtonAction);
    Bind("CloseAccessibilityPanel", &UIController::CloseAccessibilityPanel);
    Bind("ConfirmationCloseButtonAction", &UIController::ConfirmationCloseButtonAction);
    Bind("RetryButtonAction", &UIController::RetryButtonAction);
    Bind("GameOverExitButtonAction", &UIController::GameOverExitButtonAction);
    Bind("GameOver_WatchRewardedVideoAction", &UIController::GameOver_WatchRewardedVideoAction);
    Bind("StartOverAction", &UIController::StartOverAction);
    Bind("GameOverBuyLivesExitButtonAction", &UIController::GameOverBuyLivesExitButtonAction);
    Bind("BuyLives_WatchRewardedVideoAction", &UIController::BuyLives_WatchRewardedVideoAction);
    Bind("BuyMoreLivesExitButtonAction", &UIController::BuyMoreLivesExitButtonAction);
    Bind("UpsellBuyLives_WatchRewardedVideoAction", &UIController::UpsellBuyLives_WatchRewardedVideoAction);
    Bind("UpsellBuyMoreLivesExitButtonAction", &UIController::UpsellBuyMoreLivesExitButtonAction);
    Bind("SelectLevelExitButtonAction", &UIController::SelectLevelExitButtonAction);
    Bind("CloseSelectPowerUpPanel", &UIController::CloseSelectPowerUpPanel);
    Bind("PowerUpExitButtonAction", &UIController::PowerUpExitButtonAction);
    Bind("PowerUp_WatchRewardedVideoAction", &UIController::PowerUp_WatchRewardedVideoAction);
    Bind("OpenHelpPanel", &UIController::OpenHelpPanel);
    Bind("RedeemPowerUpPrizeButtonAction", &UIController::RedeemPowerUpPrizeButtonAction);
    Bind("DailyPowerUp_ExitButtonAction", &UIController::DailyPowerUp_ExitButtonAction);
    Bind("GameEndingPanelButtonAction", &UIController::GameEndingPanelButtonAction);
}

// Adds the "UIController." prefix, so "PauseButtonAction" is registered as
// "UIController.PauseButtonAction". The optional index is discarded, since these actions take no
// argument.
void UIController::Bind(const char* operation, void (UIController::*action)()) {
    ActionRegistry::Bind(this, std::string("UIController.") + operation,
                         [this, action](std::optional<int32_t>) { (this->*action)(); });
}

// ---- Main menu and difficulty -------------------------------------------------------------

void UIController::PlayButtonAction() {
    OpenDifficultyPanel();
    Report("MainMenu_PlayButton");
}

// Only opens the difficulty choice. Nothing is started or discarded until a difficulty is picked,
// so backing out leaves the menu as it was.
void UIController::MainMenu_RestartButtonAction() {
    OpenDifficultyPanel();
    Report("MainMenu_RestartButton");
}

// Raises an event and leaves the loading to its listeners. No difficulty is set here, unlike on
// the path through ChooseDifficultyButtonAction.
void UIController::MainMenu_ResumeButtonAction() {
    Hide(MainMenuPanel);
    onResumeSavedGame.Raise();
    PlayButtonClick();
    Report("MainMenu_ResumeButton");
}

void UIController::OpenDifficultyPanel() {
    Show(DifficultyPanel);
    PlayButtonClick();
}

void UIController::ChooseDifficultyButtonAction(int32_t difficultyIndex) {
    Hide(DifficultyPanel);
    Hide(MainMenuPanel);
    // The index comes from button data, so it is checked before the cast to the enum. An index of
    // 3 or -1 logs a warning and plays Normal; 0, 1 and 2 pass through.
    if (difficultyIndex < 0 || difficultyIndex > 2) {
        Log::Warning("No difficulty " + std::to_string(difficultyIndex) + "; playing Normal");
        difficultyIndex = static_cast<int32_t>(GameManager::DifficultyEnum::Normal);
    }
    // The difficulty is set before the event is raised, so that listeners building the new game
    // already see the chosen one.
    if (GameManager* manager = GameManager::Instance)
        manager->SetDifficulty(static_cast<GameManager::DifficultyEnum>(difficultyIndex));
    onStartNewGame.Raise(1);
    PlayButtonClick();
}

void UIController::DifficultyExitButtonAction() {
    Hide(DifficultyPanel);
    PlayButtonClick();
}

// The common way back to the menu from the pause, game over and ending panels. Callers unload the
// level first; this method does not. The overlay is closed because OnBack takes a showing overlay
// in a playing game as a reason to pause.
void UIController::OpenMainMenu() {
    SetState(true);
    Show(MainMenuPanel);
    CloseGameplayPanel();
    MainMenu_CheckHasSavedGame();
    HideWorldBehindMenu();
}

void UIController::HideWorldBehindMenu() {
    if (TerrainController::Instance)
        TerrainController::Instance->HideTerrain();
    if (SunController* sun = SunController::Instance)
        sun->HideSun();
}

// Play is shown alone when there is no saved game; Resume and Restart are shown together when
// there is one. A missing saved game controller counts as no saved game.
void UIController::MainMenu_CheckHasSavedGame() {
    const bool saved = SavedGameController::Instance && SavedGameController::Instance->HasSavedGame();
    SetVisible(MainMenu_PlayButton, !saved);
    SetVisible(MainMenu_ResumeButton, saved);
    SetVisible(MainMenu_RestartButton, saved);
}

// ---- Gameplay overlay and the pause panel -------------------------------------------------

void UIController::OpenGameplayPanel() { Show(GameplayPanel); }

void UIController::CloseGameplayPanel() { Hide(GameplayPanel); }

void UIController::PauseButtonAction() {
    // The pause action is ignored while help is open, so the pause panel cannot come up on top of
    // it.
    if (IsHelpPanelOpen())
        return;
    SetState(false);
    OpenSettingsPanel();
    Report("Gameplay_PauseButton");
}

// Does not pause by itself; PauseButtonAction does that first. The overlay is closed here and
// brought back by CloseSettingsPanel.
void UIController::OpenSettingsPanel() {
    PlayButtonClick();
    Show(SettingsPanel);
    RunReviewCheck();
    CloseGameplayPanel();
    // Both buttons hang on the leaderboard controller's sign-in state, the achievements button
    // included.
    const bool signedIn = HasAuthenticated();
    SetVisible(LeaderboardButton, signedIn);
    SetVisible(AchievementButton, signedIn);
    RefreshVolumeSliders();
}

// Also serves as the back key's close action for the pause panel, and as the way back into play
// from level select.
void UIController::ResumeButtonAction() {
    SetState(true);
    CloseSettingsPanel();
    Report("Settings_ResumeButton");
}

void UIController::CloseSettingsPanel() {
    PlayButtonClick();
    Hide(SettingsPanel);
    // Closing the pause panel brings the overlay back. A caller that is leaving the level has to
    // close the overlay again afterwards.
    OpenGameplayPanel();
    StartMusicIfNotPlaying();
}

void UIController::RestartButtonAction() {
    SetState(true);
    StartMusicIfNotPlaying();
    CloseSettingsPanel();
    // Must follow CloseSettingsPanel, which has just opened the overlay.
    CloseGameplayPanel();
    ReloadCurrentLevel();
    Report("Settings_RestartButton");
}

void UIController::MainMenuButtonAction() {
    PlayButtonClick();
    // Nothing is unloaded yet; the lambda runs only if the player confirms.
    OpenConfirmationPanel("confirmation_areyousure", [this] { Settings_MainMenuButtonAction(); });
}

// The overlay reopened by CloseSettingsPanel is hidden again inside OpenMainMenu, so that call has
// to come last of the panel changes.
void UIController::Settings_MainMenuButtonAction() {
    CloseSettingsPanel();
    UnloadCurrentLevel();
    OpenMainMenu();
    Report("Settings_MainMenuButton");
}

// The pause panel is left open underneath, and CloseSelectLevelPanel counts on that to return to
// it.
void UIController::SelectLevelButtonAction() {
    OpenSelectLevelPanel();
    Report("Settings_SelectLevelButton");
}

void UIController::LeaderboardButtonAction() {
    ShowLeaderboard();
    Report("OpenLeaderboard");
}

void UIController::AchievementsButtonAction() {
    ShowAchievements();
    Report("OpenAchievements");
}

// Over the pause panel, which stays open beneath it.
void UIController::AccessibilityButtonAction() {
    PlayButtonClick();
    Show(AccessibilityPanel);
}

void UIController::CloseAccessibilityPanel() {
    PlayButtonClick();
    Hide(AccessibilityPanel);
}

// ---- Volumes ------------------------------------------------------------------------------

float UIController::VolumeLevelForSlider(float value) {
    // Written as a negated comparison so that NaN takes this branch along with zero and negative
    // values; the logarithm below needs a positive number.
    if (!(value > 0.0f))
        return SilentVolumeLevel;
    // Converts a linear position to decibels: 1.0 gives 0, 0.5 gives about -6 and 0.1 gives -20.
    // Very small positions are held at the silent level.
    return std::max(20.0f * std::log10(value), SilentVolumeLevel);
}

// The inverse of VolumeLevelForSlider, used to place the knob from the stored level.
float UIController::SliderForVolumeLevel(float level) {
    // Positive infinity becomes a full slider. Negative infinity and NaN both fail the comparison
    // and become an empty one.
    if (!std::isfinite(level))
        return level > 0.0f ? 1.0f : 0.0f;
    // The power below never reaches zero for a finite level, so the silent level is mapped to the
    // end of the slider explicitly.
    if (level <= SilentVolumeLevel)
        return 0.0f;
    // A level of -20 gives 0.1 and 0 gives 1.0. A level above 0, such as 6, would give about 2 and
    // is clamped to 1.
    return std::clamp(std::pow(10.0f, level / 20.0f), 0.0f, 1.0f);
}

// With no music controller the level is 0, which is full volume in decibels, so the slider stands
// at its far end.
float UIController::MusicVolumeLevel() const {
    return MusicController::Instance ? MusicController::Instance->GetMusicVolume() : 0.0f;
}

float UIController::SFXVolumeLevel() const {
    return SFXController::Instance ? SFXController::Instance->GetSFXVolume() : 0.0f;
}

void UIController::OnMusicVolumeChange(Slider& slider) { SetMusicVolumeLevel(VolumeLevelForSlider(slider.Value())); }

void UIController::OnSFXVolumeChange(Slider& slider) { SetSFXVolumeLevel(VolumeLevelForSlider(slider.Value())); }

// The controllers set the mixer and save; a drag that lands on the same level saves nothing.
void UIController::SetMusicVolumeLevel(float level) {
    // The exact float comparison is intended for repeated equal values, such as several drag
    // positions that all land on the silent level.
    if (MusicController* music = MusicController::Instance; music && level != music->GetMusicVolume())
        music->SetMusicVolume(level);
}

void UIController::SetSFXVolumeLevel(float level) {
    if (SFXController* sfx = SFXController::Instance; sfx && level != sfx->GetSFXVolume())
        sfx->SetSFXVolume(level);
}

// Runs each frame while the pause panel shows, so it must not write anything back to the
// controllers.
void UIController::RefreshVolumeSliders() {
    const bool rightToLeft = ScreenText::IsRightToLeft();
    if (MusicVolumeSlider) {
        MusicVolumeSlider->rightToLeft = rightToLeft;
        // Setting the value without notifying keeps this refresh from running OnMusicVolumeChange,
        // which would store the level again after two roundings.
        MusicVolumeSlider->SetValueWithoutNotify(SliderForVolumeLevel(MusicVolumeLevel()));
    }
    if (SFXVolumeSlider) {
        SFXVolumeSlider->rightToLeft = rightToLeft;
        SFXVolumeSlider->SetValueWithoutNotify(SliderForVolumeLevel(SFXVolumeLevel()));
    }
}

// ---- Confirmation -------------------------------------------------------------------------

void UIController::OpenConfirmationPanel(std::string_view confirmationCode, std::function<void()> callback) {
    // The code is a text key that ScreenText turns into the upper-case wording.
    if (ConfirmationText)
        ConfirmationText->SetText(ScreenText::Upper(confirmationCode));
    Show(ConfirmationPanel);
    if (!ConfirmationButton)
        return;
    // The one button serves each question in turn. Without this, confirming a second question
    // would also run the callback left from the first.
    ConfirmationButton->onClick.RemoveAllListeners();
    // The listener that hides the panel is added ahead of the caller's callback. It plays no
    // click, as the callbacks used here play one through the close methods they call.
    ConfirmationButton->onClick.AddListener([this] { ConfirmationConfirmButtonAction(); });
    // An empty std::function throws when called, so it is never added; confirming then just hides
    // the panel.
    if (callback)
        ConfirmationButton->onClick.AddListener(std::move(callback));
}

void UIController::ConfirmationConfirmButtonAction() { Hide(ConfirmationPanel); }

// Cancels the question. The callback stays attached to the hidden button until the next
// OpenConfirmationPanel replaces it.
void UIController::ConfirmationCloseButtonAction() {
    PlayButtonClick();
    Hide(ConfirmationPanel);
}

// ---- Game over and the lives offers ------------------------------------------------------

void UIController::OnSupernovaStart() { CloseGameplayPanel(); }

void UIController::OnSupernovaComplete() { OpenGameOverPanel(); }

void UIController::OpenGameOverPanel() {
    Show(GameOverPanel);
    PlayGameOverSound();
    // OnSupernovaStart has normally closed the overlay already; this covers the panel being opened
    // directly by its bound name.
    CloseGameplayPanel();
}

void UIController::CloseGameOverPanel() {
    PlayButtonClick();
    Hide(GameOverPanel);
}

void UIController::RetryButtonAction() {
    // Having no player is treated like having no lives. The game over panel stays open under the
    // offer, so refusing the offer leads back to it.
    if (!Player::Instance || Player::Instance->Lives <= 0) {
        OpenBuyLivesToContinuePanel();
        Report("GameOver_RetryButton_BuyMoreLivesOffer");
        return;
    }
    CloseGameOverPanel();
    ReloadCurrentLevel();
    Report("GameOver_RetryButton_ReloadLevel");
}

void UIController::GameOverExitButtonAction() {
    PlayButtonClick();
    OpenConfirmationPanel("confirmation_areyousure", [this] { GameOver_MainMenuButtonAction(); });
}

void UIController::GameOver_MainMenuButtonAction() {
    CloseGameOverPanel();
    UnloadCurrentLevel();
    OpenMainMenu();
    Report("GameOver_MainMenuButton");
}

// Shared opening of the three lives offers. It pauses the game, and CloseLivesOffer is what sets
// it playing again, so the two must stay paired. With an amount of 3 the button reads "+3".
void UIController::ShowLivesOffer(GameObject* panel, Text* amountText) {
    SetState(false);
    Show(panel);
    if (amountText)
        amountText->SetText("+" + std::to_string(rewardedAdLivesAmount));
}

// Runs when an offer is refused and also when its video has been rewarded, so the close report is
// sent in both cases.
void UIController::CloseLivesOffer(GameObject* panel, const char* report) {
    Hide(panel);
    Report(report);
    SetState(true);
}

void UIController::OpenBuyLivesToContinuePanel() {
    ShowLivesOffer(GameOverBuyLivesPanel, GameOver_RewardedAdLivesButtonAmountText);
    PlayButtonClick();
    Report("Gameplay_GameOverBuyLivesButton");
}

// Only requests the video. The lives are added in OnRewardedVideoComplete, and the offer stays
// open until then.
void UIController::GameOver_WatchRewardedVideoAction() { ShowRewardedVideo(PlacementEnum::GameOverBuyLives); }

void UIController::StartOverAction() {
    // The offer lies on top of the game over panel, so both have to go before a new game starts.
    CloseGameOverBuyLivesPanel();
    CloseGameOverPanel();
    onStartNewGame.Raise(1);
    Report("BuyLives_StartOverButton");
}

void UIController::GameOverBuyLivesExitButtonAction() {
    PlayButtonClick();
    CloseGameOverBuyLivesPanel();
}

void UIController::CloseGameOverBuyLivesPanel() {
    CloseLivesOffer(GameOverBuyLivesPanel, "GameOverBuyLives_CloseButton");
}

void UIController::OpenBuyLivesPanel() {
    ShowLivesOffer(BuyMoreLivesPanel, RewardedAdLivesButtonAmountText);
    PlayButtonClick();
    Report("Gameplay_BuyLivesButton");
}

void UIController::BuyLives_WatchRewardedVideoAction() { ShowRewardedVideo(PlacementEnum::BuyLives); }

void UIController::BuyMoreLivesExitButtonAction() {
    PlayButtonClick();
    CloseBuyLivesPanel();
}

void UIController::CloseBuyLivesPanel() { CloseLivesOffer(BuyMoreLivesPanel, "BuyLives_CloseButton"); }

void UIController::OpenUpsellBuyLivesPanel() {
    ShowLivesOffer(UpsellBuyMoreLivesPanel, UpsellRewardedAdLivesButtonAmountText);
    Report("Gameplay_UpsellBuyLives_Open");
}

void UIController::UpsellBuyLives_WatchRewardedVideoAction() { ShowRewardedVideo(PlacementEnum::UpsellBuyLives); }

void UIController::UpsellBuyMoreLivesExitButtonAction() {
    PlayButtonClick();
    CloseUpsellBuyLivesPanel();
}

void UIController::CloseUpsellBuyLivesPanel() {
    CloseLivesOffer(UpsellBuyMoreLivesPanel, "Gameplay_UpsellBuyLives_Close");
}

// ---- Level select, power-ups and the daily prize ------------------------------------------

void UIController::OpenSelectLevelPanel() {
    PlayButtonClick();
    Show(SelectLevelPanel);
    // Pauses for the case where the overlay's meters opened the panel; from the pause panel the
    // game is already paused.
    SetState(false);
}

void UIController::SelectLevelExitButtonAction() {
    PlayButtonClick();
    CloseSelectLevelPanel();
    Report("SelectLevel_CloseButton");
}

void UIController::CloseSelectLevelPanel() {
    // Opened from the overlay's meters, closing resumes play; opened from the pause panel, it
    // goes back to that panel.
    const bool fromGameplay = IsShowing(GameplayPanel);
    Hide(SelectLevelPanel);
    // This sets the game playing and sends the resume report as well. On the other path nothing is
    // resumed, so the game stays paused behind the pause panel.
    if (fromGameplay)
        ResumeButtonAction();
}

// Remembers which slot is being filled until CloseSelectPowerUpPanel clears it. A null slot is
// accepted and simply has no arrow to show.
void UIController::OpenSelectPowerUpPanel(PowerUpSlot* slot) {
    SelectedSlot = slot;
    if (slot)
        SetVisible(slot->DownArrow, true);
    Show(SelectPowerUpPanel);
    Show(PowerUpOverlay);
    SetState(false);
    // The help button appears once the power-ups have been marked as seen, which OpenPowerUpPanel
    // and OpenTutorialPanel do.
    SetVisible(HelpButton, HasSeenPowerUps());
    ShowPowerUpTutorial();
    Report("powerup_panel_open");
}

void UIController::CloseSelectPowerUpPanel() {
    // The slot's own arrow: a name search finds only the first of the two slots' arrows.
    if (SelectedSlot)
        SetVisible(SelectedSlot->DownArrow, false);
    // Cleared only after its arrow has been switched off, since the pointer is the way to reach
    // that arrow.
    SelectedSlot = nullptr;
    if (GameObject* arrow = GetScene().FindObject("DownArrow"))
        arrow->SetActive(false);
    Hide(SelectPowerUpPanel);
    Hide(PowerUpOverlay);
    SetState(true);
    HidePowerUpTutorial();
    Report("powerup_panel_close");
}

void UIController::OpenPowerUpPanel(PowerUpSlot* slot) {
    SetState(false);
    SelectedSlot = slot;
    Show(PowerUpPanel);
    // From now on OpenSelectPowerUpPanel shows its help button.
    MarkPowerUpTutorialSeen();
    Report("powerup_panel_more_open");
}

void UIController::ClosePowerUpPanel() {
    SetState(true);
    SelectedSlot = nullptr;
    Hide(PowerUpPanel);
    PlayButtonClick();
    Report("powerup_panel_more_close");
}

void UIController::PowerUp_WatchRewardedVideoAction() {
    ShowRewardedVideo(PlacementEnum::PowerUpStarterPack);
    Report("powerup_panel_more_starterpack");
}

void UIController::OpenTutorialPanel() {
    ShowPowerUpTutorial();
    MarkPowerUpTutorialSeen();
}

void UIController::ShowPowerUpTutorial() {
    // Switched-off tutorials (tests of other screens) show nothing.
    if (TutorialController* tutorials = TutorialController::Instance; tutorials && tutorials->IsActiveAndEnabled())
        tutorials->ShowPowerUpTutorialPanel();
}

// Unlike showing, hiding does not ask whether tutorials are enabled, so one that was shown before
// they were switched off can still be put away.
void UIController::HidePowerUpTutorial() {
    if (TutorialController* tutorials = TutorialController::Instance)
        tutorials->HidePowerUpTutorialPanel();
}

bool UIController::HasSeenPowerUps() const {
    return TutorialController::Instance && TutorialController::Instance->HasSeenPowerUps;
}

void UIController::MarkPowerUpTutorialSeen() {
    if (TutorialController* tutorials = TutorialController::Instance)
        tutorials->HasSeenPowerUps = true;
}

void UIController::OpenHelpPanel() {
    ShowHelpPanel();
    Report("powerup_needhelp_open");
}

bool UIController::IsHelpPanelOpen() const {
    return HelpController::Instance && HelpController::Instance->IsHelpPanelOpen();
}

void UIController::ShowHelpPanel() {
    if (HelpController::Instance)
        HelpController::Instance->ShowHelpPanel();
}

// Requires a help controller, because the instance is dereferenced unchecked. CloseTopPanel meets
// this by calling it only after IsHelpPanelOpen returned true.
void UIController::BackInHelpPanel() {
    HelpController& help = *HelpController::Instance;
    // An active back button means help can step back inside its own pages; otherwise the whole
    // panel closes.
    if (help.BackButton && help.BackButton->ActiveInHierarchy())
        help.BackButtonAction();
    else
        help.HideHelpPanel();
}

void UIController::OpenPrizePowerUpPanel() {
    Show(PrizePowerUpPanel);
    PlayAddedPowerUpSound();
    Report("DailyPowerUp_OpenPanel");
}

// The prize panel stays open while the video runs and is hidden on completion. The report marks
// the request, not the finished video.
void UIController::RedeemPowerUpPrizeButtonAction() {
    ShowRewardedVideo(PlacementEnum::DailyPowerUp);
    Report("DailyPowerUp_Redeemed");
}

void UIController::DailyPowerUp_ExitButtonAction() {
    Hide(PrizePowerUpPanel);
    // Tells the controller that the prize was turned down; the accepted case calls
    // RedeemedDailyPowerUp from OnRewardedVideoComplete.
    if (PowerUpsController::Instance)
        PowerUpsController::Instance->RejectedDailyPowerUp();
    Report("DailyPowerUp_Rejected");
}

// ---- Story intro and ending ---------------------------------------------------------------

void UIController::OpenGameIntroPanel() {
    Show(GameIntroPanel);
    StartTyping(GameIntroPanel);
}

void UIController::CloseGameIntroPanel() { Hide(GameIntroPanel); }

void UIController::OpenGameEndingPanel() {
    Show(GameEndingPanel);
    StartTyping(GameEndingPanel);
}

void UIController::CloseGameEndingPanel() { Hide(GameEndingPanel); }

void UIController::GameEndingPanelButtonAction() {
    if (EndGameController::Instance)
        EndGameController::Instance->Reset();
    CloseGameEndingPanel();
    UnloadCurrentLevel();
    // The save must be cleared before OpenMainMenu, which checks for a saved game to choose
    // between the Play and Resume buttons.
    if (SavedGameController::Instance)
        SavedGameController::Instance->ClearSavedGame();
    OpenMainMenu();
}

// Called after the panel is shown. A panel without a typing component just appears with its text
// as it is.
void UIController::StartTyping(GameObject* panel) {
    if (!panel)
        return;
    if (AnimatedTyping* typing = panel->GetComponentInChildren<AnimatedTyping>(true))
        typing->TypeText();
}

// ---- Rewarded videos ----------------------------------------------------------------------

std::string UIController::PlacementId(PlacementEnum placement) {
    // The advertising controller's fields hold the ids in use (remote values applied); without it,
    // their initial values.
    static const AdvertisingController defaults;
    const AdvertisingController& ads = AdvertisingController::Instance ? *AdvertisingController::Instance : defaults;
    switch (placement) {
    case PlacementEnum::BuyLives: return ads.BUY_LIVES;
    case PlacementEnum::GameOverBuyLives: return ads.GAME_OVER_BUY_LIVES;
    case PlacementEnum::UpsellBuyLives: return ads.UPSELL_BUY_LIVES;
    case PlacementEnum::PowerUpStarterPack: return ads.POWER_UP_STARTER_PACK;
    case PlacementEnum::DailyPowerUp: return ads.DAILY_POWER_UP;
    }
    // Reached only by a placement that has no case above.
    return {};
}

// Starts the clip and returns without granting anything. With no advertising controller it logs
// the id and leaves the open offer untouched.
void UIController::ShowRewardedVideo(PlacementEnum placement) {
    AdvertisingController* ads = AdvertisingController::Instance;
    if (!ads) {
        Log::Info("No rewarded video to show for " + PlacementId(placement));
        return;
    }
    switch (placement) {
    case PlacementEnum::BuyLives: ads->ShowBuyLivesRewardedVideo(); break;
    case PlacementEnum::GameOverBuyLives: ads->ShowGameOverBuyLivesRewardedVideo(); break;
    case PlacementEnum::UpsellBuyLives: ads->ShowUpsellBuyLivesRewardedVideo(); break;
    case PlacementEnum::PowerUpStarterPack: ads->ShowPowerUpStarterPackRewardedVideo(); break;
    case PlacementEnum::DailyPowerUp: ads->ShowDailyPowerUpRewardedVideo(); break;
    }
}

int32_t UIController::CurrentLevelNumber() const {
    LevelController* levels = Levels();
    // Zero stands for having no level controller.
    return levels ? levels->currentLevelID : 0;
}

void UIController::ShowVideoRewardLifeBadge(int32_t lives) {
    if (VideoRewardController* badges = VideoRewardController::Instance)
        badges->ShowVideoRewardLifeBadge(lives);
}

void UIController::GrantVideoLives(bool gameOver, bool upsell) {
    if (Player::Instance)
        Player::Instance->AddLives(rewardedAdLivesAmount, gameOver, upsell);
}

// The counterpart of ShowRewardedVideo: it recognises the offer by its id. The ids are looked up
// at this moment, and if two placements shared an id, the earlier branch would win.
void UIController::OnRewardedVideoComplete(const std::string& placementId) {
    if (placementId == PlacementId(PlacementEnum::BuyLives)) {
        GrantVideoLives(false, false);
        CloseGameOverPanel();
        // Closing the offer also sets the game playing again, so the player continues in the
        // level.
        CloseBuyLivesPanel();
        ShowVideoRewardLifeBadge(rewardedAdLivesAmount);
        PlayAddedPowerUpSound();
        Report("BuyLives_RewardedAd", CurrentLevelNumber());
    } else if (placementId == PlacementId(PlacementEnum::GameOverBuyLives)) {
        GrantVideoLives(false, false);
        // The offer on top is closed first, then the game over panel beneath it. The level is
        // reloaded further down, so play restarts with the new lives.
        CloseGameOverBuyLivesPanel();
        CloseGameOverPanel();
        ShowVideoRewardLifeBadge(rewardedAdLivesAmount);
        PlayAddedPowerUpSound();
        PlayReadyGo();
        // The number is taken before the reload: above level 2 the reload has no level yet.
        const int32_t levelID = CurrentLevelNumber();
        ReloadCurrentLevel();
        Report("GameOver_BuyLives_RewardedAd", levelID);
    } else if (placementId == PlacementId(PlacementEnum::UpsellBuyLives)) {
        // The second flag marks these lives as coming from the upsell offer.
        GrantVideoLives(false, true);
        CloseUpsellBuyLivesPanel();
        ShowVideoRewardLifeBadge(rewardedAdLivesAmount);
        PlayAddedPowerUpSound();
        Report("UpsellBuyLives_RewardedAd", CurrentLevelNumber());
    } else if (placementId == PlacementId(PlacementEnum::PowerUpStarterPack)) {
        // The starter pack gives one power-up of each of the three listed types. No panel is
        // closed, so the player stays where the video was started.
        if (Player* player = Player::Instance)
            for (PowerUp::PowerUpTypeEnum type : {PowerUp::PowerUpTypeEnum::SlowAI, PowerUp::PowerUpTypeEnum::FreezeAI,
                                                  PowerUp::PowerUpTypeEnum::SimplifyShape})
                player->AddPowerUpOfType(type);
        PlayAddedPowerUpSound();
    } else if (placementId == PlacementId(PlacementEnum::DailyPowerUp)) {
        Hide(PrizePowerUpPanel);
        // Takes the player straight to the power-up panel with the first slot selected, which also
        // pauses the game. Without a power-ups controller the panel opens with no slot.
        OpenPowerUpPanel(PowerUpsController::Instance ? PowerUpsController::Instance->SlotOne : nullptr);
        if (PowerUpsController::Instance)
            PowerUpsController::Instance->RedeemedDailyPowerUp();
    }
    // Any other placement belongs to the level-cleared offers.
}

// ---- The back key -------------------------------------------------------------------------

void UIController::OnBack() {
    // The clip covers every panel: the back key is its close button, and must not close the
    // offer underneath, which would set the game playing behind the clip.
    if (IsShowing(RewardedVideoPanel)) {
        // Run by its registered name, so this class needs no knowledge of the clip panel's own
        // code.
        ActionRegistry::Run("RewardedVideoPanel.CloseButtonAction");
        return;
    }
    // One press closes at most one panel; pausing is considered only when there was none to close.
    if (CloseTopPanel())
        return;
    // On the main menu the overlay is hidden, so the key does nothing there. During play it acts
    // like the pause button.
    if (IsShowing(GameplayPanel) && GameManager::Instance && GameManager::Instance->IsPlaying())
        PauseButtonAction();
}

bool UIController::CloseTopPanel() {
    // Topmost first: what shows over other panels closes before them. The help panel sits over
    // the choose panel it was opened from.
    if (IsHelpPanelOpen()) {
        BackInHelpPanel();
        return true;
    }
    // The order of the rows is the rule. With a confirmation over the game over panel, the first
    // press cancels the question; the next reaches GameOverExitButtonAction, which asks it again.
    // The rows reuse the on-screen close actions, so sounds, reports and resuming match a tap. A
    // new panel needs a row placed above whatever it covers.
    const std::pair<GameObject*, void (UIController::*)()> closers[] = {
        {ConfirmationPanel, &UIController::ConfirmationCloseButtonAction},
        {AccessibilityPanel, &UIController::CloseAccessibilityPanel},
        {GameOverBuyLivesPanel, &UIController::GameOverBuyLivesExitButtonAction},
        {BuyMoreLivesPanel, &UIController::BuyMoreLivesExitButtonAction},
        {UpsellBuyMoreLivesPanel, &UIController::UpsellBuyMoreLivesExitButtonAction},
        {PowerUpPanel, &UIController::ClosePowerUpPanel},
        {SelectPowerUpPanel, &UIController::CloseSelectPowerUpPanel},
        {PrizePowerUpPanel, &UIController::DailyPowerUp_ExitButtonAction},
        {SelectLevelPanel, &UIController::SelectLevelExitButtonAction},
        {DifficultyPanel, &UIController::DifficultyExitButtonAction},
        {SettingsPanel, &UIController::ResumeButtonAction},
        {GameOverPanel, &UIController::GameOverExitButtonAction},
    };
    // A null panel is skipped, because IsShowing returns false for it.
    for (const auto& [panel, close] : closers)
        if (IsShowing(panel)) {
            (this->*close)();
            // Stops at the first match, since going on would also close the panel underneath in
            // the same press.
            return true;
        }
    return false;
}

// ---- Online services ----------------------------------------------------------------------

void UIController::RunReviewCheck() {
    if (ReviewController* review = ReviewController::Instance)
        review->RequestLevelBasedReview();
}

// False both when nobody is signed in and when there is no leaderboard controller.
bool UIController::HasAuthenticated() const {
    return LeaderboardController::Instance && LeaderboardController::Instance->HasAuthenticated;
}

std::string UIController::LeaderboardPositionText() const {
    if (!HasAuthenticated())
        return "-";
    // The instance can be used unchecked here because HasAuthenticated has already proved that it
    // exists.
    return std::to_string(LeaderboardController::Instance->Position());
}

void UIController::ShowLeaderboard() {
    if (LeaderboardController* leaderboard = LeaderboardController::Instance)
        leaderboard->OpenLeaderboard();
}

void UIController::ShowAchievements() {
    if (AchievementController* achievements = AchievementController::Instance)
        achievements->OpenAchievements();
}

// Without an analytics controller the event is dropped silently, so callers need no check of their
// own.
void UIController::Report(std::string_view name) const {
    if (AnalyticsController* analytics = AnalyticsController::Instance)
        analytics->CustomEvent(name);
}

// Sends the level number along as "LevelID". Callers that reload the level must read the number
// beforehand.
void UIController::Report(std::string_view name, int32_t levelID) const {
    if (AnalyticsController* analytics = AnalyticsController::Instance)
        analytics->CustomEvent(name, {{"LevelID", levelID}});
}

// ---- Sounds -------------------------------------------------------------------------------

void UIController::PlayButtonClick() {
    if (SFXController* sfx = SFXController::Instance)
        sfx->PlayButtonClick();
}

void UIController::PlayGameOverSound() {
    if (SFXController* sfx = SFXController::Instance)
        sfx->PlayGameOver();
}

void UIController::PlayAddedPowerUpSound() {
    if (SFXController* sfx = SFXController::Instance)
        sfx->PlayAddedPowerUp();
}

void UIController::PlayReadyGo() {
    if (SFXController* sfx = SFXController::Instance)
        sfx->PlayReadyGo();
}

// Leaves a track that is already playing alone, so closing the pause panel does not start it over.
void UIController::StartMusicIfNotPlaying() {
    if (MusicController* music = MusicController::Instance; music && !music->IsPlaying())
        music->Play();
}

} // namespace quill
