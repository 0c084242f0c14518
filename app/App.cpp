#include "app/App.h"

#include "engine/core/EventTrace.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/platform/DataFolder.h"
#include "engine/services/RemoteSettings.h"
#include "game/config/ShippedTables.h"
#include "game/frame/GameManager.h"
#include "game/scene/GameScene.h"
#include "game/screens/UIController.h"

#include <CLI/CLI.hpp>

#include <chrono>

namespace quill {

namespace {

// Until the window exists, a plain run shows that the game runs and says how to use it.
constexpr int64_t InterimWindowlessFrames = 300;
// A broken installation, as opposed to a usage error (2).
constexpr int ShippedTableExitCode = 3;

GameManager::DifficultyEnum ParseDifficulty(const std::string& name) {
    if (name == "Easy")
        return GameManager::DifficultyEnum::Easy;
    if (name == "Hard")
        return GameManager::DifficultyEnum::Hard;
    return GameManager::DifficultyEnum::Normal;
}

// Until the menus exist, --level starts the new game the difficulty panel would start.
void StartNewGameWhenReady(const AppOptions& options, bool& started) {
    GameManager* manager = GameManager::Instance;
    if (started || !options.level || !manager || manager->GameState == GameManager::GameStateEnum::NotReady)
        return;
    started = true;
    manager->SetDifficulty(ParseDifficulty(options.difficulty));
    UIController::onStartNewGame.Raise(*options.level);
}

int32_t ClockSeed() {
    auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
    return static_cast<int32_t>(ticks ^ (ticks >> 32));
}

} // namespace

int ParseCommandLine(int argc, char** argv, AppOptions& options) {
    CLI::App cli{"Quillrun: trace the outlines around the sun before the chaser does."};
    cli.add_flag("--headless", options.headless, "Run without a window or audio device");
    cli.add_option("--frames", options.frames, "Frames to run, then exit (0: until the game quits)")
        ->check(CLI::NonNegativeNumber);
    cli.add_option("--seed", options.seed, "Seed of the shared random generator (default: from the clock)");
    cli.add_flag("--trace-events", options.traceEvents, "Log every raised event with its arguments");
    cli.add_option("--settings-url", options.settingsUrl,
                   "Remote settings source (file://, http://, https://); default $QUILLRUN_SETTINGS_URL");
    cli.add_option("--level", options.level, "Start a new game at this level once the game is ready")
        ->check(CLI::PositiveNumber);
    cli.add_option("--difficulty", options.difficulty, "Difficulty of that game")
        ->check(CLI::IsMember({"Easy", "Normal", "Hard"}));
    cli.add_option("--data-dir", options.dataDir,
                   "Folder of the player's files (default $XDG_DATA_HOME/quillrun or ~/.local/share/quillrun)");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        return cli.exit(error) == 0 ? 0 : 2;
    }
    return -1;
}

int RunApp(const AppOptions& options) {
    if (std::string fault = ShippedTables::FirstFault(); !fault.empty()) {
        Log::Error("Cannot start, a shipped table is broken: " + fault);
        return ShippedTableExitCode;
    }
    if (!options.dataDir.empty())
        DataFolder::SetPath(options.dataDir);
    DataFolder::Ensure();

    int32_t seed = options.seed.value_or(ClockSeed());
    Random::InitState(seed);
    Log::Info("Seed " + std::to_string(seed));
    EventTrace::EnableLogging(options.traceEvents);

    RemoteSettingsOptions remoteOptions;
    remoteOptions.url = options.settingsUrl.empty() ? RemoteSettings::UrlFromEnvironment() : options.settingsUrl;
    remoteOptions.cacheFolder = DataFolder::Path();
    RemoteSettings remoteSettings(remoteOptions);
    RemoteSettings::SetCurrent(&remoteSettings);

    int64_t frames = options.frames;
    if (!options.headless) {
        Log::Info("This build has no window yet; running headless. Use --headless --frames N.");
        if (frames == 0)
            frames = InterimWindowlessFrames;
    }
    {
        Scene scene;
        GameScene::Build(scene);
        Application::ResetQuit();
        bool newGameStarted = false;
        for (int64_t frame = 0; (frames == 0 || frame < frames) && !Application::IsQuitRequested(); ++frame) {
            scene.Tick(Time::FixedStep);
            StartNewGameWhenReady(options, newGameStarted);
        }
    }
    RemoteSettings::SetCurrent(nullptr);
    EventTrace::EnableLogging(false);
    return 0;
}

} // namespace quill
