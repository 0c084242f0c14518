#include "game/levels/EndGameController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/frame/GameManager.h"
#include "game/world/SunController.h"

namespace quill {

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
    onGameWon.Raise();
}

void EndGameController::Reset() {
    if (Fireworks)
        Fireworks->SetActive(false);
}

} // namespace quill
