// The full power-up panel in the whole game scene (GameScene::Build, the text engine and the
// game's fonts, a 1080 × 1920 screen), during a level.
// BM_PowerUpPanelOpenClose: opening the panel for slot one and its first frame, then closing it
// and the frame after, laid out and submitted (the show and hide animations then run on later
// frames). Counter: heap allocations per open-and-close, once the panel has been opened once.
// BM_PowerUpPanelShownFrame: a frame with the panel fully shown, its carousel page animating.
#include "bench/AllocationCounter.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/SaveWriter.h"
#include "engine/text/TextEngine.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiSystem.h"
#include "game/frame/GameManager.h"
#include "game/levels/LevelController.h"
#include "game/player/PowerUpsController.h"
#include "game/scene/GameScene.h"
#include "game/screens/UIController.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

namespace quill {
namespace {

constexpr int SettleFrames = 60;

TextEngine& Engine() {
    static TextEngine engine;
    return engine;
}

class PowerUpPanelWorld {
public:
    PowerUpPanelWorld()
        : dataDir(std::filesystem::temp_directory_path() / ("quillrun-powerup-bench-" + std::to_string(::getpid()))) {
        Log::SetConsoleEnabled(false);
        MainThread::Clear();
        Random::InitState(1);
        std::filesystem::create_directories(dataDir);
        DataFolder::SetPath(dataDir);
        TextLayouter::SetCurrent(&Engine());
        scene = std::make_unique<Scene>();
        GameScene::Build(*scene);
        ui = scene->GetSystem<UiSystem>();
        ui->SetScreenSize(1080, 1920);
        for (int frame = 0; frame < 600 && GameManager::Instance->GameState == GameManager::GameStateEnum::NotReady;
             ++frame)
            scene->Tick(Time::FixedStep);
        UIController::Instance->MainMenuPanel->SetActive(false);
        LevelController::Instance->LoadLevelWithLevelID(2);
        Frames(SettleFrames * 5);
    }
    ~PowerUpPanelWorld() {
        scene.reset();
        SaveWriter::Flush();
        TextLayouter::SetCurrent(nullptr);
        MainThread::Clear();
        std::error_code ignored;
        std::filesystem::remove_all(dataDir, ignored);
    }

    void Frame() {
        scene->Tick(Time::FixedStep);
        ui->BuildDrawList(list);
        benchmark::DoNotOptimize(list.Vertices().data());
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            Frame();
    }
    void Open() { UIController::Instance->OpenPowerUpPanel(PowerUpsController::Instance->SlotOne); }
    void Close() { UIController::Instance->ClosePowerUpPanel(); }

    std::filesystem::path dataDir;
    std::unique_ptr<Scene> scene;
    UiSystem* ui = nullptr;
    UiDrawList list;
};

void BM_PowerUpPanelOpenClose(benchmark::State& state) {
    PowerUpPanelWorld world;
    // Once first, so that every storage the panel needs exists.
    world.Open();
    world.Frames(SettleFrames);
    world.Close();
    world.Frames(SettleFrames);
    long long allocations = 0;
    for (auto _ : state) {
        const long long before = HeapAllocations();
        world.Open();
        world.Frame();
        world.Close();
        world.Frame();
        allocations += HeapAllocations() - before;
        state.PauseTiming();
        world.Frames(SettleFrames); // the hide animation ends
        state.ResumeTiming();
    }
    state.counters["allocs/cycle"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PowerUpPanelOpenClose)->Unit(benchmark::kMicrosecond);

void BM_PowerUpPanelShownFrame(benchmark::State& state) {
    PowerUpPanelWorld world;
    world.Open();
    world.Frames(SettleFrames);
    const long long before = HeapAllocations();
    for (auto _ : state)
        world.Frame();
    state.counters["quads"] = static_cast<double>(world.list.QuadCount());
    state.counters["allocs/frame"] =
        static_cast<double>(HeapAllocations() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PowerUpPanelShownFrame)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace quill
