// Named scenarios for the engine core: event raises, sequence resumption, a frame of many
// components, and the game's headless start-up to Ready.
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/DataFolder.h"
#include "engine/services/RemoteSettings.h"
#include "game/config/ShippedTables.h"
#include "game/frame/GameManager.h"
#include "game/scene/GameScene.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

namespace quill {
namespace {

// The argument is the number of listeners, so the two runs set the cost of one call per raise
// beside that of ten.
void BM_EventRaise(benchmark::State& state) {
    Event<int> event{"onBench"};
    int sum = 0;
    for (int i = 0; i < state.range(0); ++i)
        event.Add([&sum](int value) { sum += value; });
    for (auto _ : state)
        event.Raise(1);
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_EventRaise)->Arg(1)->Arg(10);

class Counter : public Component {
public:
    int count = 0;
    // Never returns, so the number of waiting sequences stays the same for the whole run.
    Sequence CountFrames() {
        for (;;) {
            co_await NextFrame();
            ++count;
        }
    }

protected:
    void Update() override { ++count; }
};

// Overrides nothing, so the owner of the sequences has no update of its own to add to the frame.
class Idle : public Component {};

void BM_ResumeWaitingSequences(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    Scene scene;
    GameObject* object = scene.CreateObject("Sequences");
    auto* owner = object->AddComponent<Idle>();
    auto* counter = scene.CreateObject("Counter")->AddComponent<Counter>();
    for (int i = 0; i < state.range(0); ++i)
        owner->StartSequence(counter->CountFrames());
    for (auto _ : state)
        scene.Tick(Time::FixedStep);
    // Each iteration counts as 1,000 items, one per sequence, so the items per second are
    // resumptions, not frames.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ResumeWaitingSequences)->Arg(1000);

void BM_FrameOfUpdatingComponents(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    Scene scene;
    for (int i = 0; i < state.range(0); ++i)
        scene.CreateObject("Counter")->AddComponent<Counter>();
    // One frame outside the timing, so that whatever a component's first frame costs is not
    // measured.
    scene.Tick(Time::FixedStep);
    for (auto _ : state)
        scene.Tick(Time::FixedStep);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameOfUpdatingComponents)->Arg(10000);

// The program's start-up path, from the shipped-table check to the game manager's Ready, with
// no remote source.
void BM_HeadlessStartUpToReady(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    for (auto _ : state) {
        benchmark::DoNotOptimize(ShippedTables::FirstFault());
        MainThread::Clear();
        RemoteSettings remote;
        RemoteSettings::SetCurrent(&remote);
        {
            // The inner block destroys the scene while the settings are still current; only then
            // is the pointer reset, before remote itself goes. Tearing the scene down is therefore
            // part of the time.
            Scene scene;
            GameScene::Build(scene);
            while (GameManager::Instance->GameState != GameManager::GameStateEnum::Ready)
                scene.Tick(Time::FixedStep);
        }
        RemoteSettings::SetCurrent(nullptr);
    }
}
BENCHMARK(BM_HeadlessStartUpToReady)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace quill

// The game scenes save the player's files; benchmarks keep them in a folder of their own.
int main(int argc, char** argv) {
    // A writable array, since mkdtemp replaces the six X's in place; after that it holds the real
    // path, which the removal at the end uses.
    char folder[] = "/tmp/quillrun-bench-XXXXXX";
    if (::mkdtemp(folder))
        quill::DataFolder::SetPath(folder);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Passing an error code keeps a failed removal from throwing, and the program still returns 0.
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return 0;
}
