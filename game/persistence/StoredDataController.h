// StoredDataController: the game's five local files, one record each, in the data folder. A save
// hands its encoded bytes to SaveWriter and returns; the writer thread puts them in a temporary
// file beside the old one, flushes it and renames it over, so a crash leaves the old or the new
// file, never a torn one, and a load sees a save that is still waiting. A file that cannot be
// read or decoded, or that holds another record, loads as none and is first moved aside
// ("player.data.corrupt-<UTC time>") so that the next save does not destroy what the player had;
// when even that fails it stays as it is and this run does not save over it. All operations are
// static; main thread only.
#pragma once

#include "engine/core/SingleInstance.h"
#include "game/persistence/Nrbf.h"
#include "game/persistence/StoredRecords.h"

#include <filesystem>
#include <optional>
#include <string>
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

    /// The data folder followed by the file name; computed once per data folder, valid until the
    /// folder changes.
    static const std::filesystem::path& PlayerDataPath();
    static const std::filesystem::path& MusicDataPath();
    static const std::filesystem::path& SFXDataPath();
    static const std::filesystem::path& AchievementDataPath();
    static const std::filesystem::path& SavedGameDataPath();

    /// Queues `bytes` to replace the file at `path` atomically (SaveWriter), creating the data
    /// folder (user-only permissions) if needed; a write that fails later is logged by the
    /// writer and leaves the old file untouched. False, and nothing queued, for a file that this
    /// run keeps as it is (see LoadData).
    static bool SaveData(const std::filesystem::path& path, std::string bytes);
    /// The decoded stream in the file, or in a save of it that is still waiting. None when there
    /// is no file (logs "Save file not found in " and the path), and when it cannot be read or
    /// decoded: it is then moved aside (one log line), or, if that fails too, kept and never
    /// saved over or deleted in this run (one log line).
    static std::optional<NrbfStream> LoadData(const std::filesystem::path& path);
    /// Queues the deletion of the file, if it exists (not of one that this run keeps).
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
    /// Returns the new path, or none when it could not be moved: the file is then kept as it is
    /// and SaveData and ClearDataAtPath leave it alone for the rest of the run (same line).
    static std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& path, std::string_view reason);

private:
    template <class Record>
    static std::optional<Record> LoadRecord(const std::filesystem::path& path);
};

} // namespace quill
