#include "game/persistence/StoredDataController.h"

#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"
#include "game/persistence/NrbfReader.h"
#include "game/persistence/RoundTripDate.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace quill {

namespace {

namespace fs = std::filesystem;

fs::path InDataFolder(std::string_view file) { return fs::path(DataFolder::Path().string() + std::string(file)); }

// "20240305T102030.1234567Z": the round-trip time without the separators that file names
// handle badly.
std::string FileNameTime() {
    std::string time = RoundTripDate::UtcNow().ToRoundTripString();
    std::erase_if(time, [](char c) { return c == '-' || c == ':'; });
    return time;
}

std::optional<std::string> ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (in.bad())
        return std::nullopt;
    return std::move(bytes).str();
}

} // namespace

fs::path StoredDataController::PlayerDataPath() { return InDataFolder(PlayerDataFile); }
fs::path StoredDataController::MusicDataPath() { return InDataFolder(MusicDataFile); }
fs::path StoredDataController::SFXDataPath() { return InDataFolder(SFXDataFile); }
fs::path StoredDataController::AchievementDataPath() { return InDataFolder(AchievementDataFile); }
fs::path StoredDataController::SavedGameDataPath() { return InDataFolder(SavedGameDataFile); }

bool StoredDataController::SaveData(const fs::path& path, std::string_view bytes) {
    if (!DataFolder::Ensure())
        return false;
    std::error_code error;
    fs::path target = fs::absolute(path, error); // a relative path is not re-based on the folder
    return DataFolder::WriteFileAtomic(error ? path : target, bytes);
}

std::optional<NrbfStream> StoredDataController::LoadData(const fs::path& path) {
    // A save killed mid-write leaves its temporary file beside the real one.
    DataFolder::RemoveStaleTemporaries(path);
    std::error_code error;
    fs::file_status status = fs::status(path, error);
    if (status.type() == fs::file_type::not_found) {
        Log::Info("Save file not found in " + path.string());
        return std::nullopt;
    }
    if (error) {
        Log::Error("Cannot read save file " + path.string() + ": " + error.message());
        return std::nullopt;
    }
    if (status.type() != fs::file_type::regular) {
        MoveAside(path, "not a regular file");
        return std::nullopt;
    }
    uintmax_t size = fs::file_size(path, error);
    if (!error && size > MaxFileSize) {
        MoveAside(path, std::to_string(size) + " bytes is too large for a save file");
        return std::nullopt;
    }
    std::optional<std::string> bytes = ReadAll(path);
    if (!bytes) {
        Log::Error("Cannot read save file " + path.string());
        return std::nullopt;
    }
    auto stream = NrbfReader::Decode(*bytes);
    if (!stream) {
        MoveAside(path, stream.Error());
        return std::nullopt;
    }
    return std::move(*stream);
}

void StoredDataController::ClearDataAtPath(const fs::path& path) {
    std::error_code error;
    fs::remove(path, error);
    if (error)
        Log::Error("Cannot delete save file " + path.string() + ": " + error.message());
}

void StoredDataController::ClearAllData() {
    ClearPlayerData();
    ClearSFXData();
    ClearMusicData();
}

std::optional<fs::path> StoredDataController::MoveAside(const fs::path& path, std::string_view reason) {
    std::string base = path.string() + ".corrupt-" + FileNameTime();
    fs::path aside = base;
    std::error_code error;
    // Never rename over an earlier copy: each one may be the only trace of the player's data.
    for (int copy = 2; fs::exists(aside, error) && copy < 1000; ++copy)
        aside = base + "-" + std::to_string(copy);
    if (!fs::exists(aside, error))
        fs::rename(path, aside, error);
    else
        error = std::make_error_code(std::errc::file_exists);
    std::string line = "Save file " + path.string() + " is unusable (" + std::string(reason) + "); ";
    if (error) {
        Log::Error(line + "could not move it aside: " + error.message());
        return std::nullopt;
    }
    Log::Error(line + "moved it to " + aside.string());
    return aside;
}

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

bool StoredDataController::SaveGameData(const SavedGameData& record) {
    return SaveData(SavedGameDataPath(), record.Encode());
}
std::optional<SavedGameData> StoredDataController::LoadSavedGameData() {
    return LoadRecord<SavedGameData>(SavedGameDataPath());
}
void StoredDataController::ClearSavedGameData() { ClearDataAtPath(SavedGameDataPath()); }

} // namespace quill
