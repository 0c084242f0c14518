/*
 * Turns a run into a replay file and such a file back into the run. While recording, BeginFrame
 * rounds a frame's time to ticks and opens an input frame, EndFrame closes it and notes one-time
 * facts, and Bytes gathers stream, hash and sections into a file, also in mid-run. Playing goes
 * through Open, Prepare, BeginScene and Attach, then BeforeFrame and AfterFrame around a frame,
 * and ends in Finish, which compares the hashes. Both sides hash the settings after the first
 * frame that finds the game ready, which makes the two values comparable.
 */
#include "app/ReplayRun.h"

#include "app/bot/AutoplayDriver.h"
#include "app/bot/Bot.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneSystem.h"
#include "engine/core/Time.h"
#include "engine/platform/BuildIdentity.h"
#include "engine/platform/Clock.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/DeviceLanguage.h"
#include "engine/platform/SaveWriter.h"
#include "engine/render/Camera.h"
#include "engine/services/RemoteSettings.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"
#include "game/frame/GameManager.h"
#include "game/levels/LevelController.h"
#include "game/replay/GhostPaceRecorder.h"
#include "game/replay/ReplayLibrary.h"

#include <cmath>
#include <cstdio>
#include <fcntl.h>
#include <spawn.h>
#include <vector>

extern char** environ;

namespace quill {

namespace {

namespace fs = std::filesystem;

// The settings cache a replay starts from, copied from the player's folder.
constexpr const char* SettingsCacheName = "remote-settings.json";
// How long a replay waits for the start-up fetch in its ready frame: the fetch's own limit and more.
constexpr std::chrono::milliseconds ReadyFrameHold{6000};

// Pixels per reference unit of the interface as laid out last: what the grid of recorded
// positions is scaled by, the same in a recording and its replay when their screens are.
float InterfaceScale() {
    for (const Canvas* canvas : Canvas::Enabled())
        if (canvas->IsScreenSpace())
            return canvas->ScaleFactor();
    return 1.0f;
}

// Packs both flags into the byte handed to the input recorder with a frame; a trip away and back
// within one frame sets both bits. TripOf unpacks them.
uint8_t TripBitsOf(const BackgroundTrip& trip) {
    return static_cast<uint8_t>((trip.wentToBackground ? WentToBackground : 0) |
                                (trip.cameToForeground ? CameToForeground : 0));
}

BackgroundTrip TripOf(uint8_t bits) { return {(bits & WentToBackground) != 0, (bits & CameToForeground) != 0}; }

bool IsReady() {
    return GameManager::Instance && GameManager::Instance->GameState != GameManager::GameStateEnum::NotReady;
}

const char* DifficultyName(int32_t difficulty) {
    return ToString(static_cast<GameManager::DifficultyEnum>(difficulty));
}

// The reverse of DifficultyName for Easy and Hard; other text, an empty or misspelt name too,
// counts as Normal.
int32_t DifficultyValue(const std::string& name) {
    for (auto difficulty : {GameManager::DifficultyEnum::Easy, GameManager::DifficultyEnum::Hard})
        if (name == ToString(difficulty))
            return static_cast<int32_t>(difficulty);
    return static_cast<int32_t>(GameManager::DifficultyEnum::Normal);
}

// What refuses a replay file before it is decoded.
std::string ReadFault(const FileRead& file) {
    switch (file.Status) {
    case FileRead::StatusEnum::NotFound: return "there is no such file";
    case FileRead::StatusEnum::TooLarge:
        return "it is too large (at most " + std::to_string(InputRecordingFile::MaxBytes) + " bytes)";
    default: return file.Reason;
    }
}

// A headless replay of a run in a window of another size sees the screen the recording did.
class RecordedScreen : public SceneSystem {
public:
    RecordedScreen(int width, int height) : width(width), height(height) {}
    // Sets the size at each input step instead of once, so a camera that became the main one in
    // the meantime gets it as well.
    void OnInput(Scene& scene) override {
        if (Camera* camera = Camera::Main())
            camera->SetPixelSize(width, height);
        if (UiSystem* ui = scene.GetSystem<UiSystem>())
            ui->SetScreenSize(width, height);
    }

private:
    int width;
    int height;
};

} // namespace

// RunRecorder --------------------------------------------------------------------------------------

RunRecorder::RunRecorder(const AppOptions& options, int32_t seed, std::string file, bool keep)
    : file(std::move(file)), keep(keep) {
    recording.build = BuildIdentity();
    recording.seed = seed;
    recording.startUtcTicks = Clock::UtcNow();
    // The bot takes its own way through the menus; --level's shortcut is only for runs without it.
    identity.startLevel = options.autoplay ? 0 : options.level.value_or(0);
    // The difficulty at the start; Bytes adds the one in force when the file is written.
    identity.startDifficulty = DifficultyValue(options.difficulty);
    identity.autoplay = options.autoplay;
    identity.videos = !options.noVideos;
    const DeviceLocale locale = DeviceLanguage::Current();
    identity.language = static_cast<int32_t>(locale.language);
    identity.culture = locale.cultureName;
    identity.CaptureStartFiles(DataFolder::Path());
    // Folder and name are settled once, so a keep on going to the background and the one at the
    // end write the same file instead of two.
    libraryFolder = ReplayLibrary::Folder();
    libraryName = ReplayLibrary::FileNameFor(recording.startUtcTicks, seed);
}

void RunRecorder::BeginScene() { hasher.emplace(); }

void RunRecorder::Attach(Scene& scene, WindowRun* window) {
    // The current source becomes the inner one first: after SetSource the system would hand back
    // the recorder itself, which would then read from itself.
    if (InputSystem* system = scene.GetSystem<InputSystem>()) {
        input.SetInner(system->Source());
        system->SetSource(&input);
    }
    if (window)
        window->SetFrameFilter([this](double seconds, BackgroundTrip& trip) { return BeginFrame(seconds, trip); });
}

// The game gets the time made from the ticks, not the one that came in. The replay works from the
// same ticks, so rounding cannot drive the two runs apart.
double RunRecorder::BeginFrame(double seconds, const BackgroundTrip& trip) {
    // Fullness is read before and after opening the frame, so the hash is taken once, in the frame
    // where the stream runs out, and before that frame is played.
    const bool wasFull = input.IsFull();
    const uint32_t ticks = clock.Next(seconds);
    input.BeginFrame(ticks, TripBitsOf(trip), InterfaceScale());
    if (input.IsFull() && !wasFull && hasher) {
        // The replay can play what was recorded; its hash is the trace's up to here.
        hashWhenFull = hasher->Hash();
        Log::Warning("The run's recording is full after " + std::to_string(input.FramesRecorded()) +
                     " frames; the rest of the run is not recorded");
    }
    if (trip.wentToBackground && keep && played)
        KeepInLibrary(); // a phone may end a backgrounded app without notice
    return FrameTicks::ToSeconds(ticks);
}

void RunRecorder::EndFrame(Scene& scene) {
    input.EndFrame();
    // A width of 0 means not noted yet. The first size found stays, even if the window is resized
    // later.
    if (recording.screenWidth == 0)
        if (const UiSystem* ui = scene.GetSystem<UiSystem>()) {
            recording.screenWidth = static_cast<uint16_t>(ui->ScreenSize().x);
            recording.screenHeight = static_cast<uint16_t>(ui->ScreenSize().y);
        }
    if (!ready && IsReady()) {
        ready = true;
        // The number of the frame just played. If the game gets ready in frame 120, 120 is stored,
        // and the replay's BeforeFrame meets it while the count is still 119.
        recording.readyFrame = static_cast<uint32_t>(Time::frameCount());
        recording.settingsHash = SettingsHash();
    }
    if (!played && LevelController::Instance && LevelController::Instance->CurrentLevel)
        played = true;
}

// Builds the file from the state so far and lets the recording go on, so it may be called several
// times in a run. An empty string means the file is over the limit, and callers then write
// nothing.
std::string RunRecorder::Bytes() {
    recording.frames = input.FramesRecorded();
    // Frames and hash must cover the same stretch. Once the stream is full the live hash runs on
    // with the game, so the saved one is written. Without a hasher it is 0.
    recording.traceHash = input.IsFull() ? hashWhenFull : (hasher ? hasher->Hash() : 0);
    recording.input = input.Stream().Bytes();
    if (GameManager::Instance)
        identity.difficulty = static_cast<int32_t>(GameManager::Instance->DifficultyLevel);
    // An earlier call may have left its sections here, and a second set would be added to them.
    recording.sections.clear();
    recording.sections.emplace_back(RunIdentity::SectionName, identity.Write());
    if (GhostPaceRecorder::Instance)
        clears = GhostPaceRecorder::Instance->ClearedLevels();
    recording.sections.emplace_back(GhostPaceSection::Name, GhostPaceSection::Write(clears));
    std::string bytes = InputRecordingFile::Write(recording);
    // The stream has its own cap of 2 MiB, but start files and paces come on top, so the total is
    // checked here.
    if (bytes.size() > InputRecordingFile::MaxBytes) {
        Log::Error("The run's replay is not written: it would be " + std::to_string(bytes.size()) + " bytes");
        return {};
    }
    return bytes;
}

void RunRecorder::KeepInLibrary() {
    std::string bytes = Bytes();
    if (!bytes.empty())
        ReplayLibrary::Keep(libraryFolder, libraryName, std::move(bytes));
}

std::optional<fs::path> RunRecorder::Finish() {
    input.EndFrame();
    if (hasher)
        hasher->Stop();
    if (!file.empty()) {
        const fs::path path = DataFolder::Absolute(file);
        std::string bytes = Bytes();
        if (auto fault = DataFolder::CreatePrivateFolder(path.parent_path()))
            Log::Error("Cannot record the run into " + file + ": " + *fault);
        else if (!bytes.empty() && DataFolder::WriteFileAtomic(path, bytes))
            Log::Info("Recorded " + file + ": " + std::to_string(recording.frames) + " frames, " +
                      std::to_string(bytes.size()) + " bytes, trace hash " + TraceHasher::ToHex(recording.traceHash));
    }
    if (!keep || !played)
        return std::nullopt;
    // Also refreshes clears, through Bytes, even when no --record file was asked for; the judging
    // below needs them.
    KeepInLibrary();
    // This run's file may still wait for the writer: it is judged from what it holds, the others
    // from their files.
    const fs::path kept = libraryFolder / libraryName;
    const LevelPace* ownBest = nullptr;
    ReplayLibrary::BestRun({ReplayLibrary::KeptRun{kept, clears}}, &ownBest);
    if (!ownBest)
        return std::nullopt;
    std::vector<ReplayLibrary::KeptRun> others = ReplayLibrary::Load(libraryFolder);
    // This run's file may already be in the folder, from an earlier keep for instance. Left in the
    // list, the run would be measured against itself.
    std::erase_if(others, [&kept](const ReplayLibrary::KeptRun& run) { return run.path == kept; });
    const LevelPace* othersBest = nullptr;
    ReplayLibrary::BestRun(others, &othersBest);
    if (othersBest && !ReplayLibrary::IsBetterClear(*ownBest, *othersBest))
        return std::nullopt;
    return kept;
}

// RunReplayer --------------------------------------------------------------------------------------

RunReplayer::RunReplayer(std::string path, InputRecording recording, RunIdentity identity)
    : path(std::move(path)), recording(std::move(recording)), identity(std::move(identity)) {
    // The parameter of the same name has been moved from, so the member has to be named through
    // this.
    player = std::make_unique<InputPlayer>(this->recording.input, this->recording.frames);
}

std::unique_ptr<RunReplayer> RunReplayer::Open(const std::string& path) {
    FileRead file = DataFolder::ReadFile(DataFolder::Absolute(path), InputRecordingFile::MaxBytes);
    Result<InputRecording> recording = file.Status == FileRead::StatusEnum::Read
                                           ? InputRecordingFile::Read(file.Bytes)
                                           : Result<InputRecording>::Failure(ReadFault(file));
    // Points into the decoded recording, so the identity must be read from it before the recording
    // is moved out below.
    const std::string* section = recording ? recording->Section(RunIdentity::SectionName) : nullptr;
    Result<RunIdentity> identity =
        section ? RunIdentity::Read(*section) : Result<RunIdentity>::Failure("it has no run section");
    if (!recording || !identity) {
        Log::Error("Cannot play the replay " + path + ": " + (recording ? identity.Error() : recording.Error()));
        return nullptr;
    }
    // The constructor is private and out of reach for std::make_unique, hence the plain new, owned
    // at once.
    return std::unique_ptr<RunReplayer>(new RunReplayer(path, std::move(*recording), std::move(*identity)));
}

bool RunReplayer::Prepare(AppOptions& run, const fs::path& playerData) {
    folder.emplace();
    if (folder->Path().empty() || !identity.RestoreStartFiles(folder->Path())) {
        Log::Error("Cannot play the replay " + path + ": no folder for its files");
        return false;
    }
    // The settings the player's game would start from, without touching the player's folder.
    FileRead cache = DataFolder::ReadFile(playerData / SettingsCacheName, RemoteSettingsOptions{}.maxDocumentBytes);
    if (cache.Status == FileRead::StatusEnum::Read)
        DataFolder::ReplaceFile(folder->Path() / SettingsCacheName, cache.Bytes);
    run.dataDir = folder->Path().string();
    run.seed = recording.seed;
    // A stored 0 means that no shortcut was taken, so the option stays empty instead of naming
    // level 0. A run recorded with --level 12 and no bot gives 12.
    run.level = identity.startLevel > 0 ? std::optional<int32_t>(identity.startLevel) : std::nullopt;
    run.difficulty = DifficultyName(identity.startDifficulty);
    run.noVideos = !identity.videos;
    run.autoplay = false;
    DeviceLanguage::SetOverride({static_cast<SystemLanguage>(identity.language), identity.culture});
    // The recorded run's dates: its start, and game time since.
    Clock::SetOverride([start = recording.startUtcTicks] {
        // Game time moves this clock, not real time: after 90 seconds of play it shows the start
        // plus 90 × TicksPerSecond, however fast the replay runs.
        return start + static_cast<int64_t>(std::llround(Time::timeAsDouble() * Clock::TicksPerSecond));
    });
    Log::Info("Replay " + path + ": " + std::to_string(recording.frames) + " frames, seed " +
              std::to_string(recording.seed) + ", recorded by " + recording.build);
    if (recording.build != BuildIdentity())
        Log::Warning("The replay " + path + " was recorded by another build (" + recording.build + "; this is " +
                     BuildIdentity() + "); it plays on as far as it can");
    return true;
}

void RunReplayer::BeginScene() { hasher.emplace(); }

void RunReplayer::Attach(Scene& scene, WindowRun* window) {
    if (identity.autoplay) {
        // The recorded program's bot objects took numbers every later object follows; here they
        // only take them.
        GameObject* object = scene.CreateObject("Autoplay");
        // Switched off before the components are added, so neither is added to an active object.
        object->SetActive(false);
        object->AddComponent<Bot>();
        object->AddComponent<AutoplayDriver>();
    }
    if (InputSystem* system = scene.GetSystem<InputSystem>())
        system->SetSource(player.get());
    if (!window && recording.screenWidth > 0 && recording.screenHeight > 0)
        scene.AddSystem<RecordedScreen>(recording.screenWidth, recording.screenHeight);
    // The window's own time and trip are dropped for the recorded ones. The player has to move on
    // first, since Frame and FrameSeconds are read for the frame it moved to.
    if (window)
        window->SetFrameFilter([this](double, BackgroundTrip& trip) {
            player->BeginFrame(InterfaceScale());
            trip = TripOf(player->Frame().trips);
            return player->FrameSeconds();
        });
}

void RunReplayer::BeforeFrame() {
    const uint64_t frame = Time::frameCount() + 1;
    // A ready frame of 0 says the recorded run never got ready, and completions are then held for
    // the whole replay. With 120, frames 1 to 119 are held and 120 is the first that is not.
    const bool before = recording.readyFrame == 0 || frame < recording.readyFrame;
    MainThread::Hold(before);
    // A replay can run faster than its recording, so the fetch may still be under way here.
    // Waiting lets its result arrive in this frame instead of a later one; a game already ready
    // needs no wait.
    if (!before && !IsReady() && RemoteSettings::Current().IsFetching())
        MainThread::WaitForPending(ReadyFrameHold);
}

// Does without a window what the filter in Attach does with one, and applies the trips itself, as
// no window is there to act on them.
double RunReplayer::BeginFrame() {
    player->BeginFrame(InterfaceScale());
    background.Apply(TripOf(player->Frame().trips));
    return player->FrameSeconds();
}

void RunReplayer::AfterFrame() {
    // Settings can be compared only once the game is ready, the moment at which the recorder took
    // its hash. A difference only warns; the trace hash decides in Finish.
    if (settingsChecked || !IsReady())
        return;
    settingsChecked = true;
    if (SettingsHash() != recording.settingsHash)
        Log::Warning("The replay " + path +
                     " was recorded with other tables or remote settings; it plays on as far "
                     "as it can");
}

int RunReplayer::Finish() {
    MainThread::Hold(false);
    const uint64_t played = hasher ? hasher->Hash() : 0;
    if (hasher)
        hasher->Stop();
    const uint32_t frames = player->FramesPlayed();
    // The hash of a part says nothing about the whole, so 500 of 900 frames is neither a match nor
    // a mismatch, and the exit code is 0.
    if (frames < recording.frames) {
        std::printf("replay: stopped after %u of %u frames; the trace is not compared\n", frames, recording.frames);
        return 0;
    }
    const bool matched = played == recording.traceHash;
    if (matched)
        std::printf("replay: the trace hash matched (%s), %u frames\n", TraceHasher::ToHex(played).c_str(), frames);
    else
        std::printf("replay: the trace hash did not match: recorded %s, played %s (%u frames)\n",
                    TraceHasher::ToHex(recording.traceHash).c_str(), TraceHasher::ToHex(played).c_str(), frames);
    std::fflush(stdout);
    return matched ? 0 : ReplayMismatchExitCode;
}

uint32_t RunReplayer::FilmStartFrame() const {
    const std::string* section = recording.Section(GhostPaceSection::Name);
    Result<std::vector<LevelPace>> levels =
        section ? GhostPaceSection::Read(*section) : Result<std::vector<LevelPace>>::Failure("none");
    // A replay without paces, or with a section that cannot be read, gives 0 just as one without a
    // clear does.
    if (!levels)
        return 0;
    const ReplayLibrary::KeptRun run{fs::path(path), std::move(*levels)};
    const LevelPace* best = nullptr;
    ReplayLibrary::BestRun({run}, &best);
    return best ? best->loadFrame : 0;
}

// Filming ------------------------------------------------------------------------------------------

void FilmBestRunInBackground(const fs::path& replay, const AppOptions& options) {
    const fs::path clip = ReplayLibrary::BestClipPath();
    std::vector<std::string> arguments = {"quillrun",      "--headless",  "--replay",   replay.string(),
                                          "--record-clip", clip.string(), "--data-dir", DataFolder::Path().string()};
    if (!options.settingsUrl.empty()) {
        arguments.push_back("--settings-url");
        arguments.push_back(options.settingsUrl);
    }
    // These pointers lead into the strings of arguments, so that vector must stay unchanged until
    // the spawn has returned. The closing null marks the end of the list.
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    // Keeps the child's output out of the game's and gives it nothing to read.
    for (int stream : {0, 1, 2})
        posix_spawn_file_actions_addopen(&files, stream, "/dev/null", stream == 0 ? O_RDONLY : O_WRONLY, 0);
    pid_t child = 0;
    // On Linux this path is the running executable, so the same build makes the film, whatever the
    // working folder. The call returns an error number, 0 for success, and does not wait for the
    // film to end.
    const int failed = posix_spawn(&child, "/proc/self/exe", &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    if (failed != 0)
        Log::Warning("The best run is not filmed for the house videos: the film's process did not start");
    else
        Log::Info("Filming the best run for the house videos into " + clip.string());
}

} // namespace quill
