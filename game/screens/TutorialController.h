// TutorialController: one-time explanation panels for new players: the first shape and its start
// point, sliding off the outline, the chaser's win, a lost life, the first earned power-up and
// how power-ups are used, the first boss, filled and closed shapes. Most of them pause the game
// while they show. A player is new until the level numbered showTutorialsLimit is completed;
// while new, the first win of the chaser costs no life until its panel is dismissed. What has
// been seen is kept for this launch only, except that a player who completed level 1 has seen
// the first shape, the first power-up and the first boss.
#pragma once

#include "engine/core/Object.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/SingleInstance.h"
#include "game/frame/GameEvents.h"

#include <cstdint>
#include <string_view>

namespace quill {

class GameObject;
class Level;
class LevelShape;
class PowerUp;
class ProceduralShapeCreator;
class Text;

class TutorialController : public SingleInstance<TutorialController> {
public:
    /// Limits take level numbers; a remote value outside 0..MaxLimit is refused.
    static constexpr int32_t MaxLimit = 10000;

    // Set in the scene.
    /// Parent of the start-point arrow: an interface rect over the whole screen.
    GameObject* ContainerObject = nullptr;
    /// Builds the start-point arrow (a TutorialArrow).
    ObjectTemplate ArrowTemplate;
    GameObject* PowerUpTutorialArrow = nullptr;
    GameObject* PowerUpTutorialPanel = nullptr;
    GameObject* LivesTutorialPanel = nullptr;
    Text* LivesText = nullptr;
    GameObject* FirstShapePanel = nullptr;
    GameObject* ShapeExitTutorialPanel = nullptr;
    GameObject* AIWonTutorialPanel = nullptr;
    GameObject* EarnedFirstPowerUpPanel = nullptr;
    GameObject* FirstBossEncounterPanel = nullptr;
    GameObject* BossTutorialPanel = nullptr;
    GameObject* FilledShapePanel = nullptr;
    GameObject* ClosedShapePanel = nullptr;

    /// The start-point arrow now shown, or null.
    GameObject* arrowObject = nullptr;
    /// Hiding the power-up panel also resumes play.
    bool UnPauseGame = false;
    int32_t showTutorialsLimit = 5;
    int32_t showFilledShapeLimit = 21;
    int32_t showClosedShapeLimit = 31;
    bool HasSeenPowerUps = false;
    bool hasSeenLives = false;
    bool hasSeenFirstShapeTutorial = false;
    bool hasSeenShapeExitTutorial = false;
    /// Set only when the chaser-won panel is dismissed.
    bool hasSeenAIWonTutorial = false;
    bool hasEarnedPowerUp = false;
    bool hasEncounteredBoss = false;
    bool hasSeenFilledShape = false;
    bool hasSeenClosedShape = false;
    /// The shape whose failure a panel is explaining; empty once gone.
    Ref<LevelShape> currentLevelShape;

    /// The player has not completed level showTutorialsLimit.
    bool CanShowTutorials() const;
    /// A chaser win now costs no life: tutorials show and the chaser-won panel was not dismissed.
    bool CanAllowLifeForgiveness() const;

    void ShowPowerUpTutorialPanel();
    void HidePowerUpTutorialPanel();
    void ShowPowerUpTutorialArrow();
    void HidePowerUpTutorialArrow();
    /// Destroys the start-point arrow.
    void Reset();
    void ShowStartPointTutorial();
    void OpenFirstShapePanel();
    void ShowLivesTutorialPanel();

    // Panel buttons.
    void FirstShapePanelExitButtonAction();
    void ShapeExitTutorialExitButtonAction();
    void AIWonTutorialExitButtonAction();
    void HideLivesTutorialPanel();
    void OpenBuyLivesAction();
    void EarnedFirstTutorialExitButtonAction();
    void EarnedFirstPowerUpConfirmButtonAction();
    void FirstBossEncounterExitButtonAction();
    void FirstBossEncounterConfirmButtonAction();
    void BossTutorialPanelExitButtonAction();
    void FilledShapePanelExitButtonAction();
    void ClosedShapePanelExitButtonAction();

    /// The start-point arrow sits this far above its waypoint, world units.
    static constexpr float ArrowRaise = 0.15f;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

private:
    void BindActions();
    void Bind(const char* operation, void (TutorialController::*action)());
    void MarkSeenFromProfile();
    void OnGameStateReady();
    void ReadLimit(std::string_view key, int32_t& limit);
    void OnLevelShapeLoaded(LevelShape* levelShape);
    void OnLevelShapeUnloaded(LevelShape* levelShape);
    void OnLevelUnloaded(Level* level);
    void OnGameOver(Level* level);
    void OnLevelShapeFailed(LevelShape* levelShape, LevelFailureReason failureReason);
    void OnLevelSuccess(Level* level);
    void OnPowerUpEarned(PowerUp* powerUp);
    void OnPlayerRemoveLives(int32_t numLives);
    void OnDrawShapeComplete(ProceduralShapeCreator* shapeCreator);
    /// Shows `panel` and pauses the game.
    void OpenPausing(GameObject* panel);
    /// Opens explanation `index` (0 the first shape … 9 the closed shape), pausing as its trigger does.
    void TestShowPanel(int32_t index);
    /// Hides `panel` and resumes play, with a click.
    void ClosePlaying(GameObject* panel);
    void RestartFailedShape();
    /// Moves the first shape's window to the half of the screen away from the start point.
    void KeepStartPointInView();

    // Seams to the parts of the game that come later.
    /// The effects controller's button click.
    static void PlayButtonClick();
    /// The effects controller's shape-exit sound.
    static void PlayShapeExitSound();
};

} // namespace quill
