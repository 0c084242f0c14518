#include "game/player/Player.h"

namespace quill {

void Player::Awake() { Lives = numStartingLives; }

void Player::AddLives(int32_t numLives, bool gameOver, bool upsell) {
    Lives += numLives;
    onPlayerAddLives.Raise(numLives, gameOver, upsell);
}

void Player::RemoveLives(int32_t numLives) {
    Lives -= numLives;
    onPlayerRemoveLives.Raise(numLives);
}

} // namespace quill
