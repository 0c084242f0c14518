// EndGameController: the game-won sequence that plays when the last level of the table is
// completed. It pauses the game, switches the fireworks on and, after its delay, announces the
// win; the game-ending panel's button resets it.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/SingleInstance.h"

#include <functional>

namespace quill {

class GameObject;

class EndGameController : public SingleInstance<EndGameController> {
public:
    static inline Event<> onGameWon{"onGameWon"};

    // Set in the scene.
    /// The fireworks effect; switched on by the win, off by Reset. May be absent.
    GameObject* Fireworks = nullptr;
    /// Seconds from the start of the game-won sequence to the ending panel and onGameWon.
    float Delay = 0.0f;
    /// Hide the gameplay overlay and open the game-ending panel (the screens sit above the
    /// levels, so the scene links them). Either may be empty.
    std::function<void()> CloseGameplayPanelAction;
    std::function<void()> OpenGameEndingPanelAction;

    /// Called by the level controller when the last level is cleared.
    void GameWon();
    /// Switches the fireworks off; called before the first frame and by the ending panel.
    void Reset();

protected:
    void Awake() override;
    void Start() override;

private:
    Sequence ExecuteGameWon();
};

} // namespace quill
