/*
 * Turns game events into explanation panels that pause play, and turns their buttons into hiding
 * the panel and resuming. Event handlers check the player's progress and a flag per explanation,
 * then open the panel through OpenPausing; the button actions mostly end in ClosePlaying. Some
 * flags are set when the panel opens and others only when it is dismissed, which decides whether
 * an explanation can come back. A failed shape is remembered in currentLevelShape, so that
 * dismissing its panel can restart that shape.
 */
#include "game/screens/TutorialController.h"

#include "engine/core/ActionRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/services/RemoteSettings.h"
#include "engine/ui/PanelAnimator.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/audio/SFXController.h"
#include "game/frame/GameManager.h"
#include "game/frame/LifeForgiveness.h"
#include "game/levels/Level.h"
#include "game/levels/LevelController.h"
#include "game/levels/LevelQuadrant.h"
#include "game/levels/LevelReferee.h"
#include "game/levels/LevelShape.h"
#include "game/player/Player.h"
#include "game/player/PowerUp.h"
#include "game/screens/TutorialArrow.h"
#include "game/screens/UIController.h"
#include "game/shapes/ProceduralShapeCreator.h"
#include "game/tracing/Waypoint.h"

#include <cmath>
#include <string>

namespace quill {

namespace {

void SetState(bool playing) {
    if (GameManager* manager = GameManager::Instance)
        playing ? manager->Play() : manager->Pause();
}

// Without a Player this answers false, so the player then counts as new.
bool HasCompletedLevel(int32_t levelID) { return Player::Instance && Player::Instance->HasCompletedLevel(levelID); }

// Gives 0 while no level is loaded, which fails the test for level 1.
int32_t CurrentLevelID() {
    const LevelController* levels = LevelController::Instance;
    return levels && levels->CurrentLevel ? levels->CurrentLevel->ID : 0;
}

} // namespace

// ---- Life cycle ---------------------------------------------------------------------------

void TutorialController::Awake() { BindActions(); }

void TutorialController::OnEnable() {
    Listen(GameManager::onGameStateReady, &TutorialController::OnGameStateReady);
    Listen(Player::onSavedDataLoaded, &TutorialController::MarkSeenFromProfile);
    Listen(LevelQuadrant::onLevelShapeLoaded, &TutorialController::OnLevelShapeLoaded);
    Listen(LevelQuadrant::onLevelShapeUnloaded, &TutorialController::OnLevelShapeUnloaded);
    Listen(LevelController::onLevelUnloaded, &TutorialController::OnLevelUnloaded);
    Listen(LevelController::onGameOver, &TutorialController::OnGameOver);
    Listen(ShapeReferee::onLevelShapeFailed, &TutorialController::OnLevelShapeFailed);
    Listen(LevelReferee::onLevelSuccess, &TutorialController::OnLevelSuccess);
    Listen(PowerUp::onPowerUpEarned, &TutorialController::OnPowerUpEarned);
    Listen(Player::onPlayerRemoveLives, &TutorialController::OnPlayerRemoveLives);
    Listen(ProceduralShapeCreator::onDrawShapeComplete, &TutorialController::OnDrawShapeComplete);
    // The hook captures this controller, so OnDisable has to clear it; otherwise it could be
    // called after the controller is gone.
    LifeForgiveness::CanAllowLifeForgiveness = [this] { return CanAllowLifeForgiveness(); };
    HidePowerUpTutorialArrow();
}

void TutorialController::OnDisable() { LifeForgiveness::CanAllowLifeForgiveness = nullptr; }

void TutorialController::Start() {
    // The profile may have been read before this controller listened for it.
    MarkSeenFromProfile();
}

// Runs from Start and again when saved data is loaded. It only raises flags and never lowers one,
// so repeating it does not bring back an explanation already seen in this launch.
void TutorialController::MarkSeenFromProfile() {
    if (HasCompletedLevel(1))
        hasEncounteredBoss = hasEarnedPowerUp = hasSeenFirstShapeTutorial = true;
    if (HasCompletedLevel(showFilledShapeLimit))
        hasSeenFilledShape = true;
    if (HasCompletedLevel(showClosedShapeLimit))
        hasSeenClosedShape = true;
}

void TutorialController::OnGameStateReady() {
    ReadLimit("Level_ShowTutorialsLimit", showTutorialsLimit);
    ReadLimit("Level_ShowFilledShapeTutorialLimit", showFilledShapeLimit);
    ReadLimit("Level_ShowClosedShapeTutorialLimit", showClosedShapeLimit);
}

void TutorialController::ReadLimit(std::string_view key, int32_t& limit) {
    // The present limit is passed as the fallback, so a setting that is not there leaves it
    // unchanged. A value of 25 would replace the 21 of filled shapes, while -1 or 10001 is logged
    // and refused.
    const int value = RemoteSettings::Current().GetInt(key, limit);
    if (value < 0 || value > MaxLimit) {
        Log::Warning("Remote setting " + std::string(key) + " = " + std::to_string(value) +
                     " is not a level number; keeping " + std::to_string(limit));
        return;
    }
    limit = value;
}

void TutorialController::Update() {
    // HidePowerUpTutorialPanel sets HasSeenPowerUps without touching the arrow, and the flag is
    // public besides. Checking it every frame takes the arrow down however the flag was set.
    if (HasSeenPowerUps && PowerUpTutorialArrow && PowerUpTutorialArrow->ActiveSelf())
        PowerUpTutorialArrow->SetActive(false);
}

void TutorialController::BindActions() {
    // The names are looked up as text, with "TutorialController." put in front by Bind. Renaming a
    // method does not change its registered name, and changing the text here breaks whatever
    // refers to it.
    Bind("FirstShapePanelExitButtonAction", &TutorialController::FirstShapePanelExitButtonAction);
    Bind("ShapeExitTutorialExitButtonAction", &TutorialController::ShapeExitTutorialExitButtonAction);
    Bind("AIWonTutorialExitButtonAction", &TutorialController::AIWonTutorialExitButtonAction);
    Bind("HideLivesTutorialPanel", &TutorialController::HideLivesTutorialPanel);
    Bind("OpenBuyLivesAction", &TutorialController::OpenBuyLivesAction);
    Bind("EarnedFirstTutorialExitButtonAction", &TutorialController::EarnedFirstTutorialExitButtonAction);
    Bind("EarnedFirstPowerUpConfirmButtonAction", &TutorialController::EarnedFirstPowerUpConfirmButtonAction);
    Bind("HidePowerUpTutorialPanel", &TutorialController::HidePowerUpTutorialPanel);
    Bind("FirstBossEncounterExitButtonAction", &TutorialController::FirstBossEncounterExitButtonAction);
    Bind("FirstBossEncounterConfirmButtonAction", &TutorialController::FirstBossEncounterConfirmButtonAction);
    Bind("BossTutorialPanelExitButtonAction", &TutorialController::BossTutorialPanelExitButtonAction);
    Bind("FilledShapePanelExitButtonAction", &TutorialController::FilledShapePanelExitButtonAction);
    Bind("ClosedShapePanelExitButtonAction", &TutorialController::ClosedShapePanelExitButtonAction);
    // Not on buttons: run by the power-up slots, which sit below the screens, and by scripts.
    Bind("HidePowerUpTutorialArrow", &TutorialController::HidePowerUpTutorialArrow);
    Bind("ShowPowerUpTutorialPanel", &TutorialController::ShowPowerUpTutorialPanel);
    // A developer aid for scripts and screenshots: opens explanation N as its trigger would.
    ActionRegistry::Bind(this, "TutorialController.TestShowPanel",
                         [this](std::optional<int32_t> index) { TestShowPanel(index.value_or(0)); });
}

void TutorialController::TestShowPanel(int32_t index) {
    // The position in this array is the number scripts pass, so new panels belong at the end: 3
    // opens the lives panel and 9 the closed shape.
    GameObject* const panels[] = {
        FirstShapePanel,      ShapeExitTutorialPanel,  AIWonTutorialPanel, LivesTutorialPanel, EarnedFirstPowerUpPanel,
        PowerUpTutorialPanel, FirstBossEncounterPanel, BossTutorialPanel,  FilledShapePanel,   ClosedShapePanel};
    if (index < 0 || index >= static_cast<int32_t>(std::size(panels))) {
        Log::Warning("TutorialController.TestShowPanel: no panel " + std::to_string(index));
        return;
    }
    // ShowLivesTutorialPanel normally fills in this number, and it is bypassed here. The seen
    // flags are neither asked nor set, so a panel can be opened repeatedly.
    if (panels[index] == LivesTutorialPanel && LivesText && Player::Instance)
        LivesText->SetText(std::to_string(Player::Instance->Lives));
    OpenPausing(panels[index]);
}

void TutorialController::Bind(const char* operation, void (TutorialController::*action)()) {
    // The registry hands each action an optional number, which these operations ignore.
    ActionRegistry::Bind(this, std::string("TutorialController.") + operation,
                         [this, action](std::optional<int32_t>) { (this->*action)(); });
}

// ---- Queries ------------------------------------------------------------------------------

bool TutorialController::CanShowTutorials() const { return !HasCompletedLevel(showTutorialsLimit); }

// Asked through the LifeForgiveness hook. Either condition ending is enough to stop forgiveness:
// completing the level at showTutorialsLimit, or dismissing the chaser's panel.
bool TutorialController::CanAllowLifeForgiveness() const { return CanShowTutorials() && !hasSeenAIWonTutorial; }

// ---- Panels -------------------------------------------------------------------------------

void TutorialController::OpenPausing(GameObject* panel) {
    if (panel)
        PanelAnimator::Show(panel);
    SetState(false);
}

// Always leaves the game playing, so an action that goes on to another pausing panel must open
// that one after this call.
void TutorialController::ClosePlaying(GameObject* panel) {
    if (panel)
        PanelAnimator::Hide(panel);
    PlayButtonClick();
    SetState(true);
}

void TutorialController::FirstShapePanelExitButtonAction() { ClosePlaying(FirstShapePanel); }

void TutorialController::ShapeExitTutorialExitButtonAction() {
    // The shape is reloaded while the game is still paused, and play resumes only afterwards.
    RestartFailedShape();
    ClosePlaying(ShapeExitTutorialPanel);
}

void TutorialController::AIWonTutorialExitButtonAction() {
    RestartFailedShape();
    // Set after the restart, so CanAllowLifeForgiveness can still answer true while the shape
    // reloads.
    hasSeenAIWonTutorial = true;
    ClosePlaying(AIWonTutorialPanel);
}

void TutorialController::RestartFailedShape() {
    // The shape is taken out and the reference emptied before reloading, so one failure is
    // restarted once and nothing stale is left for the next. If the shape is gone or has no
    // quadrant, the whole level is reloaded instead.
    LevelShape* shape = currentLevelShape.Get();
    currentLevelShape = nullptr;
    if (shape && shape->CurrentLevelQuadrant) {
        shape->CurrentLevelQuadrant->ReloadCurrentLevelShape(true);
        return;
    }
    if (LevelController* levels = LevelController::Instance)
        levels->ReloadCurrentLevel();
}

void TutorialController::HideLivesTutorialPanel() {
    // Marked on dismissal and not on opening, so only a closed panel counts as seen.
    hasSeenLives = true;
    ClosePlaying(LivesTutorialPanel);
}

void TutorialController::OpenBuyLivesAction() {
    // Dismissing comes first: it resumes play and marks the lives as seen even when there is no
    // UIController to open the purchase panel.
    HideLivesTutorialPanel();
    if (UIController* ui = UIController::Instance)
        ui->OpenBuyLivesPanel();
}

void TutorialController::EarnedFirstTutorialExitButtonAction() { ClosePlaying(EarnedFirstPowerUpPanel); }

void TutorialController::EarnedFirstPowerUpConfirmButtonAction() {
    // ClosePlaying resumes play, so the game is paused again below once the next panel has been
    // asked for. UnPauseGame passes the duty of resuming to HidePowerUpTutorialPanel.
    ClosePlaying(EarnedFirstPowerUpPanel);
    ShowPowerUpTutorialPanel();
    UnPauseGame = true;
    SetState(false);
}

void TutorialController::ShowPowerUpTutorialPanel() {
    // HasSeenPowerUps turns true when the panel is hidden, so until then each request may open it
    // again.
    if (CanShowTutorials() && !HasSeenPowerUps)
        OpenPausing(PowerUpTutorialPanel);
}

void TutorialController::HidePowerUpTutorialPanel() {
    if (PowerUpTutorialPanel && PowerUpTutorialPanel->ActiveSelf())
        PanelAnimator::Hide(PowerUpTutorialPanel);
    HasSeenPowerUps = true;
    PlayButtonClick();
    // Play resumes only if UnPauseGame was set beforehand; otherwise the game's state is left as
    // it is.
    if (UnPauseGame)
        SetState(true);
}

void TutorialController::ShowPowerUpTutorialArrow() {
    // Uses the same conditions as the panel, so the arrow stops appearing once the power-up panel
    // has been dismissed. It pauses nothing.
    if (CanShowTutorials() && !HasSeenPowerUps && PowerUpTutorialArrow)
        PowerUpTutorialArrow->SetActive(true);
}

void TutorialController::HidePowerUpTutorialArrow() {
    if (PowerUpTutorialArrow && PowerUpTutorialArrow->ActiveSelf())
        PowerUpTutorialArrow->SetActive(false);
}

void TutorialController::FirstBossEncounterExitButtonAction() { ClosePlaying(FirstBossEncounterPanel); }

void TutorialController::FirstBossEncounterConfirmButtonAction() {
    // The order matters: the first call resumes play and the second pauses it. Swapped, the game
    // would run behind the boss explanation.
    ClosePlaying(FirstBossEncounterPanel);
    OpenPausing(BossTutorialPanel);
}

void TutorialController::BossTutorialPanelExitButtonAction() { ClosePlaying(BossTutorialPanel); }

void TutorialController::FilledShapePanelExitButtonAction() { ClosePlaying(FilledShapePanel); }

void TutorialController::ClosedShapePanelExitButtonAction() { ClosePlaying(ClosedShapePanel); }

void TutorialController::ShowLivesTutorialPanel() {
    if (!CanShowTutorials() || hasSeenLives || !Player::Instance)
        return;
    // The last life leads to the game over, which a paused game would hold back for good.
    if (Player::Instance->Lives <= 0)
        return;
    // The count is written before the panel is shown, so it does not appear with an old number.
    if (LivesText)
        LivesText->SetText(std::to_string(Player::Instance->Lives));
    OpenPausing(LivesTutorialPanel);
}

void TutorialController::OpenFirstShapePanel() {
    if (!CanShowTutorials() || hasSeenFirstShapeTutorial)
        return;
    // Needs the arrow that ShowStartPointTutorial creates, and moves the window before it is
    // shown.
    KeepStartPointInView();
    OpenPausing(FirstShapePanel);
    hasSeenFirstShapeTutorial = true;
}

void TutorialController::KeepStartPointInView() {
    const auto* arrow = arrowObject ? arrowObject->GetComponent<TutorialArrow>() : nullptr;
    GameObject* window = FirstShapePanel ? FirstShapePanel->FindChild("Window") : nullptr;
    auto* rect = window ? window->GetComponent<RectTransform>() : nullptr;
    if (!arrow || !rect)
        return;
    const Vector2 position = rect->AnchoredPosition();
    // Taking the absolute value makes the result independent of where the window was, so repeating
    // it is harmless. With y at -300, a start point in the lower half gives 300, and one in the
    // upper half gives -300.
    const float away = arrow->PointsInLowerHalf() ? std::abs(position.y) : -std::abs(position.y);
    rect->SetAnchoredPosition({position.x, away});
}

// ---- The start-point arrow ----------------------------------------------------------------

void TutorialController::ShowStartPointTutorial() {
    if (!CanShowTutorials() || !LevelController::Instance || !LevelController::Instance->CurrentLevel)
        return;
    Waypoint* start = LevelController::Instance->CurrentLevel->GetStartWaypoint();
    if (!start || !ContainerObject)
        return;
    // Removes an earlier arrow first, so that at most one exists and arrowObject does not lose
    // track of it.
    Reset();
    arrowObject = GetScene().Instantiate(ArrowTemplate, ContainerObject);
    if (!arrowObject)
        return;
    arrowObject->SetAsFirstSibling();
    // PointAt places the arrow at once, without waiting for LateUpdate, so PointsInLowerHalf can
    // be read in the same frame. A waypoint at height 0 puts the tip at 0.15.
    if (auto* arrow = arrowObject->GetComponent<TutorialArrow>())
        arrow->PointAt(start->GetTransform().Position() + Vector3(0.0f, ArrowRaise, 0.0f));
}

void TutorialController::Reset() {
    if (arrowObject)
        GetScene().Destroy(arrowObject);
    // Emptied along with the destruction, so the several events that end in Reset can follow one
    // another without destroying the arrow twice.
    arrowObject = nullptr;
}

// ---- Event handlers -----------------------------------------------------------------------

void TutorialController::OnLevelShapeLoaded(LevelShape* levelShape) {
    if (!levelShape)
        return;
    // The arrow comes before the panel because the panel's window is placed by the half of the
    // screen the arrow points at. Returning here keeps the level's first shape from also opening
    // the boss panel.
    if (CurrentLevelID() == 1 && levelShape->ID == 0) {
        ShowStartPointTutorial();
        OpenFirstShapePanel();
        return;
    }
    if (levelShape->LevelShapeClass == LevelShapeClassEnum::Boss && CanShowTutorials() && !hasEncounteredBoss) {
        OpenPausing(FirstBossEncounterPanel);
        // Set on opening, so a later boss in the same launch does not interrupt play, even if this
        // panel is still up.
        hasEncounteredBoss = true;
    }
}

void TutorialController::OnLevelShapeUnloaded(LevelShape* levelShape) {
    // Only the remembered shape clears the reference; another shape unloading must not stop a
    // failed one from being restarted. The arrow goes in either case.
    if (currentLevelShape == levelShape)
        currentLevelShape = nullptr;
    Reset();
}

void TutorialController::OnLevelUnloaded(Level*) {
    // OnLevelSuccess may have put this arrow up, and it should not last into the next level.
    HidePowerUpTutorialArrow();
    Reset();
}

void TutorialController::OnGameOver(Level*) { Reset(); }

void TutorialController::OnLevelShapeFailed(LevelShape* levelShape, LevelFailureReason failureReason) {
    currentLevelShape = nullptr;
    if (failureReason == LevelFailureReason::AIWon) {
        // Remembered even when no panel follows. hasSeenAIWonTutorial is left alone here, because
        // setting it now would end life forgiveness before the panel is dismissed.
        currentLevelShape = levelShape;
        if (CanShowTutorials() && !hasSeenAIWonTutorial) {
            SetState(false);
            PlayShapeExitSound();
            if (AIWonTutorialPanel)
                PanelAnimator::Show(AIWonTutorialPanel);
        }
        return;
    }
    // Every failure other than the chaser's win is explained as leaving the outline. This flag is
    // set on opening, so later failures of that kind open no panel in this launch.
    currentLevelShape = levelShape;
    if (CanShowTutorials() && !hasSeenShapeExitTutorial) {
        OpenPausing(ShapeExitTutorialPanel);
        hasSeenShapeExitTutorial = true;
    }
}

void TutorialController::OnLevelSuccess(Level*) { ShowPowerUpTutorialArrow(); }

void TutorialController::OnPowerUpEarned(PowerUp*) {
    // Completing level 1 also sets hasEarnedPowerUp, so a returning player is not shown this
    // panel.
    if (!CanShowTutorials() || hasEarnedPowerUp)
        return;
    OpenPausing(EarnedFirstPowerUpPanel);
    hasEarnedPowerUp = true;
}

// The number of lives taken is ignored; the panel shows the total the player has left.
void TutorialController::OnPlayerRemoveLives(int32_t) { ShowLivesTutorialPanel(); }

void TutorialController::OnDrawShapeComplete(ProceduralShapeCreator* shapeCreator) {
    // Level select tiles have a generator too, so a drawing counts only if its generator sits
    // under a LevelShape.
    const LevelShape* shape = shapeCreator ? shapeCreator->GetGameObject().GetComponentInParent<LevelShape>() : nullptr;
    if (!shape)
        return;
    // CanShowTutorials is not asked for these two shape types. With the default limits it turns
    // false once level 5 is completed, while filled and closed shapes count as known only after
    // levels 21 and 31.
    if (shape->LevelShapeType == LevelShapeTypeEnum::Filled) {
        if (!hasSeenFilledShape) {
            OpenPausing(FilledShapePanel);
            hasSeenFilledShape = true;
        }
    } else if (shape->LevelShapeType == LevelShapeTypeEnum::Closed && !hasSeenClosedShape) {
        OpenPausing(ClosedShapePanel);
        hasSeenClosedShape = true;
    }
}

void TutorialController::PlayButtonClick() {
    // Without an SFXController the click is skipped, and the panel actions work the same in
    // silence.
    if (SFXController* sfx = SFXController::Instance)
        sfx->PlayButtonClick();
}

void TutorialController::PlayShapeExitSound() {
    if (SFXController* sfx = SFXController::Instance)
        sfx->PlayShapeExit();
}

} // namespace quill
