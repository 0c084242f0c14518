// The main menu's social-link pictures, drawn once in code as white coverage masks (an image's
// colour tints them): a lower-case "f", a camera and a songbird.
#pragma once

#include "engine/ui/Sprite.h"

namespace quill::SocialIcons {

SpriteTexturePtr FacebookSprite();
SpriteTexturePtr InstagramSprite();
SpriteTexturePtr TwitterSprite();

} // namespace quill::SocialIcons
