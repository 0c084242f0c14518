// Named scenarios for the local game services: what a level load's leaderboard traffic (a score
// load and a report) costs the game thread (the calls, their hand-over to the worker and the
// delivery of their answers, both from Advance), and what the worker does for one report and one
// load on the machine's disk (a WAL database with synchronous FULL, a board of 1,000 players).
#include "engine/core/Log.h"
#include "engine/services/GameServicesStore.h"
#include "engine/services/LocalGameServices.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace quill {
namespace {

namespace fs = std::filesystem;

// A fresh folder of its own for each run, removed afterwards.
class BenchFolder {
public:
    BenchFolder() {
        char pattern[] = "/tmp/quillrun-bench-XXXXXX";
        if (::mkdtemp(pattern))
            path = pattern;
    }
    ~BenchFolder() {
        std::error_code ignored;
        if (!path.empty())
            fs::remove_all(path, ignored);
    }
    BenchFolder(const BenchFolder&) = delete;
    BenchFolder& operator=(const BenchFolder&) = delete;
    fs::path path;
};

/// Runs timed one by one for the median and the 99th percentile.
class Samples {
public:
    void Add(double micros) { samples.push_back(micros); }
    void Report(benchmark::State& state, const std::string& prefix = {}) {
        if (samples.empty())
            return;
        std::sort(samples.begin(), samples.end());
        state.counters[prefix + "median_us"] = samples[samples.size() / 2];
        state.counters[prefix + "p99_us"] = samples[samples.size() * 99 / 100];
        state.counters[prefix + "max_us"] = samples.back();
    }

private:
    std::vector<double> samples;
};

double MicrosSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
}

constexpr int Rivals = 1000;

GameServicesStore::Options StoreIn(const fs::path& folder) {
    GameServicesStore::Options options;
    options.file = folder / GameServicesStore::FileName;
    options.defaultUserName = "Bench";
    return options;
}

void AddRivals(GameServicesStore& store) {
    for (int i = 0; i < Rivals; ++i)
        store.ReportRivalScore("Rival " + std::to_string(i), "normal", i % 40);
}

// A level load as LeaderboardController makes it: load the board's scores, report the level. The
// game thread pays for the two calls, for the next frame's Advance handing them to the worker, and
// for the Advance that delivers both answers (the board's 25 rows and the player's entry filled
// in); the worker's share in between is waited out untimed.
void BM_LevelLoadReportOnTheGameThread(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    BenchFolder folder;
    LocalGameServicesOptions options;
    options.folder = folder.path;
    options.defaultUserName = "Bench";
    {
        GameServicesStore seed(StoreIn(folder.path));
        AddRivals(seed);
    }
    LocalGameServices services(options);
    services.Activate({});
    services.SignIn({});
    services.WaitForStorage();
    services.Advance();
    if (!services.IsSignedIn()) {
        state.SkipWithError("no database");
        return;
    }
    Samples calls, handOvers, deliveries;
    int64_t level = 1;
    int answered = 0;
    for (auto _ : state) {
        auto board = services.CreateLeaderboard("normal");
        auto start = std::chrono::steady_clock::now();
        services.LoadScores(board, [&](bool) { ++answered; });
        services.ReportScore(level++, "normal", [&](bool) { ++answered; });
        const double called = MicrosSince(start);
        start = std::chrono::steady_clock::now();
        services.Advance();
        const double handedOver = MicrosSince(start);
        services.WaitForStorage();
        start = std::chrono::steady_clock::now();
        services.Advance();
        const double delivered = MicrosSince(start);
        calls.Add(called);
        handOvers.Add(handedOver);
        deliveries.Add(delivered);
        state.SetIterationTime((called + handedOver + delivered) * 1e-6);
    }
    calls.Report(state, "calls_");
    handOvers.Report(state, "handover_");
    deliveries.Report(state, "delivery_");
    state.counters["answered"] = answered;
}
BENCHMARK(BM_LevelLoadReportOnTheGameThread)->UseManualTime()->Unit(benchmark::kMicrosecond);

// What the worker does for one report on the machine's disk: a write transaction with the
// local player's upsert, committed to the WAL with an fsync.
void BM_WorkerReportsOneScore(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    BenchFolder folder;
    GameServicesStore store(StoreIn(folder.path));
    AddRivals(store);
    Samples reports;
    int64_t level = 1;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (!store.ReportScore("normal", level++))
            state.SkipWithError("report failed");
        reports.Add(MicrosSince(start));
    }
    reports.Report(state);
}
BENCHMARK(BM_WorkerReportsOneScore)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// What the worker does for one score load: the top 25 rows and the local player's rank among
// 1,001 rows.
void BM_WorkerLoadsOneBoard(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    BenchFolder folder;
    GameServicesStore store(StoreIn(folder.path));
    AddRivals(store);
    store.ReportScore("normal", 20);
    Samples loads;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        auto page = store.LoadLeaderboard("normal");
        benchmark::DoNotOptimize(page);
        if (!page || page->scores.size() != GameServicesStore::PageSize)
            state.SkipWithError("load failed");
        loads.Add(MicrosSince(start));
    }
    loads.Report(state);
}
BENCHMARK(BM_WorkerLoadsOneBoard)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace quill
