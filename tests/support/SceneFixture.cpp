/*
 * Sets up the engine's global state for one scene and takes it down again. The constructor seeds
 * the random numbers, points the data folder at a temporary or shared path and installs the remote
 * settings, all before the scene is created. Tests then move time only by ticking the scene in
 * fixed steps.
 */
#include "support/SceneFixture.h"

#include "engine/core/MainThread.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/SaveWriter.h"
#include "game/scene/GameScene.h"

#include <atomic>
#include <chrono>
#include <thread>
#include <unistd.h>

namespace quill {

namespace {

std::filesystem::path NewTempPath() {
    // The process id separates test programs running side by side, and the counter separates
    // folders within one. Only the name is made here, not the folder.
    static std::atomic<int> counter{0};
    auto base = std::filesystem::temp_directory_path();
    return base / ("quillrun-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
}

} // namespace

TempFolder::TempFolder() : path(NewTempPath()) { std::filesystem::create_directories(path); }

TempFolder::~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}

SceneFixture::SceneFixture(int seed, RemoteSettingsOptions remoteOptions, std::filesystem::path sharedDataDir)
    : dataDir(sharedDataDir.empty() ? NewTempPath() : sharedDataDir), ownsDataDir(sharedDataDir.empty()) {
    MainThread::Clear();
    Random::InitState(seed);
    DataFolder::SetPath(dataDir);
    if (remoteOptions.cacheFolder.empty() && !remoteOptions.url.empty())
        remoteOptions.cacheFolder = dataDir;
    remote = std::make_unique<RemoteSettings>(remoteOptions);
    RemoteSettings::SetCurrent(remote.get());
    scene = std::make_unique<Scene>();
}

SceneFixture::~SceneFixture() {
    // The scene goes first, while the remote settings are still current; those are then unset
    // before the object behind them is freed.
    scene.reset();
    RemoteSettings::SetCurrent(nullptr);
    remote.reset();
    MainThread::Clear();
    SaveWriter::Flush(); // a save still on its way would bring the folder back
    // A shared folder stays, so that a later fixture can find what this one saved.
    if (!ownsDataDir)
        return;
    std::error_code ignored;
    std::filesystem::remove_all(dataDir, ignored);
}

GameObject* SceneFixture::BuildGame() { return GameScene::Build(*scene); }

GameObject* SceneFixture::CreateObject(std::string name, GameObject* parent) {
    return scene->CreateObject(std::move(name), parent);
}

void SceneFixture::Step(int frames) {
    for (int i = 0; i < frames; ++i)
        scene->Tick(Time::FixedStep);
}

void SceneFixture::StepSeconds(double seconds) {
    // The small tolerance keeps rounding in the summed time from costing one extra frame.
    double end = Time::timeAsDouble() + seconds - 1e-9;
    while (Time::timeAsDouble() < end)
        scene->Tick(Time::FixedStep);
}

bool SceneFixture::StepUntil(const std::function<bool()>& condition, int maxFrames, bool sleepBetweenFrames) {
    // Tested before each tick, so a condition that already holds costs no frame. With maxFrames of
    // 3 there are up to 3 ticks and 4 tests, the last one after the final tick.
    for (int i = 0; i < maxFrames; ++i) {
        if (condition())
            return true;
        // Gives work on other threads some real time, since ticks alone advance only the game's
        // clock.
        if (sleepBetweenFrames)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        scene->Tick(Time::FixedStep);
    }
    return condition();
}

} // namespace quill
