// GameServicesStore: the local game services' SQLite database, "GameServices.db" in the player's
// data folder: the local profile (its user name), one leaderboard per identifier with every
// player's best and the date it was reached, and the achievements with their progress and unlock
// date. Opened in WAL mode; every write runs in a transaction, through prepared statements with
// bound parameters. Synchronous and for one thread at a time: LocalGameServices runs it on its
// worker, the quillrun-services tool directly.
//
// A file that is not a database, is corrupt, stays locked by another connection past the busy
// timeout, or holds another schema is moved aside ("GameServices.db.corrupt-<UTC time>", with its
// -wal, -shm and -journal files) with one reported line, and a fresh database takes its place; the
// failed call is tried once more on it. Other failures (a read-only folder, a full disk) fail the
// call; a problem is reported once until a call succeeds again. Everything read back is bounded
// (name and identifier lengths, row counts).
#pragma once

#include "engine/services/GameServices.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quill {

/// What a leaderboard load reads: the top rows and the local player's entry.
struct LeaderboardPage {
    /// Best first, ranks 1..n (ties: the earlier date first).
    std::vector<LeaderboardEntry> scores;
    /// None when the local player has no row on the board.
    std::optional<LeaderboardEntry> localUserEntry;
};

class GameServicesStore {
public:
    static constexpr const char* FileName = "GameServices.db";
    /// "QRGS": marks the file as ours, next to the schema version in the header.
    static constexpr int32_t ApplicationId = 0x51524753;
    static constexpr int32_t SchemaVersion = 1;
    /// Rows a leaderboard load reads.
    static constexpr int PageSize = 25;
    /// Longest user name kept, in bytes of UTF-8 (cut at a character boundary).
    static constexpr size_t MaxNameBytes = 32;
    /// Longest leaderboard or achievement identifier accepted or read back.
    static constexpr size_t MaxIdBytes = 128;
    static constexpr int MaxAchievements = 1024;
    static constexpr int MaxLeaderboards = 64;
    /// The name of a profile whose system account gives none usable.
    static constexpr const char* FallbackUserName = "Player";

    struct Options {
        /// The database file (its folder is created when missing).
        std::filesystem::path file;
        /// How long a call waits for another connection's lock before the file counts as locked.
        std::chrono::milliseconds busyTimeout{2000};
        /// The local profile's name when it is first made; empty: the system account's.
        std::string defaultUserName;
        /// The time of writes (row dates, unlock dates) and of moved-aside names, in Clock ticks;
        /// empty: Clock::UtcNow.
        std::function<int64_t()> clock;
        /// Where problems go, one line each; empty: the log.
        std::function<void(const std::string&)> report;
        /// Only reads (inspecting tools): nothing is made, and an unusable file is left as it is.
        bool readOnly = false;
    };

    explicit GameServicesStore(Options options);
    ~GameServicesStore();
    GameServicesStore(const GameServicesStore&) = delete;
    GameServicesStore& operator=(const GameServicesStore&) = delete;

    /// Opens the database now (every call opens it when needed). False when no usable database
    /// could be made (reported).
    bool Open();
    /// The local profile's name, made (from defaultUserName) on first use; nullopt on failure.
    std::optional<std::string> UserName();
    /// The stored profile's name without making one: empty when there is none; nullopt on failure.
    std::optional<std::string> StoredUserName();
    /// Renames the local profile to SanitiseName(`name`); false when nothing of it is left or the
    /// write failed.
    bool SetUserName(std::string_view name);
    /// Keeps `value` as the local player's best on `boardId` when it beats the stored one. True
    /// when the report was stored or the stored best stands.
    bool ReportScore(std::string_view boardId, int64_t value);
    /// The same for another player called `playerName` (sample rows for developer aids).
    bool ReportRivalScore(std::string_view playerName, std::string_view boardId, int64_t value);
    /// The top PageSize rows of `boardId` and the local player's entry; nullopt on failure.
    std::optional<LeaderboardPage> LoadLeaderboard(std::string_view boardId);
    /// Raises achievement `id` to `percent` (clamped to 0–100; it never goes back); reaching 100
    /// sets its unlock date, once. False for a NaN percent or a failed write.
    bool ReportProgress(std::string_view id, double percent);
    /// Every stored achievement (at most MaxAchievements), by identifier; nullopt on failure.
    std::optional<std::vector<AchievementState>> Achievements();
    /// The identifiers of the boards that hold rows (at most MaxLeaderboards), sorted.
    std::optional<std::vector<std::string>> Leaderboards();

    /// `raw` as a user name: valid UTF-8 without control or direction-override characters,
    /// blanks folded to single spaces and trimmed, at most MaxNameBytes. May be empty.
    static std::string SanitiseName(std::string_view raw);
    /// The system account's login name (getpwuid, else $USER) sanitised, or FallbackUserName.
    static std::string SystemUserName();

private:
    struct Database;

    /// An identifier within bounds; another one is refused with a reported line.
    bool AcceptsId(std::string_view id, const char* what);
    bool EnsureOpen();
    /// The database at options.file, checked and ready; null with the problem otherwise.
    std::unique_ptr<Database> OpenDatabase(std::string& problem, bool& unusable);
    void Recover(const std::string& reason);
    template <class Body>
    bool Attempt(std::string_view what, Body&& body);
    void Report(const std::string& line);
    int64_t Now() const;
    const std::string& DefaultName();

    Options options;
    std::unique_ptr<Database> database;
    std::string lastProblem;
    std::string defaultName;
    /// The file could not be set aside, or no fresh one made: calls fail for the rest of the run.
    bool givenUp = false;
};

} // namespace quill
