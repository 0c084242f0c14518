#include "app/App.h"

#include "app/AttractClipFilm.h"
#include "app/ReplayRun.h"
#include "app/RunAnalytics.h"
#include "app/TemporaryFolder.h"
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
#include "engine/platform/Clock.h"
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
    // A replay's screenshot shows its last frame unless --frames says otherwise.
    if (!options.screenshot.empty() && options.script.empty() && options.replay.empty() && limits.frames == 0)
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

// What a run records or replays (one, the other, or neither).
struct RunRecording {
    RunRecorder* recorder = nullptr;
    RunReplayer* replayer = nullptr;
    /// Set at the end: the run just kept is the player's best and is to be filmed.
    std::optional<std::filesystem::path> bestRunToFilm;
};

// One headless frame: the fixed step, or the replay's recorded frame time.
void TickHeadless(Scene& scene, RunRecording& recording) {
    double seconds = Time::FixedStep;
    if (recording.replayer)
        seconds = recording.replayer->BeginFrame();
    else if (recording.recorder)
        seconds = recording.recorder->BeginFrame(seconds, {});
    scene.Tick(seconds);
}

void AfterFrame(Scene& scene, RunRecording& recording) {
    if (recording.recorder)
        recording.recorder->EndFrame(scene);
    if (recording.replayer)
        recording.replayer->AfterFrame();
}

// The film of a replay starts where its best clear was loaded; the house clip's with its new game.
bool FilmStarted(const RunRecording& recording, uint32_t filmStart, bool newGameStarted) {
    return recording.replayer ? Time::frameCount() >= filmStart : newGameStarted;
}

// What the program adds to the game scene for one run.
struct RunParts {
    AutoplayDriver* autoplay = nullptr;
    std::unique_ptr<AttractClipFilm> film;
    /// A replay's film starts at this frame.
    uint32_t filmStart = 0;
    std::unique_ptr<ScriptRunner> runner;
};

// Adds the bot, the film, the window's renderer, the recording's or the replay's input and the
// script to the built scene; the exit code of a failure, or 0.
int AttachRun(Scene& scene, const AppOptions& options, int32_t seed, WindowRun* window, std::optional<Script> script,
              RunRecording& recording, RunParts& parts) {
    parts.autoplay = options.autoplay ? AddAutoplay(scene, options, seed) : nullptr;
    if (!options.recordClip.empty()) {
        // The bot plays whatever level --level started; no driver takes it through the menus. A
        // replay plays its own input.
        if (!recording.replayer)
            AddBot(scene, options, seed);
        parts.film = std::make_unique<AttractClipFilm>(options.recordClip, options.clipSeconds);
    }
    if (parts.film && recording.replayer) {
        parts.filmStart = recording.replayer->FilmStartFrame();
        parts.film->AcceptShorterFilm(); // a player's run may end soon after its best clear
    }
    if (window && !window->Attach(scene, !parts.autoplay && !recording.replayer))
        return NoWindowExitCode;
    if (recording.recorder)
        recording.recorder->Attach(scene, window);
    if (recording.replayer)
        recording.replayer->Attach(scene, window);
    parts.runner = script ? StartScript(std::move(*script), scene, window) : nullptr;
    return 0;
}

// Runs the frames until the limits, the game, the window, the film or the replay end them.
void PlayFrames(Scene& scene, const AppOptions& options, const RunLimits& limits, WindowRun* window,
                RunRecording& recording, RunParts& parts) {
    const auto holdDeadline = std::chrono::steady_clock::now() + limits.fetchHold;
    const bool fixedFrames = !window || !options.screenshot.empty();
    bool newGameStarted = false;
    // Frames before Ready are bounded too, so that a fetch that never ends cannot spin forever.
    int64_t counted = 0, waited = 0;
    while ((limits.frames == 0 || (counted < limits.frames && waited < limits.frames)) &&
           !Application::IsQuitRequested()) {
        if (recording.replayer) {
            if (!recording.replayer->HasFrames())
                break;
            recording.replayer->BeforeFrame();
        } else if (fixedFrames) {
            HoldWhileStartUpFetchPending(holdDeadline);
        }
        if (parts.film && !recording.replayer)
            AttractClipFilm::KeepPlaying();
        if (!window) {
            TickHeadless(scene, recording);
            if (parts.runner)
                parts.runner->AfterFrame();
        } else if (!window->Frame(scene)) {
            break;
        }
        AfterFrame(scene, recording);
        if (limits.framesFromReady && !IsReady())
            ++waited;
        else
            ++counted;
        if (!parts.autoplay)
            StartNewGameWhenReady(options, newGameStarted);
        if (parts.film) {
            parts.film->AfterFrame(scene, FilmStarted(recording, parts.filmStart, newGameStarted));
            if (parts.film->IsDone())
                break;
        }
    }
}

// The run's verdicts, in order: the screenshot, the script, the film, the bot, the replay; and
// the recording written. Returns the exit code.
int EndRun(WindowRun* window, RunRecording& recording, RunParts& parts) {
    int exitCode = window ? window->Finish() : 0;
    if (window)
        window->SetFrameFilter({});
    if (parts.runner) {
        parts.runner->RunEnded();
        if (parts.runner->ExitCode() != 0)
            exitCode = parts.runner->ExitCode();
        if (window)
            window->SetAfterTick({});
    }
    if (parts.film && !parts.film->Write())
        exitCode = ClipNotWrittenExitCode;
    if (parts.autoplay) {
        std::printf("%s\n", parts.autoplay->Summary().c_str());
        // With a script, the script's end ends the run, and its expectations are the verdict.
        if (exitCode == 0 && !parts.runner && !parts.autoplay->Succeeded())
            exitCode = AutoplayFailedExitCode;
    }
    if (recording.recorder)
        recording.bestRunToFilm = recording.recorder->Finish();
    if (recording.replayer) {
        const int verdict = recording.replayer->Finish();
        if (!parts.film && exitCode == 0)
            exitCode = verdict;
    }
    return exitCode;
}

// Builds the game scene and runs it headless (fixed frames) or in `window`; returns the exit code.
// Fixed-step runs (headless, screenshots) hold for the start-up fetch; a live window keeps its
// frames going and becomes Ready when the answer arrives. A replay delivers the answer in the
// frame its recording did.
int RunScene(const AppOptions& options, const RunLimits& limits, int32_t seed, WindowRun* window,
             std::optional<Script> script, RunRecording& recording) {
    Scene scene;
    if (!AddAudio(scene, options, window && options.screenshot.empty()))
        return AudioOutFailedExitCode;
    // The trace is hashed from the scene's first object on.
    if (recording.recorder)
        recording.recorder->BeginScene();
    if (recording.replayer)
        recording.replayer->BeginScene();
    GameScene::Build(scene);
    RunParts parts;
    if (int failed = AttachRun(scene, options, seed, window, std::move(script), recording, parts); failed != 0)
        return failed;
    PlayFrames(scene, options, limits, window, recording, parts);
    return EndRun(window, recording, parts);
}

// The clip's film: the level, seed and bot skill of the clip resource, and nothing of this
// machine's (a fresh profile, no remote values). Returns the exit code of a failure, or 0.
int PrepareClipFilm(AppOptions& run, std::optional<TemporaryFolder>& clipData) {
    Result<HouseClip> clip = HouseVideoService::LoadClip();
    if (!clip) {
        Log::Error("Cannot film the clip: " + clip.Error());
        return ShippedTableExitCode;
    }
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
    return 0;
}

// The replay of `run.replay`, with `run` set up as its recording's run began (a window of the
// recording's size unless --size says otherwise); null, logged, when it is refused.
std::unique_ptr<RunReplayer> OpenReplay(AppOptions& run) {
    std::unique_ptr<RunReplayer> replayer = RunReplayer::Open(run.replay);
    const std::filesystem::path playerData =
        run.dataDir.empty() ? DataFolder::DefaultPath() : DataFolder::Absolute(run.dataDir);
    if (!replayer || !replayer->Prepare(run, playerData))
        return nullptr;
    const InputRecording& recorded = replayer->Recording();
    if (!run.sizeGiven && recorded.screenWidth >= 16 && recorded.screenHeight >= 16) {
        run.width = recorded.screenWidth;
        run.height = recorded.screenHeight;
    }
    return replayer;
}

// --record records any run; normal play (a person at the window, no bot, script or screenshot)
// keeps its run among the player's last ones. Replays and films are not recorded again.
std::unique_ptr<RunRecorder> RecorderFor(const AppOptions& run, int32_t seed, bool windowed) {
    if (!run.replay.empty() || !run.recordClip.empty() || !run.script.empty())
        return nullptr;
    const bool normalPlay = windowed && run.screenshot.empty() && !run.autoplay;
    if (run.record.empty() && !normalPlay)
        return nullptr;
    return std::make_unique<RunRecorder>(run, seed, run.record, normalPlay);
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
               options.sizeGiven = true;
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
    auto* record = cli.add_option("--record", options.record,
                                  "Record the run into FILE, a replay: seed, files, frame times and input")
                       ->type_name("FILE");
    auto* replay =
        cli.add_option("--replay", options.replay,
                       "Play the replay FILE headless or in a window; says at the end whether its trace hash matched")
            ->type_name("FILE");
    for (const char* taken : {"--autoplay", "--script", "--level", "--difficulty", "--seed", "--language",
                              "--no-videos", "--levels", "--bot-skill", "--bot-speed"})
        replay->excludes(cli.get_option(taken));
    replay->excludes(record);
    record->excludes(cli.get_option("--script"))->excludes(cli.get_option("--record-clip"));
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
    std::unique_ptr<RunReplayer> replayer;
    if (!run.replay.empty()) {
        replayer = OpenReplay(run);
        if (!replayer)
            return ReplayRefusedExitCode;
    } else if (!run.recordClip.empty()) {
        if (int failed = PrepareClipFilm(run, clipData); failed != 0)
            return failed;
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
    remoteOptions.url = !run.settingsUrl.empty()             ? run.settingsUrl
                        : run.recordClip.empty() || replayer ? RemoteSettings::UrlFromEnvironment()
                                                             : std::string();
    remoteOptions.cacheFolder = DataFolder::Path();
    RemoteSettings remoteSettings(remoteOptions);
    RemoteSettings::SetCurrent(&remoteSettings);
    // Every event of the run goes to the log in the data folder (and, with the player's leave,
    // to the endpoint); the events of a clip's film stay in its temporary folder.
    RunAnalytics analytics(DataFolder::Path(), run.analyticsUrl);
    std::unique_ptr<RewardedVideoService> videos = CreateLocalVideoService(!run.noVideos);
    RewardedVideoService::SetCurrent(videos.get());
    // A clip's film shows nothing of this machine's, so it runs without the local profile.
    std::unique_ptr<LocalGameServices> gameServices;
    if (!options.noGameServices && run.recordClip.empty()) {
        LocalGameServicesOptions servicesOptions;
        servicesOptions.folder = DataFolder::Path();
        // Fixed-step runs and replays must see each answer in the same frame every time.
        servicesOptions.answersInStep = options.headless || !options.screenshot.empty() || !run.replay.empty();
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
    std::unique_ptr<RunRecorder> recorder = RecorderFor(run, seed, window != nullptr);
    RunRecording recording{recorder.get(), replayer.get(), std::nullopt};
    if (exitCode == 0)
        exitCode = RunScene(run, LimitsFor(run, remoteOptions), seed, window.get(), std::move(script), recording);
    SaveWriter::Flush();  // the run's last saves are on disk before the process ends
    gameServices.reset(); // and its last reports in the database
    if (recording.bestRunToFilm)
        FilmBestRunInBackground(*recording.bestRunToFilm, run);
    window.reset();
    RemoteSettings::SetCurrent(nullptr);
    TextLayouter::SetCurrent(nullptr);
    EventTrace::EnableLogging(false);
    DeviceLanguage::ClearOverride();
    Clock::ClearOverride();
    MainThread::Hold(false);
    return exitCode;
}

} // namespace quill
