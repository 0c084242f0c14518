// The biome table in force: the remote documents "Level_Biomes" and "Level_Biomes_River" when they
// parse together, else the shipped pair (one line names a rejected remote document). The terrain
// owns the table in play; scenes without it (bare level tests) read it here too.
#pragma once

#include "engine/core/Result.h"
#include "game/config/LevelBiomeConfigs.h"

namespace quill {

Result<LevelBiomeConfigs> LoadLevelBiomeTable();

} // namespace quill
