// Whole levels played by the bot at the game's own pace (one 1/60 s frame per tick), headless:
// the cost of each frame, reported as its median and 99th percentile, and apart from it the cost
// of the frames that saved a file (the player profile or the saved game). The run keeps its files
// in a temporary data folder of its own.
#include "app/bot/AutoplayDriver.h"
#include "app/bot/Bot.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/SaveWriter.h"
#include "engine/services/RemoteSettings.h"
#include "game/scene/GameScene.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "TemporaryDataFolder.h"

namespace quill {
namespace {

constexpr int FramesPerLevel = 60 * 60 * 5;

// A frame saved when it asked the writer thread for a write or a deletion.
class SaveProbe {
public:
    bool FrameSaved() {
        uint64_t requests = SaveWriter::RequestCount();
        bool saved = requests != seen;
        seen = requests;
        return saved;
    }

private:
    uint64_t seen = SaveWriter::RequestCount();
};

double At(const std::vector<double>& sorted, double fraction) {
    return sorted.empty() ? 0.0 : sorted[static_cast<size_t>(fraction * double(sorted.size() - 1))];
}

void Report(benchmark::State& state, std::vector<double>& micros, const std::string& prefix) {
    std::sort(micros.begin(), micros.end());
    state.counters[prefix + "frames"] = static_cast<double>(micros.size());
    state.counters[prefix + "median_us"] = At(micros, 0.5);
    state.counters[prefix + "p99_us"] = At(micros, 0.99);
    state.counters[prefix + "max_us"] = micros.empty() ? 0.0 : micros.back();
}

void PlayLevels(benchmark::State& state, int levels) {
    Log::SetConsoleEnabled(false);
    const int frameLimit = FramesPerLevel * levels;
    std::vector<double> frameMicros;
    std::vector<double> saveFrameMicros;
    frameMicros.reserve(size_t(frameLimit));
    int cleared = 0;
    for (auto _ : state) {
        TemporaryDataFolder data;
        if (!data.Ok()) {
            state.SkipWithError("no temporary folder");
            return;
        }
        MainThread::Clear();
        Random::InitState(1);
        RemoteSettings remote;
        RemoteSettings::SetCurrent(&remote);
        {
            Scene scene;
            GameScene::Build(scene);
            GameObject* object = scene.CreateObject("Autoplay");
            Bot* bot = object->AddComponent<Bot>();
            bot->Settings = BotSettings::ForSkill(1.0f, 1);
            scene.GetSystem<InputSystem>()->SetSource(&bot->Finger);
            auto* driver = object->AddComponent<AutoplayDriver>();
            driver->levelsToPlay = levels;
            driver->report = [](const std::string&) {};
            SaveProbe probe;
            for (int frame = 0; frame < frameLimit && !Application::IsQuitRequested(); ++frame) {
                auto start = std::chrono::steady_clock::now();
                scene.Tick(Time::FixedStep);
                auto end = std::chrono::steady_clock::now();
                double micros = std::chrono::duration<double, std::micro>(end - start).count();
                frameMicros.push_back(micros);
                if (probe.FrameSaved())
                    saveFrameMicros.push_back(micros);
            }
            cleared = driver->LevelsCleared();
        }
        RemoteSettings::SetCurrent(nullptr);
    }
    Report(state, frameMicros, "");
    Report(state, saveFrameMicros, "save_");
    state.counters["levels_cleared"] = cleared;
}

void BM_BotPlaysLevelsOneToTen(benchmark::State& state) { PlayLevels(state, 10); }
BENCHMARK(BM_BotPlaysLevelsOneToTen)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_BotPlaysLevelsOneTo25(benchmark::State& state) { PlayLevels(state, 25); }
BENCHMARK(BM_BotPlaysLevelsOneTo25)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace quill
