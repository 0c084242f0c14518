// The power-up icons, painted in code as small glowing line drawings (one look for the slots, the
// panels' entries, the daily prize and the use badge): SlowAI an hourglass, FreezeAI a snowflake,
// SimplifyShape a triangle with a spark; and the slots' swap sign and down arrow. Each is made once and shared;
// the colour is in the pixels, so an image shows it with a white colour.
#pragma once

#include "engine/ui/Sprite.h"
#include "game/player/PowerUp.h"

#include <string_view>

namespace quill::PowerUpIcons {

/// The icon of `type`; null for a type that is none of the three.
SpriteTexturePtr IconTexture(PowerUpTypeEnum type);
/// The icon loaded by its resource path, "Sprites/PowerUps/<type>Icon_2"; an empty sprite (and
/// one log line) for any other path.
Sprite LoadIcon(std::string_view path);
/// Two opposed arrows, white.
SpriteTexturePtr SwapTexture();
/// An arrow pointing down, white.
SpriteTexturePtr DownArrowTexture();
/// The type's colour, for rims and glows around its icon.
Color TypeColor(PowerUpTypeEnum type);

} // namespace quill::PowerUpIcons
