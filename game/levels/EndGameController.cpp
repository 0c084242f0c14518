/*
 * Plays the end of the game in two steps. GameWon pauses and hides the gameplay overlay, then its
 * sequence starts the sun's ending and the fireworks, waits Delay seconds, opens the ending panel
 * and raises onGameWon.
 */
#include "game/levels/EndGameController.h"

#include "engine/core/ActionRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/frame/GameManager.h"
#include "game/world/SunController.h"

namespace quill {

void EndGameController::Awake() {
    // A developer aid: plays the game-won sequence (fireworks, then the ending panel) at once.
    ActionRegistry::Bind(this, "EndGameController.TestGameWon", [this](auto) { GameWon(); });
}

void EndGameController::Start() { Reset(); }

void EndGameController::GameWon() {
    Log::Info("The last level is cleared; the game is won");
    if (GameManager::Instance)
        GameManager::Instance->Pause();
    if (CloseGameplayPanelAction)
        CloseGameplayPanelAction();
    StartSequence(ExecuteGameWon());
}

Sequence EndGameController::ExecuteGameWon() {
    if (SunController* sun = SunController::Instance)
        sun->ExecuteEndGame();
    if (Fireworks)
        Fireworks->SetActive(true);
    co_await Wait(Delay);
    if (OpenGameEndingPanelAction)
        OpenGameEndingPanelAction();
    // Comes after the panel action, so handlers run once the panel has been asked to open.
    onGameWon.Raise();
}

void EndGameController::Reset() {
    if (Fireworks)
        Fireworks->SetActive(false);
}

} // namespace quill
