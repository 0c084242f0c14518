// Building the shipped tables from their text, as the game does once when it becomes ready.
#include "engine/resources/Resources.h"
#include "game/config/ChaserAIConfigs.h"
#include "game/config/LevelBiomeConfigs.h"
#include "game/config/LevelConfigs.h"
#include "game/config/ShippedTables.h"

#include <benchmark/benchmark.h>

namespace quill {
namespace {

// Loads the table texts once per benchmark, then parses them afresh in each iteration, so resource
// loading stays out of the timing. A resource that gives no text falls back to a default instead
// of stopping the run.
std::string Text(const char* resource) { return Resources::LoadText(resource).value_or(""); }

void BM_BuildLevelTable(benchmark::State& state) {
    std::string levels = Text(ShippedTables::LevelsResource);
    std::string chaser = Text(ShippedTables::ChaserAIResource);
    for (auto _ : state) {
        auto levelTable = LevelConfigs::Parse(levels);
        auto chaserTable = ChaserAIConfigs::Parse(chaser);
        // Keeps the compiler from dropping a parse whose result is otherwise unused. Both tables
        // are destroyed at the end of each iteration, so that cost is timed too.
        benchmark::DoNotOptimize(levelTable);
        benchmark::DoNotOptimize(chaserTable);
    }
}
BENCHMARK(BM_BuildLevelTable)->Unit(benchmark::kMicrosecond);

void BM_BuildBiomeTable(benchmark::State& state) {
    std::string biomes = Text(ShippedTables::LevelBiomesResource);
    std::string river = Text(ShippedTables::LevelBiomesRiverResource);
    for (auto _ : state) {
        auto table = LevelBiomeConfigs::Parse(biomes, river);
        benchmark::DoNotOptimize(table);
    }
}
BENCHMARK(BM_BuildBiomeTable)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace quill
