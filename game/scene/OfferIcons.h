// The offers' own pictures, drawn once in code as white coverage masks (an image's colour tints
// them), as the badges' heart is: the earn-rate offer's lightning bolt and the level-cleared check
// mark. The power-ups' pictures are their icons (PowerUpIcons), the same everywhere.
#pragma once

#include "engine/ui/Sprite.h"

namespace quill::OfferIcons {

SpriteTexturePtr BoltSprite();
SpriteTexturePtr CheckSprite();

} // namespace quill::OfferIcons
