// The templates and art of the gameplay interface's meters and level banner: the level meter (a
// glowing rounded bar with its fill and the level number in a round badge), the boss meter (the
// same bar in the boss colours, the level's largest outline in the badge) and the banner (the big
// level number with a glow, a middle bar, the biome's name, and alert chevrons for wormholes).
// Layout in the canvas's reference units (1080 × 1920 portrait).
#pragma once

#include "engine/core/ObjectTemplate.h"

namespace quill {

class GameObject;
class LevelMeterController;
class Scene;

namespace MeterTemplates {

/// One level meter; it fills its parent (the level meter panel).
ObjectTemplate LevelMeterTemplate();
/// One boss meter; it fills its parent (the boss meter panel).
ObjectTemplate BossLevelMeterTemplate();

/// Makes the meters and the banner live in the gameplay overlay's three (empty) parents: adds the
/// LevelMeterController under `controllerParent` (null: a root object; keep it outside panels that
/// are hidden while a level loads, or it misses onLevelLoaded), builds the banner into
/// `levelNumberPanel` and leaves it inactive, and hands it to the level controller when there is
/// one. The banner's parent must be showing when a level starts, or the banner plays unseen.
LevelMeterController* BuildInto(Scene& scene, GameObject* levelMeterPanel, GameObject* bossLevelMeterPanel,
                                GameObject* levelNumberPanel, GameObject* controllerParent = nullptr);

/// A canvas of its own with the three parents, named as in the gameplay overlay, then BuildInto.
/// For tests and pictures while no overlay exists. Returns the canvas object.
GameObject* BuildOverlay(Scene& scene, GameObject* parent = nullptr);

} // namespace MeterTemplates
} // namespace quill
