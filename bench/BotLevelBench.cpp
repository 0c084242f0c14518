// Whole levels played by the bot at the game's own pace (one 1/60 s frame per tick), headless:
// the cost of each frame, reported as its median and 99th percentile.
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
#include "engine/services/RemoteSettings.h"
#include "game/scene/GameScene.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace quill {
namespace {

constexpr int LevelsPlayed = 10;
constexpr int FrameLimit = 60 * 60 * 5 * LevelsPlayed;

void BM_BotPlaysLevelsOneToTen(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    std::vector<double> frameMicros;
    frameMicros.reserve(FrameLimit);
    int cleared = 0;
    for (auto _ : state) {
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
            driver->levelsToPlay = LevelsPlayed;
            driver->report = [](const std::string&) {};
            for (int frame = 0; frame < FrameLimit && !Application::IsQuitRequested(); ++frame) {
                auto start = std::chrono::steady_clock::now();
                scene.Tick(Time::FixedStep);
                auto end = std::chrono::steady_clock::now();
                frameMicros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
            }
            cleared = driver->LevelsCleared();
        }
        RemoteSettings::SetCurrent(nullptr);
    }
    std::sort(frameMicros.begin(), frameMicros.end());
    auto at = [&](double fraction) { return frameMicros[static_cast<size_t>(fraction * (frameMicros.size() - 1))]; };
    state.counters["frames"] = static_cast<double>(frameMicros.size());
    state.counters["median_us"] = at(0.5);
    state.counters["p99_us"] = at(0.99);
    state.counters["max_us"] = frameMicros.back();
    state.counters["levels_cleared"] = cleared;
}
BENCHMARK(BM_BotPlaysLevelsOneToTen)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace quill
