// The program's recorded runs and replays. RunRecorder records a run as it plays (with --record
// into a file, and in normal play into the player's last runs, game/replay/ReplayLibrary.h): the
// player's files it started from, the seed, the frame times, the pointer through an
// InputRecorder, the settings hash once the game is ready and the trace hash at the end.
// RunReplayer plays such a file: it starts the run as the recording did (a temporary data folder
// with the recorded files, the seed, the language, the clock of the recorded start, the bot's
// objects switched off), delivers the start-up fetch in the frame the recording did, gives the
// game the recorded input and frame times, and at the end says whether the trace hash matched.
// Both are driven by RunScene once a frame; in a window through WindowRun's frame filter.
#pragma once

#include "app/App.h"
#include "app/TemporaryFolder.h"
#include "app/WindowRun.h"
#include "engine/core/TraceHash.h"
#include "engine/input/InputPlayer.h"
#include "engine/input/InputRecorder.h"
#include "engine/input/InputRecording.h"
#include "engine/input/InputRecordingFile.h"
#include "game/replay/GhostPace.h"
#include "game/replay/RunIdentity.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quill {

class Scene;

/// The replay's trace hash differed from the recording's.
inline constexpr int ReplayMismatchExitCode = 7;
/// The replay file was refused (unreadable, damaged, too large, from a newer version).
inline constexpr int ReplayRefusedExitCode = 8;

class RunRecorder {
public:
    /// The input stream's share of a replay; the rest holds the start files and the paces.
    static constexpr size_t MaxStreamBytes = 2u << 20;

    /// Starts recording a run from `seed`, before its scene is built (the player's files are
    /// read now, as the run starts from them). `file`: --record's, or empty; `keep`: the run
    /// goes to the player's last runs.
    RunRecorder(const AppOptions& options, int32_t seed, std::string file, bool keep);

    /// Hashes the trace from here on; call right before the scene is built.
    void BeginScene();
    /// Stands between the input system and the source it has now; in a window, also decides each
    /// frame's time.
    void Attach(Scene& scene, WindowRun* window);
    /// Opens a frame of `seconds` (headless: the fixed step) and `trips`; returns the seconds to tick.
    double BeginFrame(double seconds, const BackgroundTrip& trip);
    /// Codes the frame; notes what the run shows once: its screen, the frame it became ready
    /// in with the settings in force, whether a level was played.
    void EndFrame(Scene& scene);
    /// Writes the replay: to --record's file, and to the last runs when a level was played.
    /// Returns the kept replay when it is now the player's best (it is to be filmed).
    std::optional<std::filesystem::path> Finish();

private:
    std::string Bytes();
    void KeepInLibrary();

    std::string file;
    bool keep;
    InputRecording recording;
    RunIdentity identity;
    InputRecorder input{MaxStreamBytes};
    FrameTickClock clock;
    std::optional<TraceHasher> hasher;
    uint64_t hashWhenFull = 0;
    bool played = false;
    bool ready = false;
    std::filesystem::path libraryFolder;
    std::string libraryName;
    std::vector<LevelPace> clears; // the levels cleared in the run, as last written
};

class RunReplayer {
public:
    /// Reads and checks the replay at `path`; null, with one log line, when it is refused.
    static std::unique_ptr<RunReplayer> Open(const std::string& path);

    /// Sets up `run` and the process as the recording's run started (data folder, seed, language,
    /// clock, the shortcut past the menus, videos); `playerData`: where the player's settings
    /// cache is. False, with one log line, when the run cannot be set up.
    bool Prepare(AppOptions& run, const std::filesystem::path& playerData);
    /// Hashes the trace from here on; call right before the scene is built.
    void BeginScene();
    /// Adds what the recorded program had in the scene (the bot's objects, switched off), makes
    /// the recording the input source, and gives a headless scene the recorded screen; in a
    /// window, decides each frame's time and trips.
    void Attach(Scene& scene, WindowRun* window);
    bool HasFrames() const { return player->FramesPlayed() < recording.frames; }
    /// Before each frame: holds the outside services' completions until the recorded ready frame.
    void BeforeFrame();
    /// Headless: moves to the next recorded frame, applies its trips; returns its seconds.
    double BeginFrame();
    /// Notes once whether the settings in force are the recording's.
    void AfterFrame();
    /// Says (stdout) whether the trace matched; returns the exit code.
    int Finish();
    /// The frame a film of the replay starts at: where its best clear was loaded (0: none).
    uint32_t FilmStartFrame() const;
    const InputRecording& Recording() const { return recording; }

private:
    RunReplayer(std::string path, InputRecording recording, RunIdentity identity);

    std::string path;
    InputRecording recording;
    RunIdentity identity;
    std::unique_ptr<InputPlayer> player;
    std::optional<TemporaryFolder> folder;
    std::optional<TraceHasher> hasher;
    BackgroundPause background;
    bool settingsChecked = false;
};

/// Films the replay at `replay` into the player's best clip in a process of its own, so that the
/// game never waits for it; one log line when it cannot start. `options`: the run's, for its
/// data folder and settings source.
void FilmBestRunInBackground(const std::filesystem::path& replay, const AppOptions& options);

} // namespace quill
