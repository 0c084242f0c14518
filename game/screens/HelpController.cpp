/*
 * Switches a help panel between a grid of topics and a topic's pages by turning scene objects on
 * and off. Which object is active is the record of what is open; only the header's text is kept
 * besides, in title. Opening a topic hides the grid and shows the back button; going back hides
 * both topics and then shows the grid. Clicks and reports are skipped when their controllers are
 * absent.
 */
#include "game/screens/HelpController.h"

#include "engine/core/ActionRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/PanelAnimator.h"
#include "engine/ui/Text.h"
#include "game/audio/SFXController.h"
#include "game/config/ScreenText.h"
#include "game/frame/GameManager.h"
#include "game/screens/UIController.h"
#include "game/services/AnalyticsController.h"

namespace quill {

namespace {

// Null objects are skipped, and so is a call that would change nothing.
void SetVisible(GameObject* object, bool visible) {
    if (object && object->ActiveSelf() != visible)
        object->SetActive(visible);
}

} // namespace

void HelpController::Awake() {
    // The hides of a single topic are not bound; they are reached through HideAll.
    Bind("ShowHelpPanel", &HelpController::ShowHelpPanel);
    Bind("HideHelpPanel", &HelpController::HideHelpPanel);
    Bind("ShowSelectionGrid", &HelpController::ShowSelectionGrid);
    Bind("ShowGamePlayHelp", &HelpController::ShowGamePlayHelp);
    Bind("ShowPowerUpHelp", &HelpController::ShowPowerUpHelp);
    Bind("HideAll", &HelpController::HideAll);
    Bind("BackButtonAction", &HelpController::BackButtonAction);
}

// The registry's optional number is dropped, since the operations take no argument. The callback
// holds this as a plain pointer, so it must not be called once the controller is gone.
void HelpController::Bind(const char* operation, void (HelpController::*action)()) {
    ActionRegistry::Bind(this, std::string("HelpController.") + operation,
                         [this, action](std::optional<int32_t>) { (this->*action)(); });
}

void HelpController::Start() {
    // The panel's first opening shows the grid, in the language chosen by then.
    if (!GamePlayHelp || !GamePlayHelp->ActiveSelf())
        if (!PowerUpHelp || !PowerUpHelp->ActiveSelf())
            ShowSelectionGrid();
}

void HelpController::ShowHelpPanel() {
    PanelAnimator::Show(HelpPanel);
    PlayButtonClick();
    if (GameManager* manager = GameManager::Instance)
        manager->Pause();
}

void HelpController::HideHelpPanel() {
    PanelAnimator::Hide(HelpPanel);
    PlayButtonClick();
}

bool HelpController::IsHelpPanelOpen() const { return UIController::IsShowing(HelpPanel); }

// Leaves the topics as they are: a caller coming from an open topic hides it first, as
// BackButtonAction does.
void HelpController::ShowSelectionGrid() {
    title = ScreenText::Upper("help_header");
    UpdateHeaderText(title);
    SetVisible(HelpSelectionGrid, true);
    SetVisible(BackButton, false);
}

void HelpController::HideSelectionGrid() {
    SetVisible(HelpSelectionGrid, false);
    SetVisible(BackButton, true);
}

void HelpController::ShowGamePlayHelp() {
    title = ScreenText::Upper("help_gameplay_header");
    UpdateHeaderText(title);
    // Hides the grid but not the other topic, so this counts on being opened from the grid.
    HideSelectionGrid();
    SetVisible(GamePlayHelp, true);
    PlayButtonClick();
    Report("help_gameplay_open");
}

void HelpController::HideGamePlayHelp() {
    HideSelectionGrid();
    SetVisible(GamePlayHelp, false);
    Report("help_gameplay_close");
}

void HelpController::ShowPowerUpHelp() {
    title = ScreenText::Upper("help_powerup_header");
    UpdateHeaderText(title);
    HideSelectionGrid();
    SetVisible(PowerUpHelp, true);
    PlayButtonClick();
    Report("help_powerup_open");
}

void HelpController::HidePowerUpHelp() {
    HideSelectionGrid();
    SetVisible(PowerUpHelp, false);
    Report("help_powerup_close");
}

void HelpController::HideAll() {
    HideGamePlayHelp();
    HidePowerUpHelp();
    PlayButtonClick();
}

void HelpController::BackButtonAction() {
    // HideAll has to run first: its two hides each turn the grid off and the back button on, which
    // ShowSelectionGrid then reverses. It also plays the click for this button.
    HideAll();
    ShowSelectionGrid();
}

void HelpController::UpdateHeaderText(const std::string& newTitle) {
    if (HeaderText)
        HeaderText->SetText(newTitle);
}

void HelpController::PlayButtonClick() {
    if (SFXController* sfx = SFXController::Instance)
        sfx->PlayButtonClick();
}

void HelpController::Report(std::string_view name) const {
    if (AnalyticsController* analytics = AnalyticsController::Instance)
        analytics->CustomEvent(name);
}

} // namespace quill
