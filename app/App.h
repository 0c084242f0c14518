// The program: command-line options and the run loop, headless or in a window (see WindowRun).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace quill {

struct AppOptions {
    bool headless = false;
    /// Frames to run; 0 runs until the game asks to quit.
    int64_t frames = 0;
    std::optional<int32_t> seed;
    bool traceEvents = false;
    /// Empty: $QUILLRUN_SETTINGS_URL, else no remote source.
    std::string settingsUrl;
    /// Rewarded videos unavailable instead of the house clip.
    bool noVideos = false;
    /// Game services unavailable (sign-in fails) instead of the local database.
    bool noGameServices = false;
    /// Empty: the platform default data folder.
    std::string dataDir;
    /// Analytics upload endpoint (https:// only); empty: the remote setting "Analytics_Url".
    /// Either way nothing is uploaded unless the player allowed it.
    std::string analyticsUrl;
    /// Start a new game at this level once the game is ready (as the menus' new game does).
    std::optional<int32_t> level;
    /// Difficulty of that new game: "Easy", "Normal" or "Hard".
    std::string difficulty = "Normal";
    /// A bot plays `levels` levels from level 1 through the input layer.
    bool autoplay = false;
    int levels = 1;
    float botSkill = 1.0f;
    /// Overrides the finger speed the skill gives (world units per second); 0 keeps it.
    float botSpeed = 0.0f;
    /// Render offscreen and write the last of `frames` frames to this PNG file.
    std::string screenshot;
    /// Device language override: a language name ("French", "Hindi") or a locale ("pt_BR"); empty: the system's.
    std::string language;
    /// Non-empty: play this script (app/script/ScriptParser.h); its end ends the run.
    std::string script;
    /// Non-empty: film the house videos' clip into this file (with --headless) and end the run.
    std::string recordClip;
    /// Seconds that --record-clip films (the house clip's length unless a test asks for less).
    float clipSeconds = 15.0f;
    /// Headless only; non-empty: write what the game plays to this WAV file.
    std::string audioOut;
    /// Window (or screenshot) size in points.
    int width = 450;
    int height = 800;
    /// --size was given (a replay otherwise opens at its recording's size).
    bool sizeGiven = false;
    /// Non-empty: record the run into this replay file.
    std::string record;
    /// Non-empty: play this replay instead of a player (app/ReplayRun.h).
    std::string replay;
};

/// Parses the command line into `options`. Returns -1 to go on, or the exit code to return
/// at once (0 after --help, 2 after a usage error, with the message printed).
int ParseCommandLine(int argc, char** argv, AppOptions& options);

/// Runs the game with `options`; returns the process exit code.
int RunApp(const AppOptions& options);

} // namespace quill
