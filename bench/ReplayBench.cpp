// Replays: what recording costs the game thread each frame (the recorder between the input system
// and a finger tracing steadily, and hashing one traced event), with the heap allocations of the
// measured frames, and a ten-level bot run played by the program against its own replay, both
// headless as fast as the machine runs.
#include "AllocationCounter.h"
#include "app/App.h"
#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/core/TraceHash.h"
#include "engine/input/InputRecorder.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace quill {
namespace {

// A finger tracing a circle at the bot's pace, on a 720-pixel-wide screen.
class TracingFinger : public InputSource {
public:
    void ReadFingers(std::vector<Finger>& down) override {
        const float t = static_cast<float>(frame++) / 60.0f;
        down.clear();
        down.push_back({0, {360.0f + 200.0f * std::cos(t), 640.0f + 200.0f * std::sin(t)}});
    }

private:
    int frame = 0;
};

void BM_RecordOneFrame(benchmark::State& state) {
    TracingFinger finger;
    InputRecorder recorder(64u << 20);
    recorder.SetInner(&finger);
    std::vector<InputSource::Finger> down;
    down.reserve(16);
    const float scale = 720.0f / 1080.0f;
    for (int i = 0; i < 1000; ++i) { // past the first chunk's allocation
        recorder.BeginFrame(16, 0, scale);
        recorder.ReadFingers(down);
        recorder.EndFrame();
    }
    const long long allocations = HeapAllocations();
    for (auto _ : state) {
        recorder.BeginFrame(16, 0, scale);
        recorder.ReadFingers(down);
        benchmark::DoNotOptimize(recorder.TakeBackPresses());
        recorder.EndFrame();
    }
    state.counters["allocations_per_frame"] =
        static_cast<double>(HeapAllocations() - allocations) / static_cast<double>(state.iterations());
    state.counters["bytes_per_minute"] =
        static_cast<double>(recorder.Stream().ByteCount()) / recorder.FramesRecorded() * 3600.0;
}
BENCHMARK(BM_RecordOneFrame)->Unit(benchmark::kNanosecond);

// One raise of a typical event while a run's trace is hashed: what recording adds per event.
void BM_HashOneTracedEvent(benchmark::State& state) {
    static Event<int32_t, float> onReached{"onPlayerReachedPoint"};
    TraceHasher hasher;
    int32_t point = 0;
    for (auto _ : state)
        onReached.Raise(point++ % 12, 0.25f);
    benchmark::DoNotOptimize(hasher.Hash());
}
BENCHMARK(BM_HashOneTracedEvent)->Unit(benchmark::kNanosecond);

class TemporaryFile {
public:
    TemporaryFile() {
        char pattern[] = "/tmp/quillrun-replay-bench-XXXXXX";
        if (::mkdtemp(pattern))
            folder = pattern;
    }
    ~TemporaryFile() {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    std::string Path(const char* name) const { return (folder / name).string(); }

private:
    std::filesystem::path folder;
};

AppOptions TenLevels(const TemporaryFile& files) {
    AppOptions options;
    options.headless = true;
    options.autoplay = true;
    options.levels = 10;
    options.seed = 1;
    options.dataDir = files.Path("data");
    options.record = files.Path("ten.qreplay");
    return options;
}

// The bot's run, recorded, and its replay: the replay runs no bot, so it is no slower.
void BM_TenLevelsBotThenReplay(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    ::setenv("QUILLRUN_SETTINGS_URL", "", 1);
    TemporaryFile files;
    for (auto _ : state) {
        const AppOptions bot = TenLevels(files);
        auto start = std::chrono::steady_clock::now();
        const int botExit = RunApp(bot);
        const double botSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        AppOptions replay;
        replay.headless = true;
        replay.replay = bot.record;
        start = std::chrono::steady_clock::now();
        const int replayExit = RunApp(replay);
        const double replaySeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.counters["bot_run_s"] = botSeconds;
        state.counters["replay_s"] = replaySeconds;
        state.counters["bot_exit"] = botExit;
        state.counters["replay_exit"] = replayExit; // 0: the trace hash matched
        std::error_code error;
        state.counters["replay_bytes"] = static_cast<double>(std::filesystem::file_size(bot.record, error));
    }
    Log::SetConsoleEnabled(true);
}
BENCHMARK(BM_TenLevelsBotThenReplay)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace
} // namespace quill
