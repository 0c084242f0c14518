// The events that cross folders downwards. An event is declared by the class that raises it,
// unless one of its handlers sits in a folder below that class's; then it is declared here, on a
// small struct the class derives from, so that the handler can attach without seeing the class.
// Above the class, `LevelController::onLevelLoaded` reads as before; below it, the same event is
// `LevelControllerEvents::onLevelLoaded`. The trace name is the event's own either way.
#pragma once

#include "engine/core/Event.h"
#include "game/frame/LevelHandles.h"

#include <cstdint>

namespace quill {

class PowerUp;

/// Why a shape or a level was lost.
enum class LevelFailureReason : int32_t { ShapeExit = 0, AIWon = 1 };
const char* ToString(LevelFailureReason reason);

/// UIController's (game/screens): how a game begins. Heard by the saved game, the player and the
/// levels.
struct UIControllerEvents {
    /// A new game at `levelID` (1 from the difficulty panel, or a level chosen on level select).
    static inline Event<int32_t> onStartNewGame{"onStartNewGame"};
    /// The main menu's resume button.
    static inline Event<> onResumeSavedGame{"onResumeSavedGame"};
};

/// LevelController's (game/levels): the level life cycle. Heard by the saved game.
struct LevelControllerEvents {
    static inline Event<Level*> onLevelLoaded{"onLevelLoaded"};
    static inline Event<Level*> onLevelUnloaded{"onLevelUnloaded"};
    static inline Event<Level*> onLevelReloaded{"onLevelReloaded"};
    static inline Event<Level*> onGameOver{"onGameOver"};
};

/// Level's (game/levels): boss mode and its rounds. Heard by the terrain and the sun's rim glow.
struct LevelEvents {
    static inline Event<> onBossModeStarted{"onBossModeStarted"};
    static inline Event<> onBossModeEnded{"onBossModeEnded"};
    /// The number of boss rounds already played: 0 for the first.
    static inline Event<int32_t> onBossRoundStarted{"onBossRoundStarted"};
    static inline Event<int32_t> onBossRoundEnded{"onBossRoundEnded"};
};

/// LevelReferee's (game/levels): the verdicts on a level. Heard by the player profile.
struct LevelRefereeEvents {
    static inline Event<Level*> onLevelSuccess{"onLevelSuccess"};
    /// Raised by the quadrant that lost the last life, always with AIWon.
    static inline Event<Level*, LevelFailureReason> onLevelFailed{"onLevelFailed"};
};

/// ShapeReferee's (game/levels): the verdicts on one level shape. Heard by the power-up slots and
/// the player's tracer.
struct ShapeRefereeEvents {
    static inline Event<LevelShape*> onLevelShapeStarted{"onLevelShapeStarted"};
    static inline Event<LevelShape*> onLevelShapeSuccess{"onLevelShapeSuccess"};
    static inline Event<LevelShape*, LevelFailureReason> onLevelShapeFailed{"onLevelShapeFailed"};
};

/// LevelQuadrant's (game/levels): a shape entering and leaving play. Heard by the chaser.
struct LevelQuadrantEvents {
    /// Raised by a shape once it is drawn, has its waypoints and its chaser is configured.
    static inline Event<LevelShape*> onLevelShapeLoaded{"onLevelShapeLoaded"};
    /// Raised before a removed shape's object is destroyed.
    static inline Event<LevelShape*> onLevelShapeUnloaded{"onLevelShapeUnloaded"};
};

/// Edge's (game/tracing): the finger entering and leaving an outline. Heard by the camera shake.
struct EdgeEvents {
    static inline Event<LevelShape*> onShapeEnter{"onShapeEnter"};
    static inline Event<LevelShape*> onShapeExit{"onShapeExit"};
};

/// PowerUp's (game/player): a power-up fired from a slot. Heard by the sound effects.
struct PowerUpEvents {
    static inline Event<PowerUp*> onPowerUpUsed{"onPowerUpUsed"};
};

/// SelectLevelItem's (game/screens): a jump to a level chosen on level select, raised once its
/// load has started. Heard by the sun, the terrain and the analytics.
struct SelectLevelItemEvents {
    static inline Event<int32_t> onTeleportToLevel{"onTeleportToLevel"};
};

} // namespace quill
