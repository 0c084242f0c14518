// The badge templates with their scene values: the life badges ("+3" when lives are won, "-1"
// when one is lost: a heart and the amount) and the use-power-up badge ("-1" beside the used
// power-up's icon). Each badge is an ActionBadge that fades out and is removed on its own; the
// templates leave its target at (0, 0, 0), so it stays where it was spawned unless the spawner
// gives it a target before its first frame.
#pragma once

#include "engine/core/ObjectTemplate.h"
#include "engine/math/Math.h"
#include "engine/ui/Sprite.h"

namespace quill {
class GameObject;
class Scene;
} // namespace quill

namespace quill::BadgeTemplates {

/// A heart with "+3" (the spawner writes the number of lives won into its ActionBadge's text).
/// The heart picture (a white mask; an image's colour tints it), made once and shared.
SpriteTexturePtr HeartSprite();

ObjectTemplate VideoRewardLifeBadgeTemplate();
/// A heart with "-1".
ObjectTemplate LoseLifeBadgeTemplate();
/// "-1" beside an icon (a plain disc until the spawner sets the used power-up's sprite).
ObjectTemplate UsePowerUpBadgeTemplate();

/// Builds `badgeTemplate` under `parent` (an interface object) with its centre `position`
/// canvas units from the parent's centre; returns the badge's root, or null when the template
/// is empty.
GameObject* SpawnBadge(Scene& scene, const ObjectTemplate& badgeTemplate, GameObject* parent, const Vector2& position);

} // namespace quill::BadgeTemplates
