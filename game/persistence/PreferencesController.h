// PreferencesController: the player's choices that are no part of the game's five save files
// (which stay as they are), kept as a small JSON object in "Preferences.json" in the data folder:
// whether the ghost of the best run races the player ("GhostRun", on by default). Loaded when
// the controller awakes; every change is saved at once through SaveWriter, atomically as the
// save files are. Members this build does not know are kept as they were. A file that cannot be
// read or is no such object is moved aside (one log line) and the defaults are used.
#pragma once

#include "engine/core/SingleInstance.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <string_view>

namespace quill {

class PreferencesController : public SingleInstance<PreferencesController> {
public:
    static constexpr std::string_view FileName = "Preferences.json";
    /// Larger files are not ours.
    static constexpr uintmax_t MaxFileSize = 64 * 1024;

    /// The file in the data folder in use.
    static std::filesystem::path FilePath();

    bool GhostRun() const { return ghostRun; }
    /// Changes the choice and saves it.
    void SetGhostRun(bool on);

protected:
    void Awake() override;

private:
    void Load();
    void Save() const;

    bool ghostRun = true;
    // The file as read, so that members this build does not know are written back as they were.
    nlohmann::ordered_json document = nlohmann::ordered_json::object();
};

} // namespace quill
