// RunIdentity: what a replay must know of the game to start its run as the recorded one
// started, kept as the replay's "run" section: the difficulty played, the shortcut past the
// menus the run began with (a level and its difficulty), whether the program's bot objects were
// in the scene (a replay builds them too, switched off, so that every later object has the same
// number), whether rewarded videos could play, the device language, and the player's files as
// they were at the start (the five save files and the preferences). With them goes the hash of
// the tables and remote settings in force, which tells a replay that its game was tuned
// differently.
#pragma once

#include "engine/core/Result.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quill {

struct RunIdentity {
    static constexpr const char* SectionName = "run";
    /// Files above this are not copied into a replay (the game's own are a few hundred bytes).
    static constexpr uintmax_t MaxStartFileBytes = 256 * 1024;

    int32_t difficulty = 1;
    /// The level the run started a new game at past the menus; 0: it began at the main menu.
    int32_t startLevel = 0;
    int32_t startDifficulty = 1;
    bool autoplay = false;
    bool videos = true;
    /// The device language (engine/platform/DeviceLanguage.h's value and culture name).
    int32_t language = 0;
    std::string culture;
    /// File name in the data folder, and its bytes at the start.
    std::vector<std::pair<std::string, std::string>> startFiles;

    std::string Write() const;
    static Result<RunIdentity> Read(std::string_view bytes);

    /// Reads the player's files from `dataFolder` (those that exist and are small enough).
    void CaptureStartFiles(const std::filesystem::path& dataFolder);
    /// Writes the start files into `folder`; false, with one log line, when one cannot be written.
    bool RestoreStartFiles(const std::filesystem::path& folder) const;

    /// The names of the files a run starts from, in the data folder.
    static std::vector<std::string_view> StartFileNames();
};

/// The hash of the shipped tables and of every remote value in force (call once the game is
/// ready): two runs with the same hash were tuned alike.
uint64_t SettingsHash();

} // namespace quill
