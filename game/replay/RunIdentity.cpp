/*
 * Packs a run's starting conditions into bytes and back, and copies the player's files out of and
 * into a folder. On the recording side CaptureStartFiles fills the list that Write stores; on the
 * replaying side Read checks the bytes before RestoreStartFiles puts the files down. Write and
 * Read share a bare sequence of fields, so they must change together. SettingsHash stands apart
 * and condenses the tuning in force into one number.
 */
#include "game/replay/RunIdentity.h"

#include "engine/core/ByteCodec.h"
#include "engine/core/Log.h"
#include "engine/core/TraceHash.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/SaveWriter.h"
#include "engine/resources/Resources.h"
#include "engine/services/RemoteSettings.h"
#include "game/config/ShippedTables.h"
#include "game/persistence/PreferencesController.h"
#include "game/persistence/StoredDataController.h"

namespace quill {

namespace {

// Read enforces these limits but Write does not check them, so a longer list, file name or culture
// name would produce a section that Read refuses.
constexpr size_t MaxStartFiles = 16;
constexpr size_t MaxFileNameBytes = 64;
constexpr size_t MaxCultureBytes = 64;

// Integers are decoded as 64 bits, so one outside the 32-bit range, such as 2147483648, is refused
// instead of cut down. On failure `value` is left as it was.
bool ReadInt(ByteReader& in, int32_t& value) {
    int64_t raw = 0;
    if (!in.Signed(raw) || raw < INT32_MIN || raw > INT32_MAX)
        return false;
    value = static_cast<int32_t>(raw);
    return true;
}

// Only plain names: a replay must not write outside the folder it restores into.
bool IsPlainName(std::string_view name) {
    // Both slashes are refused on every platform, and a NUL because a C file call would end the
    // name there.
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
           name.find('\\') == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

} // namespace

std::vector<std::string_view> RunIdentity::StartFileNames() {
    // "/a.dat" becomes "a.dat". With its slash, the name would replace the folder it is joined to,
    // and IsPlainName would refuse it on reading. A name needs at least one other character, since
    // substr throws when none is found.
    auto plain = [](std::string_view name) { return name.substr(name.find_first_not_of('/')); };
    return {plain(StoredDataController::PlayerDataFile),    plain(StoredDataController::MusicDataFile),
            plain(StoredDataController::SFXDataFile),       plain(StoredDataController::AchievementDataFile),
            plain(StoredDataController::SavedGameDataFile), PreferencesController::FileName};
}

// The fields carry no tags or version, so their order is the format.
std::string RunIdentity::Write() const {
    ByteWriter out;
    out.Signed(difficulty);
    out.Signed(startLevel);
    out.Signed(startDifficulty);
    // Bit 0 is autoplay and bit 1 videos: the defaults, off and on, give 2, and both on give 3,
    // the highest value Read accepts.
    out.U8(static_cast<uint8_t>((autoplay ? 1 : 0) | (videos ? 2 : 0)));
    out.Signed(language);
    out.Blob(culture);
    out.Varint(startFiles.size());
    for (const auto& [name, bytes] : startFiles) {
        out.Blob(name);
        out.Blob(bytes);
    }
    return std::move(out.Bytes());
}

Result<RunIdentity> RunIdentity::Read(std::string_view bytes) {
    ByteReader in(bytes);
    RunIdentity run;
    uint8_t flags = 0;
    uint64_t files = 0;
    std::string_view culture;
    // The chain reads the fields in Write's order and stops at the first bad one; no partly filled
    // identity is returned.
    if (!ReadInt(in, run.difficulty) || !ReadInt(in, run.startLevel) || !ReadInt(in, run.startDifficulty) ||
        !in.U8(flags) || flags > 3 || !ReadInt(in, run.language) || !in.Blob(culture, MaxCultureBytes) ||
        !in.Varint(files, MaxStartFiles))
        return Result<RunIdentity>::Failure("its run section is damaged");
    run.autoplay = (flags & 1) != 0;
    run.videos = (flags & 2) != 0;
    // Copied, as are the names and files below, so the result does not depend on the caller's
    // buffer.
    run.culture = std::string(culture);
    for (uint64_t i = 0; i < files; ++i) {
        std::string_view name, file;
        if (!in.Blob(name, MaxFileNameBytes) || !IsPlainName(name) || !in.Blob(file, MaxStartFileBytes))
            return Result<RunIdentity>::Failure("its start file " + std::to_string(i + 1) + " is damaged");
        run.startFiles.emplace_back(std::string(name), std::string(file));
    }
    // Leftover bytes mean that the section was not laid out as this code expects, even if each
    // field could be read.
    if (in.Left() != 0)
        return Result<RunIdentity>::Failure("its run section has bytes beyond its end");
    return run;
}

void RunIdentity::CaptureStartFiles(const std::filesystem::path& dataFolder) {
    startFiles.clear();
    for (std::string_view name : StartFileNames()) {
        // Through the writer: a save still waiting is what the run starts from.
        FileRead file = SaveWriter::Read(dataFolder / name, MaxStartFileBytes);
        // A file that does not exist is left out silently, as a new player has none; any other
        // failure is logged and the capture goes on without it.
        if (file.Status == FileRead::StatusEnum::Read)
            startFiles.emplace_back(std::string(name), std::move(file.Bytes));
        else if (file.Status != FileRead::StatusEnum::NotFound)
            Log::Warning("The replay starts without " + std::string(name) + ": " + file.Reason);
    }
}

// Nothing is deleted here: a file that was absent at the recorded start must be absent from
// `folder` already. After a failure, the files written before it stay.
bool RunIdentity::RestoreStartFiles(const std::filesystem::path& folder) const {
    for (const auto& [name, bytes] : startFiles)
        if (auto fault = DataFolder::ReplaceFile(folder / name, bytes)) {
            Log::Error("Cannot set up the replay's " + name + ": " + *fault);
            return false;
        }
    return true;
}

uint64_t SettingsHash() {
    uint64_t hash = Fnv1a64Offset;
    // Each hash continues from the one before, so the order of the tables is part of the result;
    // changing it changes the hash for the same settings.
    for (const char* table : {ShippedTables::LevelsResource, ShippedTables::ChaserAIResource,
                              ShippedTables::LevelBiomesResource, ShippedTables::LevelBiomesRiverResource}) {
        const std::optional<std::string> text = Resources::LoadText(table);
        // A table that cannot be loaded counts as empty text. The newline marks where each table
        // ends: "ab" then "c" would otherwise hash the same as "a" then "bc".
        hash = Fnv1a64(text ? std::string_view(*text) : std::string_view(), hash);
        hash = Fnv1a64("\n", hash);
    }
    return Fnv1a64(RemoteSettings::Current().ValuesText(), hash);
}

} // namespace quill
