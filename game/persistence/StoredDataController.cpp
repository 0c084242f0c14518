/*
 * Stores five typed records, one file each, and protects files it cannot use. Loading runs from
 * LoadRecord through LoadData: clear temporaries, read, decode the stream, build the record. A
 * failure after the file was found sends it to MoveAside. If moving fails too, the path joins
 * KeptFiles, and from then on SaveData and ClearDataAtPath leave that file alone for the rest of
 * the run. Writes and removals go through SaveWriter, which may still have a save pending. The
 * path cache and the kept list are unguarded statics, so calls must not overlap between threads.
 */
#include "game/persistence/StoredDataController.h"

#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/SaveWriter.h"
#include "game/persistence/NrbfReader.h"
#include "game/persistence/RoundTripDate.h"

#include <algorithm>
#include <array>
#include <vector>

namespace quill {

namespace {

namespace fs = std::filesystem;
using C = StoredDataController;

// The order must match `names` in InDataFolder, since the values index that array and the cached
// paths; FileCount has to stay last because it sizes both.
enum FileIndex : size_t { PlayerFile, MusicFile, SFXFile, AchievementFile, SavedGameFile, FileCount };

// A save must not allocate its path: the five are joined once per data folder.
const fs::path& InDataFolder(FileIndex index) {
    static constexpr std::array<std::string_view, FileCount> names = {
        C::PlayerDataFile, C::MusicDataFile, C::SFXDataFile, C::AchievementDataFile, C::SavedGameDataFile};
    // Optional, so that the first call fills the paths whatever the folder's text is.
    static std::optional<std::string> folder;
    static std::array<fs::path, FileCount> paths;
    // A reference to the path's own string: comparing it with the cached folder copies nothing.
    const std::string& current = DataFolder::Path().native();
    if (!folder || *folder != current) {
        folder = current;
        for (size_t i = 0; i < FileCount; ++i)
            paths[i] = fs::path(current + std::string(names[i]));
    }
    // The reference stays valid, but the path behind it is replaced when the data folder changes.
    // Copy it to remember a file across such a change.
    return paths[index];
}

// Files that could be neither read nor moved aside: what they hold may be all the player has.
std::vector<fs::path>& KeptFiles() {
    // Entries are added and not removed, and they live in memory only, so the next run tries the
    // file afresh.
    static std::vector<fs::path> kept;
    return kept;
}

bool IsKept(const fs::path& path) {
    const auto& kept = KeptFiles();
    return std::find(kept.begin(), kept.end(), path) != kept.end();
}

// "20240305T102030.1234567Z": the round-trip time without the separators that file names
// handle badly.
std::string FileNameTime() {
    std::string time = RoundTripDate::UtcNow().ToRoundTripString();
    std::erase_if(time, [](char c) { return c == '-' || c == ':'; });
    return time;
}

} // namespace

const fs::path& StoredDataController::PlayerDataPath() { return InDataFolder(PlayerFile); }
const fs::path& StoredDataController::MusicDataPath() { return InDataFolder(MusicFile); }
const fs::path& StoredDataController::SFXDataPath() { return InDataFolder(SFXFile); }
const fs::path& StoredDataController::AchievementDataPath() { return InDataFolder(AchievementFile); }
const fs::path& StoredDataController::SavedGameDataPath() { return InDataFolder(SavedGameFile); }

// False means the file is kept and nothing was written. True means the bytes were handed to
// SaveWriter, not that they have reached the disk.
bool StoredDataController::SaveData(const fs::path& path, std::string bytes) {
    if (IsKept(path))
        return false;
    SaveWriter::Write(path, std::move(bytes));
    return true;
}

std::optional<NrbfStream> StoredDataController::LoadData(const fs::path& path) {
    // A save killed mid-write leaves its temporary file beside the real one.
    DataFolder::RemoveStaleTemporaries(path);
    FileRead file = SaveWriter::Read(path, MaxFileSize);
    // A missing file is normal, as on a first run, so it is only noted and nothing is set aside.
    // Any other status but Read counts as an unusable file.
    if (file.Status == FileRead::StatusEnum::NotFound) {
        Log::Info("Save file not found in " + path.string());
        return std::nullopt;
    }
    if (file.Status != FileRead::StatusEnum::Read) {
        MoveAside(path, file.Reason);
        return std::nullopt;
    }
    auto stream = NrbfReader::Decode(file.Bytes);
    if (!stream) {
        MoveAside(path, stream.Error());
        return std::nullopt;
    }
    return std::move(*stream);
}

void StoredDataController::ClearDataAtPath(const fs::path& path) {
    // A kept file is guarded against deletion just as it is against saves.
    if (!IsKept(path))
        SaveWriter::Remove(path);
}

// Covers the player, SFX and music files only; achievements and the saved game stay and have their
// own clear methods.
void StoredDataController::ClearAllData() {
    ClearPlayerData();
    ClearSFXData();
    ClearMusicData();
}

std::optional<fs::path> StoredDataController::MoveAside(const fs::path& path, std::string_view reason) {
    // A save of this file may still be on its way; what is set aside must be what the disk holds.
    SaveWriter::Flush();
    // The time in the suffix, down to 100 ns, keeps files set aside at different moments apart.
    Result<fs::path> aside = DataFolder::MoveAside(path, ".corrupt-" + FileNameTime());
    std::string line = "Save file " + path.string() + " is unusable (" + std::string(reason) + "); ";
    if (!aside) {
        // Loading the same file again can fail here again, so the path is added only once.
        if (!IsKept(path))
            KeptFiles().push_back(path);
        Log::Error(line + "could not move it aside (" + aside.Error() +
                   "), so it is kept as it is and this run does not save over it");
        return std::nullopt;
    }
    Log::Error(line + "moved it to " + aside->string());
    return *aside;
}

// The file can fail on two levels: LoadData has already dealt with bytes that are no valid stream,
// so its empty result is just passed on. A valid stream that does not fit this record is set aside
// here.
template <class Record>
std::optional<Record> StoredDataController::LoadRecord(const fs::path& path) {
    std::optional<NrbfStream> stream = LoadData(path);
    if (!stream)
        return std::nullopt;
    auto record = Record::FromStream(*stream);
    if (!record) {
        MoveAside(path, record.Error());
        return std::nullopt;
    }
    return std::move(*record);
}

// The save methods return SaveData's answer, so false tells the caller that this file is kept and
// the record was not stored.
bool StoredDataController::SavePlayerData(const PlayerData& record) {
    return SaveData(PlayerDataPath(), record.Encode());
}
std::optional<PlayerData> StoredDataController::LoadPlayerData() { return LoadRecord<PlayerData>(PlayerDataPath()); }
void StoredDataController::ClearPlayerData() { ClearDataAtPath(PlayerDataPath()); }

bool StoredDataController::SaveMusicData(const MusicData& record) { return SaveData(MusicDataPath(), record.Encode()); }
std::optional<MusicData> StoredDataController::LoadMusicData() { return LoadRecord<MusicData>(MusicDataPath()); }
void StoredDataController::ClearMusicData() { ClearDataAtPath(MusicDataPath()); }

bool StoredDataController::SaveSFXData(const SFXData& record) { return SaveData(SFXDataPath(), record.Encode()); }
std::optional<SFXData> StoredDataController::LoadSFXData() { return LoadRecord<SFXData>(SFXDataPath()); }
void StoredDataController::ClearSFXData() { ClearDataAtPath(SFXDataPath()); }

bool StoredDataController::SaveAchievementData(const AchievementData& record) {
    return SaveData(AchievementDataPath(), record.Encode());
}
std::optional<AchievementData> StoredDataController::LoadAchievementData() {
    return LoadRecord<AchievementData>(AchievementDataPath());
}
void StoredDataController::ClearAchievementData() { ClearDataAtPath(AchievementDataPath()); }

// SavedGameController calls this after each level load, so the file holds the level entered last.
bool StoredDataController::SaveGameData(const SavedGameData& record) {
    return SaveData(SavedGameDataPath(), record.Encode());
}
std::optional<SavedGameData> StoredDataController::LoadSavedGameData() {
    return LoadRecord<SavedGameData>(SavedGameDataPath());
}
// If the file is kept it survives this call, and the next run will try to load it again.
void StoredDataController::ClearSavedGameData() { ClearDataAtPath(SavedGameDataPath()); }

} // namespace quill
