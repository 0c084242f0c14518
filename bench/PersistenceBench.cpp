// Named scenarios for the save files: encoding and decoding a well-used profile (100 completed
// levels, 50 power-ups) and a full atomic save of the player file (temporary file, flush to
// disk, rename, flush of the folder) on the machine's disk.
#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"
#include "game/persistence/RoundTripDate.h"
#include "game/persistence/StoredDataController.h"
#include "game/persistence/StoredRecords.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace quill {
namespace {

PlayerData WellUsedProfile() {
    PlayerData data;
    data.numLives = 4;
    for (int32_t level = 1; level <= 100; ++level)
        data.completedLevels.push_back(level);
    for (int32_t i = 0; i < 50; ++i)
        data.powerUps.push_back(1 + i % 3);
    data.lastEarnedPowerUpPrize = RoundTripDate::UtcNow().ToRoundTripString();
    data.lastReviewPrompt = RoundTripDate::MinValue().ToRoundTripString();
    data.numReviewPrompts = 1;
    return data;
}

void BM_PlayerDataEncode(benchmark::State& state) {
    PlayerData data = WellUsedProfile();
    for (auto _ : state)
        benchmark::DoNotOptimize(data.Encode());
    state.SetBytesProcessed(int64_t(state.iterations() * data.Encode().size()));
}
BENCHMARK(BM_PlayerDataEncode);

void BM_PlayerDataDecode(benchmark::State& state) {
    std::string bytes = WellUsedProfile().Encode();
    for (auto _ : state)
        benchmark::DoNotOptimize(PlayerData::Decode(bytes));
    state.SetBytesProcessed(int64_t(state.iterations() * bytes.size()));
}
BENCHMARK(BM_PlayerDataDecode);

void BM_PlayerDataEncodeDecode(benchmark::State& state) {
    PlayerData data = WellUsedProfile();
    for (auto _ : state)
        benchmark::DoNotOptimize(PlayerData::Decode(data.Encode()));
}
BENCHMARK(BM_PlayerDataEncodeDecode);

// Each save is timed on its own so that the median (the goal's figure) can be reported beside
// the mean; a few slow flushes would otherwise hide in the average.
void BM_SavePlayerFile(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    char pattern[] = "/tmp/quillrun-bench-XXXXXX";
    if (!::mkdtemp(pattern)) {
        state.SkipWithError("no temporary folder");
        return;
    }
    std::filesystem::path folder = pattern;
    DataFolder::SetPath(folder / "data");
    PlayerData data = WellUsedProfile();
    std::vector<double> micros;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        bool saved = StoredDataController::SavePlayerData(data);
        micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
        if (!saved)
            state.SkipWithError("save failed");
        data.numReviewPrompts++;
    }
    std::sort(micros.begin(), micros.end());
    if (!micros.empty()) {
        state.counters["median_us"] = micros[micros.size() / 2];
        state.counters["p95_us"] = micros[micros.size() * 95 / 100];
    }
    DataFolder::SetPath({});
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}
BENCHMARK(BM_SavePlayerFile)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

} // namespace
} // namespace quill
