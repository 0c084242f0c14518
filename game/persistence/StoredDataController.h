// StoredDataController: the game's five local files, one record each, in the data folder. Every
// save writes a temporary file beside the old one, flushes it and renames it over, so a crash
// leaves the old or the new file, never a torn one. A file that cannot be decoded, or that holds
// another record, loads as none and is first moved aside ("player.data.corrupt-<UTC time>") so
// that the next save does not destroy what the player had. All operations are static; main
// thread only.
#pragma once

#include "engine/core/SingleInstance.h"
#include "game/persistence/Nrbf.h"
#include "game/persistence/StoredRecords.h"

#include <filesystem>
#include <optional>
#include <string_view>

namespace quill {

class StoredDataController : public SingleInstance<StoredDataController> {
public:
    static constexpr std::string_view PlayerDataFile = "/player.data";
    static constexpr std::string_view MusicDataFile = "/music.data";
    static constexpr std::string_view SFXDataFile = "/sfx.data";
    static constexpr std::string_view AchievementDataFile = "/achievement.data";
    static constexpr std::string_view SavedGameDataFile = "/savedgame.data";
    /// Larger files are not records of ours (they are a few hundred bytes) and are moved aside.
    static constexpr uintmax_t MaxFileSize = 16u << 20;

    /// The data folder followed by the file name.
    static std::filesystem::path PlayerDataPath();
    static std::filesystem::path MusicDataPath();
    static std::filesystem::path SFXDataPath();
    static std::filesystem::path AchievementDataPath();
    static std::filesystem::path SavedGameDataPath();

    /// Replaces the file at `path` with `bytes` atomically, creating the data folder (user-only
    /// permissions) if needed. False with a log line when it could not be written; the old file
    /// is then untouched.
    static bool SaveData(const std::filesystem::path& path, std::string_view bytes);
    /// The decoded stream in the file. None when there is no file (logs "Save file not found in "
    /// and the path) or when it cannot be decoded (moved aside, one log line).
    static std::optional<NrbfStream> LoadData(const std::filesystem::path& path);
    /// Deletes the file if it exists.
    static void ClearDataAtPath(const std::filesystem::path& path);
    /// Deletes the player, effects and music files (the achievement and saved-game files stay).
    static void ClearAllData();

    static bool SavePlayerData(const PlayerData& record);
    /// None when missing or unusable (an unusable file is moved aside with one log line).
    static std::optional<PlayerData> LoadPlayerData();
    static void ClearPlayerData();

    static bool SaveMusicData(const MusicData& record);
    static std::optional<MusicData> LoadMusicData();
    static void ClearMusicData();

    static bool SaveSFXData(const SFXData& record);
    static std::optional<SFXData> LoadSFXData();
    static void ClearSFXData();

    static bool SaveAchievementData(const AchievementData& record);
    static std::optional<AchievementData> LoadAchievementData();
    static void ClearAchievementData();

    static bool SaveGameData(const SavedGameData& record);
    static std::optional<SavedGameData> LoadSavedGameData();
    static void ClearSavedGameData();

    /// Moves an unusable file to "<path>.corrupt-<UTC time>" and logs one line with `reason`.
    /// Returns the new path, or none when it could not be moved (also logged, same line).
    static std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& path, std::string_view reason);

private:
    template <class Record>
    static std::optional<Record> LoadRecord(const std::filesystem::path& path);
};

} // namespace quill
