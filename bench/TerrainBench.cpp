// The world's background on the GL renderer, offscreen at 720×1280 with bloom: the sky with its
// horizon and star grid, and the ground in the middle of a biome blend (the biome changes every
// second, so a blend is always running). Each frame is the whole Tick and a wait for the GL to
// finish. Counters: frame time, the renderer's own CPU time (gathering and batching) and its GL
// submission time, draw calls in all and those of the world (all less the same frame with the
// world switched off: the post-processing passes), and the biome blend's own CPU time per frame.
// Skipped when no GL context can be made.
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/gl/GlRenderSystem.h"
#include "engine/render/gl/GlWindow.h"
#include "game/scene/GameScene.h"
#include "game/scene/WorldTemplates.h"
#include "game/world/TerrainController.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

namespace quill {
namespace {

constexpr int Width = 720;
constexpr int Height = 1280;
constexpr int MeasuredFrames = 240;
constexpr int FramesPerBiome = 60;

double Median(std::vector<double> values) {
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void BM_RenderTerrainAndSkyWhileBlending(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    WindowOptions options;
    options.width = Width;
    options.height = Height;
    options.offscreen = true;
    options.vsync = false;
    Result<std::unique_ptr<GlWindow>> opened = GlWindow::Open(options);
    if (!opened) {
        state.SkipWithError(("no GL context: " + opened.Error()).c_str());
        return;
    }
    std::unique_ptr<GlWindow> window = std::move(opened.Value());
    Random::InitState(1);
    auto scene = std::make_unique<Scene>();
    GameObject* root = scene->CreateObject("Game");
    scene->Instantiate(GameScene::GameManagerTemplate(), root);
    GameObject* cameraObject = scene->CreateObject("MainCamera", root);
    cameraObject->GetTransform().SetPosition({0.0f, 0.0f, -12.0f});
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->fieldOfView = 60.0f;
    camera->isMain = true;
    WorldTemplates::Build(*scene, root);
    GlRenderSystem& renderer = scene->AddSystem<GlRenderSystem>(*window);
    TerrainController& terrain = *TerrainController::Instance;
    terrain.OnGameStateReady();
    terrain.ShowTerrain();
    GameObject* world = &terrain.GetGameObject();

    // The post-processing passes alone, with the world off.
    world->SetActive(false);
    scene->Tick(Time::FixedStep);
    const int postDrawCalls = renderer.LastFrameStats().drawCalls;
    world->SetActive(true);
    scene->Tick(Time::FixedStep);

    std::vector<double> frameMs, buildMs, submitMs, blendMs;
    int drawCalls = 0;
    int frame = 0;
    for (auto _ : state) {
        using Clock = std::chrono::steady_clock;
        if (frame++ % FramesPerBiome == 0)
            terrain.ChangeBiome();
        const auto start = Clock::now();
        scene->Tick(Time::FixedStep);
        window->Finish();
        frameMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        const GlRenderSystem::FrameStats& stats = renderer.LastFrameStats();
        buildMs.push_back(stats.buildMilliseconds);
        submitMs.push_back(stats.submitMilliseconds);
        drawCalls = std::max(drawCalls, stats.drawCalls);
    }
    state.counters["frame_median_ms"] = Median(frameMs);
    state.counters["renderer_cpu_median_ms"] = Median(buildMs);
    state.counters["gl_submit_median_ms"] = Median(submitMs);
    state.counters["draw_calls"] = drawCalls;
    state.counters["world_draw_calls"] = drawCalls - postDrawCalls;
    scene.reset();
}
BENCHMARK(BM_RenderTerrainAndSkyWhileBlending)->Iterations(MeasuredFrames)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace quill
