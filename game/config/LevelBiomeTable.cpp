/*
 * Loads the shipped biome and river texts, asks the remote settings for replacements with the
 * shipped text as the default, and hands both documents to the shared pair loader with the biome
 * parser.
 */
#include "game/config/LevelBiomeTable.h"

#include "engine/resources/Resources.h"
#include "engine/services/RemoteSettings.h"
#include "game/config/ShippedTables.h"
#include "game/config/TableSource.h"

#include <string>

namespace quill {

Result<LevelBiomeConfigs> LoadLevelBiomeTable() {
    // A resource that cannot be loaded becomes empty text here and is not reported at this step.
    const std::string shipped = Resources::LoadText(ShippedTables::LevelBiomesResource).value_or("");
    const std::string shippedRiver = Resources::LoadText(ShippedTables::LevelBiomesRiverResource).value_or("");
    const std::string remote = RemoteSettings::Current().GetJson("Level_Biomes", shipped);
    const std::string remoteRiver = RemoteSettings::Current().GetJson("Level_Biomes_River", shippedRiver);
    return LoadTablePair(
        TableDocument{"Level_Biomes", ShippedTables::LevelBiomesResource, shipped, remote},
        TableDocument{"Level_Biomes_River", ShippedTables::LevelBiomesRiverResource, shippedRiver, remoteRiver},
        &LevelBiomeConfigs::Parse);
}

} // namespace quill
