// Named scenarios for the analytics log: what one event costs the game thread (formatting its
// line into the ring and, now and then, waking the writer), and how long 10,000 events take from
// the first Send until the writer has them on the machine's disk, the files rotated (1 MiB each).
#include "engine/services/LocalAnalyticsService.h"

#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "TemporaryDataFolder.h"

namespace quill {
namespace {

// A typical event: "shape_failed" with its three parameters.
const AnalyticsParameters& ShapeFailed() {
    static const AnalyticsParameters parameters{{"shape_index", 12}, {"level_index", 7}, {"failure_reason", "AIWon"}};
    return parameters;
}

LocalAnalyticsOptions BenchOptions() {
    LocalAnalyticsOptions options;
    options.log.folder = DataFolder::Path() / "analytics";
    return options;
}

void BM_AnalyticsSendOnGameThread(benchmark::State& state) {
    TemporaryDataFolder folder;
    LocalAnalyticsService service(BenchOptions());
    const AnalyticsParameters& parameters = ShapeFailed();
    long long allocations = 0;
    int64_t sent = 0;
    for (auto _ : state) {
        long long before = HeapAllocationsOnThisThread();
        service.Send("shape_failed", parameters);
        allocations += HeapAllocationsOnThisThread() - before;
        // A game sends a few events a second; the benchmark lets the writer catch up now and then
        // so that Send measures queueing, not the cheaper refusal of a full ring.
        if (++sent % 1024 == 0) {
            state.PauseTiming();
            service.Flush();
            state.ResumeTiming();
        }
    }
    service.Flush();
    state.counters["allocations_per_send"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
    state.counters["dropped"] = static_cast<double>(service.DroppedCount());
}
BENCHMARK(BM_AnalyticsSendOnGameThread);

// A burst far beyond the game's few events a second: the ring is made big enough to hold all
// 10,000 (with the default 256 KiB one, what the writer has not taken by then is dropped).
void BM_Analytics10000EventsWrittenAndRotated(benchmark::State& state) {
    TemporaryDataFolder folder;
    LocalAnalyticsOptions options = BenchOptions();
    options.queueBytes = 4 * 1024 * 1024;
    LocalAnalyticsService service(options);
    const AnalyticsParameters& parameters = ShapeFailed();
    for (auto _ : state) {
        for (int i = 0; i < 10000; ++i)
            service.Send("shape_failed", parameters);
        service.Flush(); // the writer's time: every line on disk, the files rotated
    }
    state.counters["written"] = static_cast<double>(service.WrittenCount());
    state.counters["dropped"] = static_cast<double>(service.DroppedCount());
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_Analytics10000EventsWrittenAndRotated)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace quill
