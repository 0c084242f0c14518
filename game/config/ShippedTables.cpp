/*
 * Loads the shipped JSON texts and runs each through its table's own parser, discarding the built
 * table and keeping only the fault text. The checks run in a fixed order, levels, chaser, then the
 * two biome documents as a pair, and stop at the first fault, so a later table is looked at only
 * once the earlier ones build.
 */
#include "game/config/ShippedTables.h"

#include "engine/resources/Resources.h"
#include "game/config/ChaserAIConfigs.h"
#include "game/config/LevelBiomeConfigs.h"
#include "game/config/LevelConfigs.h"

#include <optional>

namespace quill::ShippedTables {

namespace {

std::string Missing(const char* resource) { return std::string(resource) + ": the resource is missing"; }

// Faults of a one-document table come without a table name ("row 3 ..."); this adds the resource.
template <class Table>
std::string Fault(const char* resource, const Result<Table>& table) {
    return table ? std::string() : std::string(resource) + ": " + table.Error();
}

} // namespace

std::string FirstFault() {
    std::optional<std::string> levels = Resources::LoadText(LevelsResource);
    if (!levels)
        return Missing(LevelsResource);
    // The parser gets an empty table name because Fault already puts the resource in front;
    // passing it here too would print it twice.
    if (std::string fault = Fault(LevelsResource, LevelConfigs::Parse(*levels, "")); !fault.empty())
        return fault;

    std::optional<std::string> chaser = Resources::LoadText(ChaserAIResource);
    if (!chaser)
        return Missing(ChaserAIResource);
    if (std::string fault = Fault(ChaserAIResource, ChaserAIConfigs::Parse(*chaser, "")); !fault.empty())
        return fault;

    std::optional<std::string> biomes = Resources::LoadText(LevelBiomesResource);
    if (!biomes)
        return Missing(LevelBiomesResource);
    std::optional<std::string> river = Resources::LoadText(LevelBiomesRiverResource);
    if (!river)
        return Missing(LevelBiomesRiverResource);
    // Two documents: faults name the one at fault, so no prefix is added.
    auto table = LevelBiomeConfigs::Parse(*biomes, *river, LevelBiomesResource, LevelBiomesRiverResource);
    return table ? std::string() : table.Error();
}

} // namespace quill::ShippedTables
