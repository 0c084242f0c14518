#include "app/App.h"

#include "app/AttractClipFilm.h"
#include "app/RunAnalytics.h"
#include "app/WindowRun.h"
#include "app/bot/AutoplayDriver.h"
#include "app/bot/Bot.h"
#include "app/script/ScriptRunner.h"

#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/audio/sdl/SdlAudioDevice.h"
#include "engine/core/ActionRegistry.h"
#include "engine/core/EventTrace.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/DeviceLanguage.h"
#include "engine/platform/SaveWriter.h"
#include "engine/services/HouseVideoService.h"
#include "engine/services/LocalGameServices.h"
#include "engine/services/RemoteSettings.h"
#include "engine/text/TextEngine.h"
#include "engine/ui/PanelAnimator.h"
#include "game/config/ShippedTables.h"
#include "game/frame/GameManager.h"
#include "game/scene/GameScene.h"
#include "game/screens/UIController.h"

#include <CLI/CLI.hpp>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace quill {

namespace {

// A screenshot without --frames shows the game ten seconds in: the first shapes are up by then.
constexpr int64_t DefaultScreenshotFrames = 600;
// A broken installation, as opposed to a usage error (2).
constexpr int ShippedTableExitCode = 3;
// The --audio-out file cannot be created.
constexpr int AudioOutFailedExitCode = 6;
// Autoplay that cleared neither its levels nor the whole table (game over, or out of frames).
constexpr int AutoplayFailedExitCode = 1;
// The clip's run ended short of its seconds, or its file could not be written.
constexpr int ClipNotWrittenExitCode = 4;
// Frames a clip's run may take before the film must be done: the wait for Ready and the clip.
constexpr int64_t ClipRunFrames = 60 * 60;
// Game seconds a bot may spend per level before the run counts as stuck.
constexpr int64_t AutoplayFramesPerLevel = 60 * 60 * 5;
// Beyond the fetch's own time limit: the worker still falls back to the cache and posts.
constexpr std::chrono::milliseconds StartUpFetchHoldMargin{1000};

// A fresh folder in the system's temporary folder, removed with everything in it at the end.
class TemporaryFolder {
public:
    TemporaryFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "quillrun-clip-XXXXXX").string();
        if (::mkdtemp(pattern.data()))
            path = pattern;
    }
    ~TemporaryFolder() {
        SaveWriter::Flush();
        std::error_code ignored;
        if (!path.empty())
            std::filesystem::remove_all(path, ignored);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    const std::filesystem::path& Path() const { return path; }

private:
    std::filesystem::path path;
};

struct RunLimits {
    /// Frames to run; 0: until the game quits.
    int64_t frames = 0;
    /// --frames counts every frame; the bot's own budget counts from Ready, so that waiting for
    /// the settings never eats into its play.
    bool framesFromReady = false;
    /// Longest hold of fixed-step frames for the start-up fetch.
    std::chrono::milliseconds fetchHold{0};
};

RunLimits LimitsFor(const AppOptions& options, const RemoteSettingsOptions& remoteOptions) {
    RunLimits limits{options.frames, false, remoteOptions.timeout + StartUpFetchHoldMargin};
    if (options.autoplay && limits.frames == 0) {
        limits.frames = AutoplayFramesPerLevel * options.levels;
        limits.framesFromReady = true;
    }
    if (!options.screenshot.empty() && options.script.empty() && limits.frames == 0)
        limits.frames = DefaultScreenshotFrames;
    return limits;
}

GameManager::DifficultyEnum ParseDifficulty(const std::string& name) {
    if (name == "Easy")
        return GameManager::DifficultyEnum::Easy;
    if (name == "Hard")
        return GameManager::DifficultyEnum::Hard;
    return GameManager::DifficultyEnum::Normal;
}

// --level is a shortcut past the menus: the new game the difficulty panel would start, at that
// level, and past the story intro too.
void StartNewGameWhenReady(const AppOptions& options, bool& started) {
    GameManager* manager = GameManager::Instance;
    if (started || !options.level || !manager || manager->GameState == GameManager::GameStateEnum::NotReady)
        return;
    started = true;
    if (UIController::Instance)
        PanelAnimator::Hide(UIController::Instance->MainMenuPanel);
    manager->SetDifficulty(ParseDifficulty(options.difficulty));
    UIController::onStartNewGame.Raise(*options.level);
    if (UIController::Instance && UIController::IsShowing(UIController::Instance->GameIntroPanel))
        ActionRegistry::Run("LevelController.GameIntroButtonAction");
}

// A live window plays through the sound device; headless runs, screenshots, and windows where no
// device opens mix into memory in step with the frames (into --audio-out's file when asked).
bool AddAudio(Scene& scene, const AppOptions& options, bool liveWindow) {
    std::unique_ptr<AudioDevice> device;
    if (liveWindow) {
        Result<std::unique_ptr<SdlAudioDevice>> opened = SdlAudioDevice::Open();
        if (opened)
            device = std::move(opened.Value());
        else
            Log::Warning("Audio: " + opened.Error() + "; the game goes on without sound");
    }
    if (!device) {
        auto null = std::make_unique<NullAudioDevice>();
        if (!options.audioOut.empty()) {
            Result<std::unique_ptr<WavWriter>> writer = WavWriter::Create(options.audioOut);
            if (!writer) {
                Log::Error("Cannot write the audio output: " + writer.Error());
                return false;
            }
            null->SetWriter(std::move(writer.Value()));
        }
        device = std::move(null);
    }
    Log::Info("Audio: " + device->Description());
    scene.AddSystem<AudioSystem>(std::move(device));
    return true;
}

GameObject* AddBot(Scene& scene, const AppOptions& options, int32_t seed) {
    GameObject* object = scene.CreateObject("Autoplay");
    Bot* bot = object->AddComponent<Bot>();
    bot->Settings = BotSettings::ForSkill(options.botSkill, static_cast<uint32_t>(seed));
    if (options.botSpeed > 0.0f)
        bot->Settings.fingerSpeed = options.botSpeed;
    if (InputSystem* input = scene.GetSystem<InputSystem>())
        input->SetSource(&bot->Finger);
    return object;
}

AutoplayDriver* AddAutoplay(Scene& scene, const AppOptions& options, int32_t seed) {
    AutoplayDriver* driver = AddBot(scene, options, seed)->AddComponent<AutoplayDriver>();
    driver->levelsToPlay = options.levels;
    driver->difficulty = ParseDifficulty(options.difficulty);
    return driver;
}

bool IsReady() {
    GameManager* manager = GameManager::Instance;
    return manager && manager->GameState != GameManager::GameStateEnum::NotReady;
}

// Fixed-step frames do not follow the wall clock, so without a hold the frame in which the
// start-up fetch's answer arrives would depend on the network and the machine's load. Held, the
// answer is always handled in frame 1 (at most until `deadline`, after which frames go on).
void HoldWhileStartUpFetchPending(std::chrono::steady_clock::time_point deadline) {
    if (IsReady() || !RemoteSettings::Current().IsFetching())
        return;
    auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() > 0)
        MainThread::WaitForPending(left);
}

// The script's pointer lies over whichever source the run set (the window's or the bot's); in a
// window the script plays between the frame's Tick and its swap, so a screenshot reads that frame.
std::unique_ptr<ScriptRunner> StartScript(Script script, Scene& scene, WindowRun* window) {
    ScriptRunner::ScreenshotWriter screenshot;
    if (window)
        screenshot = [window](const std::string& path) { return window->WriteScreenshot(path); };
    auto runner = std::make_unique<ScriptRunner>(std::move(script), scene, std::move(screenshot));
    if (window)
        window->SetAfterTick([raw = runner.get()] { raw->AfterFrame(); });
    return runner;
}

// The whole script is read and checked before the window opens: a typo never costs a run.
Result<Script> LoadScriptFor(const AppOptions& options) {
    Result<Script> script = LoadScript(options.script);
    if (!script)
        return script;
    if (std::string fault = ScriptRunner::CheckRunnable(*script, !options.headless); !fault.empty())
        return Result<Script>::Failure(fault);
    return script;
}

int32_t ClockSeed() {
    auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
    return static_cast<int32_t>(ticks ^ (ticks >> 32));
}

// Builds the game scene and runs it headless (fixed frames) or in `window`; returns the exit code.
// Fixed-step runs (headless, screenshots) hold for the start-up fetch; a live window keeps its
// frames going and becomes Ready when the answer arrives.
int RunScene(const AppOptions& options, const RunLimits& limits, int32_t seed, WindowRun* window,
             std::optional<Script> script) {
    Scene scene;
    if (!AddAudio(scene, options, window && options.screenshot.empty()))
        return AudioOutFailedExitCode;
    GameScene::Build(scene);
    const auto holdDeadline = std::chrono::steady_clock::now() + limits.fetchHold;
    const bool fixedFrames = !window || !options.screenshot.empty();
    AutoplayDriver* autoplay = options.autoplay ? AddAutoplay(scene, options, seed) : nullptr;
    std::unique_ptr<AttractClipFilm> film;
    if (!options.recordClip.empty()) {
        // The bot plays whatever level --level started; no driver takes it through the menus.
        AddBot(scene, options, seed);
        film = std::make_unique<AttractClipFilm>(options.recordClip, options.clipSeconds);
    }
    if (window && !window->Attach(scene, !autoplay))
        return NoWindowExitCode;
    std::unique_ptr<ScriptRunner> runner = script ? StartScript(std::move(*script), scene, window) : nullptr;
    bool newGameStarted = false;
    // Frames before Ready are bounded too, so that a fetch that never ends cannot spin forever.
    int64_t counted = 0, waited = 0;
    while ((limits.frames == 0 || (counted < limits.frames && waited < limits.frames)) &&
           !Application::IsQuitRequested()) {
        if (fixedFrames)
            HoldWhileStartUpFetchPending(holdDeadline);
        if (film)
            AttractClipFilm::KeepPlaying();
        if (!window) {
            scene.Tick(Time::FixedStep);
            if (runner)
                runner->AfterFrame();
        } else if (!window->Frame(scene)) {
            break;
        }
        if (limits.framesFromReady && !IsReady())
            ++waited;
        else
            ++counted;
        if (!autoplay)
            StartNewGameWhenReady(options, newGameStarted);
        if (film) {
            film->AfterFrame(scene, newGameStarted);
            if (film->IsDone())
                break;
        }
    }
    int exitCode = window ? window->Finish() : 0;
    if (runner) {
        runner->RunEnded();
        if (runner->ExitCode() != 0)
            exitCode = runner->ExitCode();
        if (window)
            window->SetAfterTick({});
    }
    if (film && !film->Write())
        exitCode = ClipNotWrittenExitCode;
    if (autoplay) {
        std::printf("%s\n", autoplay->Summary().c_str());
        // With a script, the script's end ends the run, and its expectations are the verdict.
        if (exitCode == 0 && !runner && !autoplay->Succeeded())
            exitCode = AutoplayFailedExitCode;
    }
    return exitCode;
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
    cli.add_option("--level", options.level, "Shortcut past the menus: start a new game at this level once ready")
        ->check(CLI::PositiveNumber);
    cli.add_option("--difficulty", options.difficulty, "Difficulty of that game")
        ->check(CLI::IsMember({"Easy", "Normal", "Hard"}));
    cli.add_flag("--autoplay", options.autoplay, "A bot plays from level 1 through the input layer");
    cli.add_option("--levels", options.levels, "Levels the bot plays (with --autoplay)")->check(CLI::PositiveNumber);
    cli.add_option("--bot-skill", options.botSkill, "0 (slow, clumsy) to 1 (fast, precise)")
        ->check(CLI::Range(0.0, 1.0));
    cli.add_option("--bot-speed", options.botSpeed, "The bot's finger speed in world units per second")
        ->check(CLI::NonNegativeNumber);
    auto* screenshot = cli.add_option("--screenshot", options.screenshot,
                                      "Render offscreen and write the last frame to this PNG file (see --frames)");
    cli.add_option_function<std::string>(
           "--size",
           [&options](const std::string& text) {
               if (!ParseSize(text, options.width, options.height))
                   throw CLI::ValidationError("--size", "expected WxH, each 16 to 8192, e.g. 720x1280");
           },
           "Window or screenshot size in points, WxH (default 450x800)")
        ->type_name("WxH");
    screenshot->excludes(cli.get_option("--headless"));
    cli.add_flag("--no-videos", options.noVideos, "Rewarded videos are unavailable: every show fails");
    cli.add_flag("--no-game-services", options.noGameServices,
                 "Game services are off: sign-in fails, so leaderboards and achievements stay hidden");
    cli.add_option("--script", options.script,
                   "Play a script: tap, drag, call, wait, wait-event, expect-visible, expect-hidden, "
                   "expect-text, screenshot, quit (see the README)")
        ->type_name("FILE");
    cli.add_option("--record-clip", options.recordClip,
                   "Film the house videos' clip (Videos/AttractClip: level, seed, bot skill) into FILE and exit")
        ->type_name("FILE")
        ->needs(cli.get_option("--headless"));
    cli.add_option("--clip-seconds", options.clipSeconds, "Seconds of the film (with --record-clip; default 15)")
        ->check(CLI::Range(1.0f, HouseVideoService::ClipSeconds))
        ->needs(cli.get_option("--record-clip"));
    cli.add_option("--audio-out", options.audioOut, "Write what the game plays to this WAV file (with --headless)")
        ->type_name("FILE")
        ->needs(cli.get_option("--headless"));
    cli.add_option("--data-dir", options.dataDir,
                   "Folder of the player's files (default $XDG_DATA_HOME/quillrun or ~/.local/share/quillrun)");
    cli.add_option("--analytics-url", options.analyticsUrl,
                   "Where analytics batches are uploaded (https:// only; default: the remote setting "
                   "Analytics_Url); nothing is uploaded unless the player allows it in the settings")
        ->type_name("URL");
    cli.add_option("--language", options.language, "Device language: a name (French, Hindi) or a locale (pt_BR)")
        ->check(
            [](const std::string& name) { return DeviceLanguage::FromName(name) ? "" : "unknown language " + name; });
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
    std::optional<Script> script;
    if (!options.script.empty()) {
        Result<Script> loaded = LoadScriptFor(options);
        if (!loaded) {
            Log::Error(loaded.Error());
            return ScriptRunner::ScriptErrorExitCode;
        }
        script = std::move(loaded.Value());
    }

    AppOptions run = options;
    std::optional<TemporaryFolder> clipData;
    if (!run.recordClip.empty()) {
        Result<HouseClip> clip = HouseVideoService::LoadClip();
        if (!clip) {
            Log::Error("Cannot film the clip: " + clip.Error());
            return ShippedTableExitCode;
        }
        // Nothing of this machine's may reach the film: a fresh profile, no remote values.
        clipData.emplace();
        if (clipData->Path().empty()) {
            Log::Error("Cannot film the clip: no temporary folder for its profile");
            return ClipNotWrittenExitCode;
        }
        run.dataDir = clipData->Path().string();
        run.settingsUrl.clear();
        run.analyticsUrl.clear();
        run.level = clip->Level;
        run.seed = clip->Seed;
        run.botSkill = clip->BotSkill;
        run.frames = ClipRunFrames;
    }
    if (!run.dataDir.empty())
        DataFolder::SetPath(run.dataDir);
    DataFolder::Ensure();
    if (!options.language.empty())
        DeviceLanguage::SetOverride(*DeviceLanguage::FromName(options.language));

    int32_t seed = run.seed.value_or(ClockSeed());
    Random::InitState(seed);
    Log::Info("Seed " + std::to_string(seed));
    EventTrace::EnableLogging(options.traceEvents);

    RemoteSettingsOptions remoteOptions;
    remoteOptions.url = !run.settingsUrl.empty() ? run.settingsUrl
                        : run.recordClip.empty() ? RemoteSettings::UrlFromEnvironment()
                                                 : std::string();
    remoteOptions.cacheFolder = DataFolder::Path();
    RemoteSettings remoteSettings(remoteOptions);
    RemoteSettings::SetCurrent(&remoteSettings);
    // Every event of the run goes to the log in the data folder (and, with the player's leave,
    // to the endpoint); the events of a clip's film stay in its temporary folder.
    RunAnalytics analytics(DataFolder::Path(), run.analyticsUrl);
    std::unique_ptr<RewardedVideoService> videos = CreateLocalVideoService(!options.noVideos);
    RewardedVideoService::SetCurrent(videos.get());
    // A clip's film shows nothing of this machine's, so it runs without the local profile.
    std::unique_ptr<LocalGameServices> gameServices;
    if (!options.noGameServices && run.recordClip.empty()) {
        LocalGameServicesOptions servicesOptions;
        servicesOptions.folder = DataFolder::Path();
        servicesOptions.answersInStep = options.headless || !options.screenshot.empty();
        gameServices = std::make_unique<LocalGameServices>(std::move(servicesOptions));
    }
    GameServices::SetCurrent(gameServices.get());

    // Every run lays its texts out, headless too (layout is cheap), so that the interface's
    // rects and the bot's taps are the same with or without a window.
    TextEngine textEngine(FontSetup::Game());
    TextLayouter::SetCurrent(&textEngine);

    // The window (and its GL context) must outlive the scene that draws into it.
    std::unique_ptr<WindowRun> window;
    int exitCode = 0;
    if (!run.headless) {
        Result<std::unique_ptr<WindowRun>> opened = WindowRun::Open({run.width, run.height, run.screenshot});
        if (opened) {
            window = std::move(opened.Value());
        } else {
            Log::Error("Cannot open the game's window: " + opened.Error() + ". Use --headless to run without one.");
            exitCode = NoWindowExitCode;
        }
    }
    if (exitCode == 0)
        exitCode = RunScene(run, LimitsFor(run, remoteOptions), seed, window.get(), std::move(script));
    SaveWriter::Flush();  // the run's last saves are on disk before the process ends
    gameServices.reset(); // and its last reports in the database
    window.reset();
    RemoteSettings::SetCurrent(nullptr);
    TextLayouter::SetCurrent(nullptr);
    EventTrace::EnableLogging(false);
    DeviceLanguage::ClearOverride();
    return exitCode;
}

} // namespace quill
