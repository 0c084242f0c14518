// HelpController: the help panel, opened from the choose-power-up panel. It starts on a grid of
// topics; a topic (how to play, power-ups) shows its illustrated pages in place of the grid, with
// a back button to the grid. Opening the panel pauses the game; closing it leaves the state to
// the panel underneath. It reopens on whatever topic it was left. Every operation is bound as the
// named action "HelpController.<Operation>".
#pragma once

#include "engine/core/SingleInstance.h"

#include <string>
#include <string_view>

namespace quill {

class GameObject;
class Text;

class HelpController : public SingleInstance<HelpController> {
public:
    // Set in the scene.
    GameObject* HelpPanel = nullptr;
    Text* HeaderText = nullptr;
    GameObject* HelpSelectionGrid = nullptr;
    GameObject* GamePlayHelp = nullptr;
    GameObject* PowerUpHelp = nullptr;
    /// Shown only while a topic is open.
    GameObject* BackButton = nullptr;
    /// The panel's parent object.
    GameObject* ContainerObject = nullptr;

    /// The header's current text.
    std::string title;

    void ShowHelpPanel();
    void HideHelpPanel();
    bool IsHelpPanelOpen() const;
    void ShowSelectionGrid();
    void HideSelectionGrid();
    void ShowGamePlayHelp();
    void HideGamePlayHelp();
    void ShowPowerUpHelp();
    void HidePowerUpHelp();
    void HideAll();
    void BackButtonAction();
    void UpdateHeaderText(const std::string& newTitle);

protected:
    void Awake() override;
    void Start() override;

private:
    void Bind(const char* operation, void (HelpController::*action)());

    // The other controllers this one reaches; each does nothing without them.
    /// The button-click sound (the effects controller's click).
    static void PlayButtonClick();
    /// An analytics report (the analytics controller's).
    void Report(std::string_view name) const;
};

} // namespace quill
