// The offers' pictures, drawn once in code as white coverage masks (an image's colour tints
// them), as the badges' heart is: one picture per power-up type (an hourglass for SlowAI, a
// snowflake for FreezeAI, a three-cornered outline for SimplifyShape), the earn-rate offer's
// lightning bolt and the level-cleared check mark.
#pragma once

#include "engine/ui/Sprite.h"
#include "game/player/PowerUp.h"

namespace quill::OfferIcons {

/// The picture of `type`; the SimplifyShape outline for None.
SpriteTexturePtr PowerUpSprite(PowerUp::PowerUpTypeEnum type);
SpriteTexturePtr BoltSprite();
SpriteTexturePtr CheckSprite();

} // namespace quill::OfferIcons
