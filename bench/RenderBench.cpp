// The GL renderer on named scenes of the game, offscreen at 720×1280 with bloom: three shapes
// being traced (over the menu's world, and with that world switched off), a boss wave's explosion
// with about 2,000 pieces in flight, and whole levels as played (ground or tunnel, sun, ambient
// sparks, the interface). Each frame is the whole Tick (game, physics, the renderer's gathering
// and GL calls) and then a wait for the GL to finish, so the rasteriser's work counts too.
// Counters: frame time (median and 99th percentile), the renderer's own CPU time (gathering and
// batching), its GL submission time (driver work included), and draw calls per frame; with 4×
// multisampling (the default) and without. Skipped when no GL context can be made.
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/gl/GlRenderSystem.h"
#include "engine/render/gl/GlWindow.h"
#include "game/frame/GameManager.h"
#include "game/levels/Level.h"
#include "game/levels/LevelController.h"
#include "game/levels/LevelQuadrant.h"
#include "game/levels/LevelShape.h"
#include "game/scene/GameScene.h"
#include "game/scene/LevelTemplates.h"
#include "game/screens/LevelClearedUpsellController.h"
#include "game/screens/TutorialController.h"
#include "game/screens/UIController.h"
#include "game/shapes/ExplodeShape.h"
#include "game/shapes/ProceduralShapeCreator.h"
#include "game/shapes/ShapeRenderer.h"
#include "game/world/SunController.h"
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

struct Placement {
    Vector3 offset;
    Vector2 scale;
    LevelShapeClassEnum shapeClass;
};
// The level's quadrant layout: three standard regions for the level, and the boss in the centre
// with four underlings for the wave.
const Placement LevelLayout[] = {
    {{-1.9f, 3.3f, 0.0f}, {1.5f, 1.5f}, LevelShapeClassEnum::Standard},
    {{1.9f, 3.3f, 0.0f}, {1.5f, 1.5f}, LevelShapeClassEnum::Standard},
    {{-1.9f, -3.3f, 0.0f}, {1.5f, 1.5f}, LevelShapeClassEnum::Standard},
};
const Placement WaveLayout[] = {
    {{0.0f, 0.0f, 0.0f}, {2.25f, 2.25f}, LevelShapeClassEnum::Boss},
    {{-1.9f, 3.3f, 0.0f}, {1.5f, 1.5f}, LevelShapeClassEnum::BossUnderling},
    {{1.9f, 3.3f, 0.0f}, {1.5f, 1.5f}, LevelShapeClassEnum::BossUnderling},
    {{-1.9f, -3.3f, 0.0f}, {1.5f, 1.5f}, LevelShapeClassEnum::BossUnderling},
    {{1.9f, -3.3f, 0.0f}, {1.5f, 1.5f}, LevelShapeClassEnum::BossUnderling},
};
constexpr int LevelPoints = 6;
constexpr int WavePoints = 12;
constexpr int FlyingTarget = 2000;
// A closed outline of n corners bakes into 2n triangles, each trail too; the two-sided fill
// gives 2(n − 2).
constexpr int PiecesPerShape = 3 * 2 * WavePoints + 2 * (WavePoints - 2);

struct Figures {
    std::vector<double> frameMs, buildMs, submitMs;
    int drawCalls = 0;
    int pieces = 0;
    int particles = 0;
};

// The game scene drawn into an offscreen window; the window outlives the scene.
class RenderWorld {
public:
    explicit RenderWorld(int samples) {
        Log::SetConsoleEnabled(false);
        WindowOptions options;
        options.width = Width;
        options.height = Height;
        options.offscreen = true;
        options.vsync = false;
        Result<std::unique_ptr<GlWindow>> opened = GlWindow::Open(options);
        if (!opened) {
            whyNot = opened.Error();
            return;
        }
        window = std::move(opened.Value());
        Random::InitState(1);
        scene = std::make_unique<Scene>();
        GameScene::Build(*scene);
        renderer = &scene->AddSystem<GlRenderSystem>(*window, samples);
        shapes = scene->CreateObject("Shapes");
    }
    ~RenderWorld() { scene.reset(); }

    std::string whyNot;
    std::unique_ptr<GlWindow> window;
    std::unique_ptr<Scene> scene;
    GlRenderSystem* renderer = nullptr;
    GameObject* shapes = nullptr;

    template <size_t N>
    std::vector<LevelShape*> Load(const Placement (&layout)[N], int points, int32_t firstID) {
        std::vector<LevelShape*> loaded;
        int32_t id = firstID;
        for (const Placement& place : layout) {
            auto* shape = scene->Instantiate(LevelTemplates::LevelShapeTemplate(), shapes)->GetComponent<LevelShape>();
            shape->ID = id++;
            shape->LevelShapeType = LevelShapeTypeEnum::Closed;
            shape->LevelShapeClass = place.shapeClass;
            shape->ShapeCreator->PointsOffset = place.offset;
            shape->ShapeCreator->ShapeScale = place.scale;
            shape->ShapeCreator->PointsCount = points;
            loaded.push_back(shape);
        }
        auto drawn = [&] {
            return std::all_of(loaded.begin(), loaded.end(), [](LevelShape* s) { return !s->Waypoints.empty(); });
        };
        for (int frame = 0; frame < 2000 && !drawn(); ++frame)
            scene->Tick(Time::FixedStep);
        return loaded;
    }

    // Trails along the first `fraction` of the outline: the player's and, behind it, the chaser's.
    static void Trace(LevelShape& shape, float playerFraction, float chaserFraction) {
        ExplodeShape* explosion = shape.GetGameObject().GetComponentInChildren<ExplodeShape>(true);
        const std::vector<Vector3> outline = shape.ShapeCreator->GetPoints();
        auto part = [&](float fraction) {
            const size_t count = std::max<size_t>(2, static_cast<size_t>(fraction * float(outline.size())));
            return std::vector<Vector3>(outline.begin(), outline.begin() + std::min(count, outline.size()));
        };
        explosion->PlayerShapeRenderer->SetPoints(part(playerFraction));
        explosion->ChaserAIShapeRenderer->SetPoints(part(chaserFraction));
    }

    void Measure(Figures& figures) {
        using Clock = std::chrono::steady_clock;
        const auto start = Clock::now();
        scene->Tick(Time::FixedStep);
        window->Finish();
        figures.frameMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        const GlRenderSystem::FrameStats& stats = renderer->LastFrameStats();
        figures.buildMs.push_back(stats.buildMilliseconds);
        figures.submitMs.push_back(stats.submitMilliseconds);
        figures.drawCalls = std::max(figures.drawCalls, stats.drawCalls);
        figures.pieces = std::max(figures.pieces, stats.pieceTriangles);
        figures.particles = std::max(figures.particles, stats.particles);
    }

    /// Hides the world behind the shapes (sky, stars, ground) and the sun.
    void HideWorld() {
        if (TerrainController* terrain = TerrainController::Instance)
            terrain->GetGameObject().SetActive(false);
        if (SunController* sun = SunController::Instance)
            if (sun->CurrentSunObject)
                sun->CurrentSunObject->SetActive(false);
    }

    /// Starts a new game at `levelID` as the difficulty panel does, past the menu, the offer and
    /// the tutorials, and plays on until a shape is drawn and the ambient effects have had a
    /// second to start. False when the level did not come.
    bool PlayLevel(int32_t levelID) {
        for (int frame = 0; frame < 600 && GameManager::Instance->GameState == GameManager::GameStateEnum::NotReady;
             ++frame)
            scene->Tick(Time::FixedStep);
        if (TutorialController* tutorials = TutorialController::Instance)
            tutorials->GetGameObject().SetActive(false);
        if (UIController* ui = UIController::Instance; ui && ui->MainMenuPanel)
            ui->MainMenuPanel->SetActive(false);
        UIController::onStartNewGame.Raise(levelID);
        auto shapeDrawn = [] {
            const LevelController* levels = LevelController::Instance;
            if (!levels || !levels->CurrentLevel)
                return false;
            for (LevelQuadrant* quadrant : levels->CurrentLevel->levelQuadrants)
                if (quadrant->CurrentLevelShape && !quadrant->CurrentLevelShape->Waypoints.empty())
                    return true;
            return false;
        };
        for (int frame = 0; frame < 3000 && !shapeDrawn(); ++frame) {
            if (LevelClearedUpsellController* offers = LevelClearedUpsellController::Instance)
                if (offers->CurrentUpsellPanel)
                    offers->ClosePanel();
            scene->Tick(Time::FixedStep);
        }
        for (int frame = 0; frame < 60; ++frame)
            scene->Tick(Time::FixedStep);
        return shapeDrawn();
    }
};

double Percentile(std::vector<double> values, double fraction) {
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    return values[static_cast<size_t>(fraction * double(values.size() - 1))];
}

void Report(benchmark::State& state, const Figures& figures) {
    state.counters["frame_median_ms"] = Percentile(figures.frameMs, 0.5);
    state.counters["frame_p99_ms"] = Percentile(figures.frameMs, 0.99);
    state.counters["renderer_cpu_median_ms"] = Percentile(figures.buildMs, 0.5);
    state.counters["renderer_cpu_p99_ms"] = Percentile(figures.buildMs, 0.99);
    state.counters["gl_submit_median_ms"] = Percentile(figures.submitMs, 0.5);
    state.counters["draw_calls"] = figures.drawCalls;
    state.counters["pieces"] = figures.pieces;
    state.counters["particles"] = figures.particles;
}

void BM_RenderLevelWithThreeShapesTraced(benchmark::State& state) {
    RenderWorld world(static_cast<int>(state.range(0)));
    if (!world.window) {
        state.SkipWithError(("no GL context: " + world.whyNot).c_str());
        return;
    }
    if (state.range(1) == 0)
        world.HideWorld();
    const std::vector<LevelShape*> level = world.Load(LevelLayout, LevelPoints, 1);
    for (LevelShape* shape : level)
        RenderWorld::Trace(*shape, 0.7f, 0.4f);
    world.scene->Tick(Time::FixedStep);
    Figures figures;
    for (auto _ : state)
        world.Measure(figures);
    Report(state, figures);
}
// The arguments: the samples per pixel (the game's antialiased default, and none), and whether
// the menu's world (sky, star grid and sun) stands behind the shapes.
BENCHMARK(BM_RenderLevelWithThreeShapesTraced)
    ->ArgNames({"samples", "world"})
    ->Args({GlRenderSystem::DefaultSamples, 1})
    ->Args({0, 1})
    ->Args({GlRenderSystem::DefaultSamples, 0})
    ->Args({0, 0})
    ->Iterations(MeasuredFrames)
    ->Unit(benchmark::kMillisecond);

void BM_RenderBossWaveExploding(benchmark::State& state) {
    RenderWorld world(static_cast<int>(state.range(0)));
    if (!world.window) {
        state.SkipWithError(("no GL context: " + world.whyNot).c_str());
        return;
    }
    // Waves of one boss and four underlings (460 pieces each, with full trails), drawn first and
    // burst together, so that about 2,000 pieces fly for the whole measurement (each lives 5 s or
    // more, longer than the measured frames).
    std::vector<LevelShape*> shapes;
    for (int32_t id = 1; static_cast<int>(shapes.size()) * PiecesPerShape < FlyingTarget; id += 5)
        for (LevelShape* shape : world.Load(WaveLayout, WavePoints, id))
            shapes.push_back(shape);
    for (LevelShape* shape : shapes) {
        RenderWorld::Trace(*shape, 1.0f, 1.0f);
        shape->Explode();
    }
    // The bake shows for a frame, then the pieces fly; the level would remove the shapes later.
    world.scene->Tick(Time::FixedStep);
    world.scene->Tick(Time::FixedStep);
    Figures figures;
    for (auto _ : state)
        world.Measure(figures);
    Report(state, figures);
}
BENCHMARK(BM_RenderBossWaveExploding)
    ->Arg(GlRenderSystem::DefaultSamples)
    ->Arg(0)
    ->Iterations(MeasuredFrames)
    ->Unit(benchmark::kMillisecond);

void BM_RenderWholeLevel(benchmark::State& state) {
    RenderWorld world(GlRenderSystem::DefaultSamples);
    if (!world.window) {
        state.SkipWithError(("no GL context: " + world.whyNot).c_str());
        return;
    }
    if (!world.PlayLevel(static_cast<int32_t>(state.range(0)))) {
        state.SkipWithError("the level's first shape never came");
        return;
    }
    Figures figures;
    for (auto _ : state)
        world.Measure(figures);
    Report(state, figures);
}
// Grassland (ground, river, sun, the shapes' and the ground's sparks), the canyon (its water plane
// too) and the first wormhole (the tunnel and its particles instead of ground and sun).
BENCHMARK(BM_RenderWholeLevel)
    ->ArgName("level")
    ->Arg(5)
    ->Arg(23)
    ->Arg(9)
    ->Iterations(MeasuredFrames)
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace quill
