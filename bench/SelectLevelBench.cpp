// Level select with 200 levels in the whole game scene (GameScene::Build, the text engine and the
// game's fonts, a 1080 × 1920 screen), on a profile that cleared levels 1 to 99 (tiles 1 to 100
// show a number and a preview; the table has 100 rows, so tiles 101 to 200 show padlocks).
// BM_SelectLevelOpen: the first opening: the frame that makes the 200 tiles and shows the rows in
// view (their previews drawn), laid out and submitted. Measured once per fresh scene.
// BM_SelectLevelScrollFrame: one frame of a steady scroll through the whole list and back (40
// canvas units a frame), laid out and submitted; /AllRowsLive keeps every tile active, as a list
// without culling would. Counters: live tiles, quads, previews drawn, heap allocations per frame.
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
#include "engine/ui/ScrollArea.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiSystem.h"
#include "game/frame/GameManager.h"
#include "game/levels/LevelController.h"
#include "game/player/Player.h"
#include "game/scene/GameScene.h"
#include "game/screens/SelectLevelController.h"
#include "game/screens/SelectLevelItem.h"
#include "game/screens/UIController.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

namespace quill {
namespace {

constexpr int32_t NumLevels = 200;
constexpr int32_t NumCompleted = 99;
constexpr float ScrollStep = 40.0f;

TextEngine& Engine() {
    static TextEngine engine;
    return engine;
}

class SelectLevelWorld {
public:
    SelectLevelWorld()
        : dataDir(std::filesystem::temp_directory_path() /
                  ("quillrun-selectlevel-bench-" + std::to_string(::getpid()))) {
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
        LevelController::Instance->numMaxLevels = NumLevels;
        for (int32_t level = 1; level <= NumCompleted; ++level)
            Player::Instance->CompletedLevels.insert(level);
        UIController::Instance->MainMenuPanel->SetActive(false); // it would draw under the panel
    }
    ~SelectLevelWorld() {
        scene.reset();
        SaveWriter::Flush();
        TextLayouter::SetCurrent(nullptr);
        MainThread::Clear();
        std::error_code ignored;
        std::filesystem::remove_all(dataDir, ignored);
    }

    /// Opens the panel and runs the frame that fills it.
    void Open() {
        UIController::Instance->OpenSelectLevelPanel();
        Frame();
    }
    void Frame() {
        scene->Tick(Time::FixedStep);
        ui->BuildDrawList(list);
        benchmark::DoNotOptimize(list.Vertices().data());
    }
    SelectLevelController& Levels() { return *SelectLevelController::Instance; }
    int LiveTiles() {
        int live = 0;
        for (SelectLevelItem* item : Levels().GetItems())
            live += item->GetGameObject().ActiveSelf() ? 1 : 0;
        return live;
    }
    int PreviewsDrawn() {
        int drawn = 0;
        for (SelectLevelItem* item : Levels().GetItems())
            drawn += item->PreviewDrawCount();
        return drawn;
    }

    std::filesystem::path dataDir;
    std::unique_ptr<Scene> scene;
    UiSystem* ui = nullptr;
    UiDrawList list;
};

void BM_SelectLevelOpen(benchmark::State& state) {
    int tiles = 0, live = 0, previews = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<SelectLevelWorld>();
        state.ResumeTiming();
        world->Open();
        state.PauseTiming();
        tiles = static_cast<int>(world->Levels().GetItems().size());
        live = world->LiveTiles();
        previews = world->PreviewsDrawn();
        world.reset();
        state.ResumeTiming();
    }
    state.counters["tiles"] = tiles;
    state.counters["live"] = live;
    state.counters["previews"] = previews;
}
BENCHMARK(BM_SelectLevelOpen)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_SelectLevelScrollFrame(benchmark::State& state, bool allRowsLive) {
    SelectLevelWorld world;
    world.Open();
    if (allRowsLive)
        world.Levels().SpareRows = NumLevels;
    ScrollArea& scroll = *world.Levels().ScrollView.Get();
    float offset = 0.0f, step = ScrollStep;
    // One sweep down and back first: every preview is drawn and every storage made.
    auto scrollOneFrame = [&] {
        offset += step;
        if (offset > scroll.MaxScrollOffset() || offset < 0.0f) {
            step = -step;
            offset += 2.0f * step;
        }
        scroll.SetScrollOffset(offset);
        world.Frame();
    };
    for (int frame = 0; frame < 2 * static_cast<int>(scroll.MaxScrollOffset() / ScrollStep) + 4; ++frame)
        scrollOneFrame();
    const long long before = HeapAllocations();
    for (auto _ : state)
        scrollOneFrame();
    const auto frames = static_cast<double>(state.iterations());
    state.counters["live"] = world.LiveTiles();
    state.counters["quads"] = static_cast<double>(world.list.QuadCount());
    state.counters["previews"] = world.PreviewsDrawn();
    state.counters["allocs/frame"] = static_cast<double>(HeapAllocations() - before) / frames;
}
BENCHMARK_CAPTURE(BM_SelectLevelScrollFrame, RowsInView, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SelectLevelScrollFrame, AllRowsLive, true)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace quill
