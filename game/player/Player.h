// Player and power-ups: the single profile of the local player. Lives for now; completed levels,
// the inventory, the daily prize clock and the player file build on it.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/SingleInstance.h"

#include <cstdint>

namespace quill {

class Player : public SingleInstance<Player> {
public:
    /// Raised after lives were added: how many, and whether they came at game over / from an offer.
    static inline Event<int32_t, bool, bool> onPlayerAddLives{"onPlayerAddLives"};
    /// Raised after lives were removed, with how many; Lives already holds the reduced value.
    static inline Event<int32_t> onPlayerRemoveLives{"onPlayerRemoveLives"};

    int32_t numStartingLives = 3;
    /// Lives left; not clamped.
    int32_t Lives = 3;

    void AddLives(int32_t numLives, bool gameOver, bool upsell);
    void RemoveLives(int32_t numLives);

protected:
    void Awake() override;
};

} // namespace quill
