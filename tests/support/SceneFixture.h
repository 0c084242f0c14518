// SceneFixture: a fresh headless scene for one test, seeded, with its own remote settings
// service (no source unless given) and its own empty data folder, stepped frame by frame with
// the fixed headless step. Everything it set up is torn down in reverse order, so no controller
// instance, handler or queued completion leaks into the next test. It sets what a run is
// started with (seed, data folder, remote settings, an empty main-thread queue); the rest of the
// process-wide state starts over with the scene itself (see engine/core/ProcessState.h).
#pragma once

#include "engine/core/Scene.h"
#include "engine/services/RemoteSettings.h"

#include <filesystem>
#include <functional>
#include <memory>

namespace quill {

class SceneFixture {
public:
    /// With `sharedDataDir` the scene uses that folder as its data folder and leaves it in place,
    /// so that a later fixture can start again from the files this one wrote.
    explicit SceneFixture(int seed = 1, RemoteSettingsOptions remoteOptions = {},
                          std::filesystem::path sharedDataDir = {});
    ~SceneFixture();
    SceneFixture(const SceneFixture&) = delete;
    SceneFixture& operator=(const SceneFixture&) = delete;

    Scene& GetScene() { return *scene; }
    RemoteSettings& Remote() { return *remote; }
    const std::filesystem::path& DataDir() const { return dataDir; }

    /// Builds the whole game scene (every controller that exists so far).
    GameObject* BuildGame();
    /// A new active root object.
    GameObject* CreateObject(std::string name = "Object", GameObject* parent = nullptr);

    /// Runs `frames` frames of 1/60 s.
    void Step(int frames = 1);
    /// Runs frames until at least `seconds` of game time have passed.
    void StepSeconds(double seconds);
    /// Runs frames until `condition` holds or `maxFrames` ran; true when it held. Waiting on
    /// another thread (a real fetch) sleeps 1 ms per frame so the worker gets time.
    bool StepUntil(const std::function<bool()>& condition, int maxFrames = 600, bool sleepBetweenFrames = false);

private:
    std::filesystem::path dataDir;
    bool ownsDataDir = true;
    std::unique_ptr<RemoteSettings> remote;
    std::unique_ptr<Scene> scene;
};

/// A unique empty folder under the system's temporary folder, removed on destruction.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    const std::filesystem::path& Path() const { return path; }

private:
    std::filesystem::path path;
};

} // namespace quill
