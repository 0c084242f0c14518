// Named scenarios for the save files: encoding and decoding a well-used profile (100 completed
// levels, 50 power-ups), what a save costs the game thread (a frame in which the player earns a
// power-up, and the hand-over of a save alone), and what one write costs the writer thread on
// the machine's disk (temporary file, flush, rename, flush of the folder).
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/SaveWriter.h"
#include "game/persistence/RoundTripDate.h"
#include "game/persistence/StoredDataController.h"
#include "game/persistence/StoredRecords.h"
#include "game/player/Player.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>
#include <vector>

#include "TemporaryDataFolder.h"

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

/// Each run is timed on its own, so that the median and the 99th percentile can be reported: a
/// few slow ones would hide in the mean.
class Samples {
public:
    void Add(std::chrono::steady_clock::time_point start) {
        micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    void Report(benchmark::State& state) {
        if (micros.empty())
            return;
        std::sort(micros.begin(), micros.end());
        state.counters["median_us"] = micros[micros.size() / 2];
        state.counters["p99_us"] = micros[micros.size() * 99 / 100];
        state.counters["max_us"] = micros.back();
    }

private:
    std::vector<double> micros;
};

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

// One frame of a scene holding the profile, in which the player earns a power-up (or uses one,
// every other frame): the profile is saved inside the frame, as in play. The well-used profile
// is loaded first, so every save writes 100 levels and about 50 power-ups.
void BM_FrameThatSavesThePlayer(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    TemporaryDataFolder data{"data"};
    if (!data.Ok() || !StoredDataController::SavePlayerData(WellUsedProfile())) {
        state.SkipWithError("no temporary folder");
        return;
    }
    MainThread::Clear();
    Scene scene;
    Player* player = scene.CreateObject("Player")->AddComponent<Player>();
    scene.Tick(Time::FixedStep); // loads the profile
    Samples frames;
    bool earn = true;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        if (earn)
            player->AddPowerUpOfType(PowerUpTypeEnum::FreezeAI);
        else
            player->RemovePowerUp(PowerUp(PowerUpTypeEnum::FreezeAI));
        scene.Tick(Time::FixedStep);
        frames.Add(start);
        earn = !earn;
    }
    frames.Report(state);
}
BENCHMARK(BM_FrameThatSavesThePlayer)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// The whole save as the game thread sees it: build the record's stream and hand it over.
void BM_SavePlayerHandOver(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    TemporaryDataFolder data{"data"};
    if (!data.Ok()) {
        state.SkipWithError("no temporary folder");
        return;
    }
    PlayerData record = WellUsedProfile();
    Samples saves;
    const uint64_t performedBefore = SaveWriter::PerformedCount();
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        StoredDataController::SavePlayerData(record);
        saves.Add(start);
        record.numReviewPrompts++;
    }
    saves.Report(state);
    SaveWriter::Flush();
    // Most saves replace one that still waits: the disk sees only some of them.
    state.counters["disk_writes"] = double(SaveWriter::PerformedCount() - performedBefore);
}
BENCHMARK(BM_SavePlayerHandOver)->Unit(benchmark::kMicrosecond);

// What the writer thread does for each save: the full atomic replacement on disk.
void BM_WritePlayerFileOnDisk(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    TemporaryDataFolder data{"data"};
    if (!data.Ok() || !DataFolder::Ensure()) {
        state.SkipWithError("no temporary folder");
        return;
    }
    PlayerData record = WellUsedProfile();
    Samples writes;
    for (auto _ : state) {
        std::string bytes = record.Encode();
        auto start = std::chrono::steady_clock::now();
        if (DataFolder::ReplaceFile(StoredDataController::PlayerDataPath(), bytes))
            state.SkipWithError("write failed");
        writes.Add(start);
        record.numReviewPrompts++;
    }
    writes.Report(state);
}
BENCHMARK(BM_WritePlayerFileOnDisk)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

} // namespace
} // namespace quill
