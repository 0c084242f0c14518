// The game's own screens: the whole game scene (GameScene::Build) with the text engine and the
// game's fonts, its gameplay overlay and its settings panel both shown through the screen
// controller on a 1080 × 1920 screen, in English and in Arabic (right to left, other fonts).
// BM_ScreensLayoutAndSubmit: laying the interface out and building its draw list, once per frame,
// with the lives label changing every 20 frames (a cached layout). Counters: quads, batches,
// heap allocations per frame once built (AllocationCounter), and `shown` (11: the overlay and the
// settings panel show, the main menu does not).
#include "bench/AllocationCounter.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/DeviceLanguage.h"
#include "engine/platform/SaveWriter.h"
#include "engine/text/TextEngine.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiSystem.h"
#include "game/scene/GameScene.h"
#include "game/screens/UIController.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

namespace quill {
namespace {

TextEngine& Engine() {
    static TextEngine engine;
    return engine;
}

/// The game scene in a throw-away data folder, both panels shown and their animations done.
class ScreensWorld {
public:
    explicit ScreensWorld(const char* language)
        : dataDir(std::filesystem::temp_directory_path() / ("quillrun-screens-bench-" + std::to_string(::getpid()))) {
        Log::SetConsoleEnabled(false);
        MainThread::Clear();
        Random::InitState(1);
        std::filesystem::create_directories(dataDir);
        DataFolder::SetPath(dataDir);
        if (std::optional<DeviceLocale> locale = DeviceLanguage::FromName(language))
            DeviceLanguage::SetOverride(*locale);
        TextLayouter::SetCurrent(&Engine());
        scene = std::make_unique<Scene>();
        GameScene::Build(*scene);
        ui = scene->GetSystem<UiSystem>();
        ui->SetScreenSize(1080, 1920);
        UIController& screens = *UIController::Instance;
        screens.MainMenuPanel->SetActive(false); // the menu would draw under the two panels
        screens.OpenSettingsPanel();             // closes the overlay: opened again after it
        screens.OpenGameplayPanel();
        for (int frame = 0; frame < 60; ++frame) // the panels' animations, and every layout made
            scene->Tick(Time::FixedStep);
        for (uint64_t frame = 0; frame < 3 * LivesPeriod; ++frame)
            Frame(frame);
    }
    ~ScreensWorld() {
        scene.reset();
        SaveWriter::Flush();
        TextLayouter::SetCurrent(nullptr);
        DeviceLanguage::ClearOverride();
        MainThread::Clear();
        std::error_code ignored;
        std::filesystem::remove_all(dataDir, ignored);
    }

    void Frame(uint64_t frame) {
        static const char* const lives[] = {"1", "2", "3"};
        UIController::Instance->LivesText->SetText(lives[(frame / LivesPeriod) % 3]);
        ui->Layout();
        ui->BuildDrawList(list);
        benchmark::DoNotOptimize(list.Vertices().data());
    }

    static constexpr uint64_t LivesPeriod = 20;
    std::filesystem::path dataDir;
    std::unique_ptr<Scene> scene;
    UiSystem* ui = nullptr;
    UiDrawList list;
};

void BM_ScreensLayoutAndSubmit(benchmark::State& state, const char* language) {
    ScreensWorld world(language);
    uint64_t frame = 0;
    const long long before = HeapAllocations();
    for (auto _ : state)
        world.Frame(frame++);
    const auto frames = static_cast<double>(state.iterations());
    state.counters["quads"] = static_cast<double>(world.list.QuadCount());
    state.counters["batches"] = static_cast<double>(world.list.Batches().size());
    // Both panels show, and nothing else does: a check that the scene is the one meant.
    UIController& screens = *UIController::Instance;
    state.counters["shown"] = UIController::IsShowing(screens.GameplayPanel) +
                              UIController::IsShowing(screens.SettingsPanel) * 10 +
                              UIController::IsShowing(screens.MainMenuPanel) * 100;
    state.counters["allocs/frame"] = static_cast<double>(HeapAllocations() - before) / frames;
}
BENCHMARK_CAPTURE(BM_ScreensLayoutAndSubmit, English, "English")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ScreensLayoutAndSubmit, Arabic, "Arabic")->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace quill
