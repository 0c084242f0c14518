// The supernova's climax in the game scene, headless: every panel of a fresh sun blown off at
// once, then frames while they all fly. Each iteration is one frame's simulation (the whole Tick,
// physics included) and its submission (the GL draw list gathered from the scene, without GL);
// the counters split the two (medians, microseconds).
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/gl/GlDrawList.h"
#include "engine/render/null/NullRenderSystem.h"
#include "game/frame/GameEvents.h"
#include "game/scene/GameScene.h"
#include "game/world/ExplodeSunPanel.h"
#include "game/world/SunController.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

namespace quill {
namespace {

void BM_SunSupernovaClimaxFrame(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    Random::InitState(1);
    auto scene = std::make_unique<Scene>();
    scene->AddSystem<NullRenderSystem>();
    GameScene::Build(*scene);
    UIControllerEvents::onStartNewGame.Raise(1);
    ExplodeSunPanel& panels = *SunController::Instance->ExplodeSunPanel;
    const auto count = static_cast<int32_t>(panels.Panels().size());
    panels.ExplodeRandomPanel(count, 1);
    scene->Tick(Time::FixedStep);
    GlDrawList drawList;
    std::vector<double> simulationUs, submissionUs;
    for (auto _ : state) {
        using Clock = std::chrono::steady_clock;
        const auto start = Clock::now();
        scene->Tick(Time::FixedStep);
        const auto simulated = Clock::now();
        drawList.Build(*scene);
        benchmark::DoNotOptimize(drawList.GroupCount());
        simulationUs.push_back(std::chrono::duration<double, std::micro>(simulated - start).count());
        submissionUs.push_back(std::chrono::duration<double, std::micro>(Clock::now() - simulated).count());
    }
    auto median = [](std::vector<double> values) {
        std::sort(values.begin(), values.end());
        return values.empty() ? 0.0 : values[values.size() / 2];
    };
    state.counters["simulation_us"] = median(simulationUs);
    state.counters["submission_us"] = median(submissionUs);
    state.counters["panels"] = count;
    state.counters["flying"] = scene->GetSystem<PhysicsWorld>()->BodyCount();
    Log::SetConsoleEnabled(true);
}
// Five seconds of flight at most: the panels are gone after that.
BENCHMARK(BM_SunSupernovaClimaxFrame)->Iterations(240)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace quill
