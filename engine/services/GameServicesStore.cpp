/*
 * Keeps the player profile, scores and achievements in one SQLite file and replaces that file when
 * it proves unusable. Public calls check their input, then hand a lambda to Attempt, which opens
 * the database on demand, runs the lambda and, on an unusable status, lets Recover set the file
 * aside before one more try. The lambdas drive prepared statements held by Database, and calls
 * that write wrap them in InTransaction. Those statements are shared between calls, so a use has
 * to end in a reset before the next one starts.
 */
#include "engine/services/GameServicesStore.h"

#include "engine/core/Log.h"
#include "engine/platform/Clock.h"
#include "engine/platform/DataFolder.h"

#include <sqlite3.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <pwd.h>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace quill {

namespace fs = std::filesystem;

namespace {

// Dates are our own ISO text (20 characters); anything longer was not written by us.
constexpr size_t MaxDateBytes = 40;

// What a step of SQLite work ended with. `unusable`: the file itself is the trouble (not a
// database, corrupt, locked past the timeout, another schema), so it goes aside for a fresh one.
struct Status {
    int rc = SQLITE_OK;
    std::string message;
    bool unusable = false;

    // Both parts must be clear, so a Status built with a message counts as a failure whatever its
    // code says.
    bool Ok() const { return rc == SQLITE_OK && message.empty(); }
};

// The low byte of a result is its primary code and the higher bits refine it, so
// SQLITE_BUSY_SNAPSHOT (517) masks to 5, SQLITE_BUSY, and is caught here too.
bool IsUnusableCode(int rc) {
    switch (rc & 0xff) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return true;
    default: return false;
    }
}

// Call this straight after the failing call, because the message comes from the connection's
// latest error. A null handle, which sqlite3_open_v2 leaves when it cannot allocate one, falls
// back to the generic text for `rc`.
Status Failure(sqlite3* handle, int rc) {
    std::string message = handle ? sqlite3_errmsg(handle) : sqlite3_errstr(rc);
    return {rc, message.empty() ? std::string(sqlite3_errstr(rc)) : message, IsUnusableCode(rc)};
}

// For problems SQLite itself does not report, such as a foreign schema or a failed check. The flag
// is set by hand because SQLITE_ERROR alone would not count as unusable.
Status Unusable(std::string message) { return {SQLITE_ERROR, std::move(message), true}; }

// One prepared statement, reset after every use so that it holds no lock between calls.
class Statement {
public:
    Statement() = default;
    // The destructor finalises the pointer, so a copy would finalise the same statement twice.
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement() { sqlite3_finalize(statement); }

    // Meant for one call per object, since it overwrites the pointer. The connection is remembered
    // so that later steps can fetch its error text, and the persistent flag tells SQLite that the
    // statement will be kept for a long time.
    Status Prepare(sqlite3* db, const char* sql) {
        handle = db;
        const int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
        return rc == SQLITE_OK ? Status{} : Failure(db, rc);
    }
    // Parameters count from 1, while the columns read below count from 0. SQLITE_TRANSIENT makes
    // SQLite copy the text, so the view may end before the statement is stepped.
    void Bind(int index, std::string_view text) {
        sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    }
    void Bind(int index, int64_t value) { sqlite3_bind_int64(statement, index, value); }
    void Bind(int index, double value) { sqlite3_bind_double(statement, index, value); }
    /// SQLITE_ROW, SQLITE_DONE or an error code.
    int Step() { return sqlite3_step(statement); }
    // A reset keeps the bound values, so they are cleared separately; otherwise one call's
    // parameters would still be in place for the next.
    void Reset() {
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
    }
    /// Steps to the end (a write); the statement is reset.
    Status Run() {
        int rc;
        while ((rc = Step()) == SQLITE_ROW) {
        }
        Status status = rc == SQLITE_DONE ? Status{} : Failure(handle, rc);
        Reset();
        return status;
    }
    // Ends a failed read. The message is taken before the reset, while it still belongs to the
    // failed step.
    Status Error(int rc) {
        Status status = Failure(handle, rc);
        Reset();
        return status;
    }
    int64_t Int(int column) const { return sqlite3_column_int64(statement, column); }
    double Real(int column) const { return sqlite3_column_double(statement, column); }
    std::string Text(int column, size_t maxBytes) const {
        // The text is fetched before its size because this call may convert the value to UTF-8,
        // and the byte count must describe the converted form. SQL NULL gives a null pointer and
        // becomes an empty string. The cut at `maxBytes` may split a character; for names,
        // SanitiseName drops the broken tail.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
        const int bytes = sqlite3_column_bytes(statement, column);
        return text ? std::string(text, std::min<size_t>(static_cast<size_t>(bytes), maxBytes)) : std::string();
    }

private:
    sqlite3* handle = nullptr;
    sqlite3_stmt* statement = nullptr;
};

// The two partial indexes allow one local player at most and one rival per name, while a rival may
// share the local player's name. The key of `scores` leaves one row per player and board, and
// `scores_ranked` follows the sort order of the leaderboard queries so that they can walk it.
const char* const SchemaSql = R"sql(
CREATE TABLE players(id INTEGER PRIMARY KEY, name TEXT NOT NULL, is_local INTEGER NOT NULL DEFAULT 0);
CREATE UNIQUE INDEX players_local ON players(is_local) WHERE is_local = 1;
CREATE UNIQUE INDEX players_rival_name ON players(name) WHERE is_local = 0;
CREATE TABLE scores(board TEXT NOT NULL, player_id INTEGER NOT NULL REFERENCES players(id) ON DELETE CASCADE,
                    value INTEGER NOT NULL, date TEXT NOT NULL, PRIMARY KEY(board, player_id)) WITHOUT ROWID;
CREATE INDEX scores_ranked ON scores(board, value DESC, date, player_id);
CREATE TABLE achievements(id TEXT PRIMARY KEY, percent REAL NOT NULL, unlocked_date TEXT) WITHOUT ROWID;
)sql";

bool IsBlank(char32_t c) { return c == U' ' || c == U'\t' || c == U'\n' || c == U'\r' || c == 0xA0 || c == 0x3000; }

// Control characters, and the ones that reorder or hide text (a name must read as it is).
bool IsRefused(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c < 0xA0) || (c >= 0x200B && c <= 0x200F) || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2066 && c <= 0x2069) || c == 0xFEFF;
}

// The next UTF-8 character of `text` from `at` (advanced past it), or nullopt for a bad byte
// (then `at` moves one byte on).
std::optional<char32_t> NextCharacter(std::string_view text, size_t& at) {
    // `at` must be below the size of `text`; the loop in SanitiseName guarantees it.
    const auto lead = static_cast<unsigned char>(text[at]);
    // The leading bits of the first byte give the length. Zero marks a byte that cannot start a
    // character, such as a stray continuation byte.
    const int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || at + static_cast<size_t>(length) > text.size()) {
        ++at;
        return std::nullopt;
    }
    // The shift leaves just the payload bits of the first byte: for two bytes the mask is 0x1F.
    // The bytes C3 A9 give 3, then (3 << 6) | 0x29 = 0xE9.
    char32_t c = length == 1 ? lead : lead & (0x7F >> length);
    for (int i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[at + static_cast<size_t>(i)]);
        if ((next & 0xC0) != 0x80) {
            // Just the lead byte is skipped, so a valid character that starts inside the broken
            // sequence is still found.
            ++at;
            return std::nullopt;
        }
        c = (c << 6) | (next & 0x3F);
    }
    // Indexed by length, the smallest value that needs that many bytes. C0 80 decodes to 0, below
    // 0x80, so this overlong form is refused; surrogates and values past 0x10FFFF are refused as
    // well. The position has already moved past the whole sequence by then.
    static constexpr char32_t Smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    at += static_cast<size_t>(length);
    if (c < Smallest[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return std::nullopt;
    return c;
}

} // namespace

struct GameServicesStore::Database {
    // The statements belong to this connection and are filled by Prepare once the tables exist.
    // Each has a single cursor, so it must be reset before another method steps it.
    sqlite3* handle = nullptr;
    Statement beginRead, beginWrite, commit, rollback;
    Statement localPlayer, insertLocalPlayer, renameLocalPlayer, insertRival, rivalPlayer;
    Statement upsertScore, topRows, localEntry, rowsAhead, upsertProgress, achievements, leaderboards;

    ~Database() {
        // close_v2 waits for the statements, which are finalised right after this body.
        if (handle)
            sqlite3_close_v2(handle);
    }

    Status Exec(const char* sql) {
        char* error = nullptr;
        const int rc = sqlite3_exec(handle, sql, nullptr, nullptr, &error);
        // The text from sqlite3_exec, when there is one, replaces the connection's message below
        // and has to be released with sqlite3_free.
        Status status = rc == SQLITE_OK ? Status{} : Failure(handle, rc);
        if (error) {
            status.message = error;
            sqlite3_free(error);
        }
        return status;
    }

    // The first column of the first row of `sql`, as text.
    Status Query(const char* sql, std::string& value) {
        // A one-off statement, finalised on return, so this works before Prepare has run. The
        // opening checks depend on that.
        Statement statement;
        if (Status status = statement.Prepare(handle, sql); !status.Ok())
            return status;
        const int rc = statement.Step();
        if (rc != SQLITE_ROW && rc != SQLITE_DONE)
            return statement.Error(rc);
        // No row is a success with an empty value, so callers compare the text rather than rely on
        // the status alone.
        value = rc == SQLITE_ROW ? statement.Text(0, 4096) : std::string();
        return {};
    }

    // Runs `body` between `begin` and a commit; a failure rolls everything back.
    template <class Body>
    Status InTransaction(Statement& begin, Body&& body) {
        // When the begin fails there is no transaction to undo, so the body and the rollback are
        // both skipped.
        if (Status status = begin.Run(); !status.Ok())
            return status;
        Status status = body();
        if (status.Ok())
            status = commit.Run();
        // A failed commit can leave the transaction open, which would make the next begin fail, so
        // it is rolled back too. The rollback's own result is dropped: SQLite may already have
        // rolled back by itself, and the first error is the one to report.
        if (!status.Ok())
            rollback.Run();
        return status;
    }

    Status Prepare();
    Status Identify(bool& isNew);
    Status CreateSchema();
    Status LocalPlayerId(std::string_view defaultName, int64_t& id);
    Status RivalPlayerId(std::string_view name, int64_t& id);
    Status UpsertScore(std::string_view board, int64_t playerId, int64_t value, const std::string& date);
    Status LocalEntry(std::string_view board, std::optional<LeaderboardEntry>& entry);
};

Status GameServicesStore::Database::Prepare() {
    // Parameters are numbered, so one value can appear several times in a statement, as the board
    // does in the rank count. The conflict target of the rival insert repeats the index's WHERE
    // because SQLite matches a partial unique index only that way.
    const std::pair<Statement*, const char*> statements[] = {
        {&beginRead, "BEGIN"},
        {&beginWrite, "BEGIN IMMEDIATE"},
        {&commit, "COMMIT"},
        {&rollback, "ROLLBACK"},
        {&localPlayer, "SELECT id, name FROM players WHERE is_local = 1"},
        {&insertLocalPlayer, "INSERT INTO players(name, is_local) VALUES(?1, 1)"},
        {&renameLocalPlayer, "UPDATE players SET name = ?1 WHERE is_local = 1"},
        {&insertRival, "INSERT INTO players(name, is_local) VALUES(?1, 0) ON CONFLICT(name) WHERE is_local = 0 "
                       "DO NOTHING"},
        {&rivalPlayer, "SELECT id FROM players WHERE name = ?1 AND is_local = 0"},
        {&upsertScore, "INSERT INTO scores(board, player_id, value, date) VALUES(?1, ?2, ?3, ?4) "
                       "ON CONFLICT(board, player_id) DO UPDATE SET value = excluded.value, date = excluded.date "
                       "WHERE excluded.value > scores.value"},
        // Both in one order, so that the local entry's rank is its place among the rows: ties go
        // to whoever reached the value first.
        {&topRows, "SELECT p.name, s.value, s.date, p.is_local FROM scores s JOIN players p ON p.id = s.player_id "
                   "WHERE s.board = ?1 ORDER BY s.value DESC, s.date ASC, s.player_id ASC LIMIT ?2"},
        // The player's rank is one more than the rows ahead: two counts along the same index.
        {&localEntry, "SELECT s.value, s.date, s.player_id, p.name FROM scores s JOIN players p ON p.id = s.player_id "
                      "WHERE s.board = ?1 AND p.is_local = 1"},
        {&rowsAhead, "SELECT (SELECT count(*) FROM scores WHERE board = ?1 AND value > ?2) + (SELECT count(*) FROM "
                     "scores WHERE board = ?1 AND value = ?2 AND (date, player_id) < (?3, ?4))"},
        {&upsertProgress, "INSERT INTO achievements(id, percent, unlocked_date) "
                          "VALUES(?1, ?2, CASE WHEN ?2 >= 100 THEN ?3 END) ON CONFLICT(id) DO UPDATE SET "
                          "percent = MAX(achievements.percent, excluded.percent), "
                          "unlocked_date = COALESCE(achievements.unlocked_date, excluded.unlocked_date)"},
        {&achievements, "SELECT id, percent, unlocked_date FROM achievements ORDER BY id LIMIT ?1"},
        {&leaderboards, "SELECT DISTINCT board FROM scores ORDER BY board LIMIT ?1"},
    };
    // Preparing checks each table and column name against the schema, so a missing one surfaces
    // here instead of during a later call.
    for (const auto& [statement, sql] : statements)
        if (Status status = statement->Prepare(handle, sql); !status.Ok()) {
            // A file with our marks but not our tables.
            status.unusable = true;
            return status;
        }
    return {};
}

// Ours (`isNew` false), or empty (`isNew` true); anything else is another program's file or
// schema, and is left exactly as it is.
Status GameServicesStore::Database::Identify(bool& isNew) {
    std::string applicationId, version, objects;
    for (auto [sql, value] :
         {std::pair{"PRAGMA application_id", &applicationId}, std::pair{"PRAGMA user_version", &version},
          std::pair{"SELECT count(*) FROM sqlite_schema", &objects}})
        if (Status status = Query(sql, *value); !status.Ok())
            return status;
    // All three must be zero. A file with tables but no marks belongs to someone else, and one
    // with marks but no tables goes on to the comparison below.
    isNew = applicationId == "0" && version == "0" && objects == "0";
    if (isNew || (applicationId == std::to_string(ApplicationId) && version == std::to_string(SchemaVersion)))
        return {};
    return Unusable("it holds another schema (application id " + applicationId + ", version " + version + ")");
}

Status GameServicesStore::Database::CreateSchema() {
    // The tables and both marks are committed together. An interruption therefore leaves a file
    // that still reads as empty, and Identify takes it as new at the next opening.
    const std::string create = std::string("BEGIN IMMEDIATE;") + SchemaSql +
                               "PRAGMA application_id = " + std::to_string(ApplicationId) +
                               "; PRAGMA user_version = " + std::to_string(SchemaVersion) + "; COMMIT;";
    Status status = Exec(create.c_str());
    if (!status.Ok())
        Exec("ROLLBACK");
    return status;
}

Status GameServicesStore::Database::LocalPlayerId(std::string_view defaultName, int64_t& id) {
    // Finds the local row or makes it, and leaves `localPlayer` reset so that a caller can step it
    // again. The lookup and the insert belong together, so callers run this inside a write
    // transaction. `defaultName` is used only when the row is missing.
    int rc = localPlayer.Step();
    if (rc == SQLITE_ROW) {
        id = localPlayer.Int(0);
        localPlayer.Reset();
        return {};
    }
    if (rc != SQLITE_DONE)
        return localPlayer.Error(rc);
    localPlayer.Reset();
    insertLocalPlayer.Bind(1, defaultName);
    if (Status status = insertLocalPlayer.Run(); !status.Ok())
        return status;
    // Valid only directly after a successful insert on this connection.
    id = sqlite3_last_insert_rowid(handle);
    return {};
}

Status GameServicesStore::Database::RivalPlayerId(std::string_view name, int64_t& id) {
    // A known name makes the insert do nothing, and then the last inserted row id would belong to
    // some earlier row. The id is therefore looked up by name in both cases.
    insertRival.Bind(1, name);
    if (Status status = insertRival.Run(); !status.Ok())
        return status;
    rivalPlayer.Bind(1, name);
    const int rc = rivalPlayer.Step();
    if (rc != SQLITE_ROW)
        return rc == SQLITE_DONE ? Status{SQLITE_ERROR, "the player was not stored"} : rivalPlayer.Error(rc);
    id = rivalPlayer.Int(0);
    rivalPlayer.Reset();
    return {};
}

Status GameServicesStore::Database::UpsertScore(std::string_view board, int64_t playerId, int64_t value,
                                                const std::string& date) {
    // A first score inserts a row. After that the WHERE lets only a higher value through: with 100
    // stored, 90 and 100 leave the row and its date alone, while 120 replaces both. A report that
    // changes nothing still ends in SQLITE_DONE and counts as success.
    upsertScore.Bind(1, board);
    upsertScore.Bind(2, playerId);
    upsertScore.Bind(3, value);
    upsertScore.Bind(4, std::string_view(date));
    return upsertScore.Run();
}

// ---- Opening and recovery ------------------------------------------------------------------

GameServicesStore::GameServicesStore(Options options) : options(std::move(options)) {}

// Defined here because destroying the unique_ptr needs the complete Database type, which the
// header only declares.
GameServicesStore::~GameServicesStore() = default;

bool GameServicesStore::Open() { return EnsureOpen(); }

// Runs a chain of steps, each guarded by the status of the one before, so the first failure is the
// one handed back. The outputs are set only on failure. The result stays local until it is
// returned, so a half-opened database never reaches the member.
std::unique_ptr<GameServicesStore::Database> GameServicesStore::OpenDatabase(std::string& problem, bool& unusable) {
    Status status;
    auto database = std::make_unique<Database>();
    const fs::path& file = options.file;
    std::error_code error;
    // This follows links, so a link to a regular file is accepted and a folder at the path is
    // refused.
    const fs::file_status found = fs::status(file, error);
    if (fs::exists(found) && !fs::is_regular_file(found)) {
        status = Unusable("it is not a file");
    } else if (options.readOnly && !fs::exists(found)) {
        status = {SQLITE_CANTOPEN, "there is no such file"};
    } else if (auto failure = options.readOnly ? std::nullopt : DataFolder::CreatePrivateFolder(file.parent_path())) {
        status = {SQLITE_CANTOPEN, "its folder cannot be made: " + *failure};
    } else {
        // SQLite's own mutexes are left out, which holds only while a single thread at a time uses
        // this store.
        const int flags = (options.readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) |
                          SQLITE_OPEN_NOMUTEX;
        const int rc = sqlite3_open_v2(file.c_str(), &database->handle, flags, nullptr);
        status = rc == SQLITE_OK ? Status{} : Failure(database->handle, rc);
    }
    // Nothing is written before the file is known to be ours (or empty): a foreign one goes aside
    // as it was.
    bool isNew = false;
    if (status.Ok()) {
        // Set before the first query, which is where a lock or a file that is not a database shows
        // itself; opening alone hardly reads the file.
        sqlite3_busy_timeout(database->handle, static_cast<int>(options.busyTimeout.count()));
        status = database->Identify(isNew);
    }
    // Read-only mode cannot create the tables, so an empty file has nothing to offer it.
    if (status.Ok() && isNew && options.readOnly)
        status = Unusable("it is empty");
    std::string journal;
    if (status.Ok())
        status = database->Query(options.readOnly ? "PRAGMA journal_mode" : "PRAGMA journal_mode = WAL", journal);
    if (status.Ok()) // WAL commits are durable with FULL; the cost is the worker's
        status = database->Exec("PRAGMA synchronous = FULL; PRAGMA foreign_keys = ON");
    if (status.Ok() && isNew)
        status = database->CreateSchema();
    std::string check;
    // A sound file answers with the single row "ok"; otherwise the first row describes the first
    // problem and goes into the message.
    if (status.Ok())
        status = database->Query("PRAGMA quick_check", check);
    if (status.Ok() && check != "ok")
        status = Unusable("it is damaged: " + check);
    if (status.Ok())
        status = database->Prepare();
    // Returning null also destroys the local Database and closes its handle, so the file is no
    // longer held open when Recover moves it.
    if (!status.Ok()) {
        problem = status.message;
        unusable = status.unusable;
        return nullptr;
    }
    if (journal != "wal" && !options.readOnly)
        Report("Game services database " + file.string() + " cannot use WAL here; it keeps journal mode " + journal);
    return database;
}

bool GameServicesStore::EnsureOpen() {
    if (database)
        return true;
    // Set only by Recover. An ordinary failure, such as a missing permission, leaves it false, so
    // the next call tries to open again.
    if (givenUp)
        return false;
    std::string problem;
    bool unusable = false;
    database = OpenDatabase(problem, unusable);
    if (database)
        return true;
    // Recover may itself have installed a fresh database, so the result is read from the member
    // afterwards.
    if (unusable && !options.readOnly)
        Recover(problem);
    else
        Report("Game services database " + options.file.string() + " cannot be opened: " + problem);
    return database != nullptr;
}

// Moves the file and its companions aside, under one name, so that the copy opens as it was.
void GameServicesStore::Recover(const std::string& reason) {
    // The connection must be closed before its files are renamed, or it would keep using them
    // under their new names. This also ends the life of the Database that the failed call worked
    // on.
    database.reset();
    const fs::path& file = options.file;
    const std::string line = "Game services database " + file.string() + " is unusable (" + reason + "); ";
    std::error_code error;
    std::optional<fs::path> aside;
    // Asks about the path itself without following a link, so a dangling link is moved out of the
    // way as well.
    if (fs::exists(fs::symlink_status(file, error))) {
        Result<fs::path> moved = DataFolder::MoveAside(file, ".corrupt-" + Clock::ToFileNameText(Now()));
        if (!moved) {
            givenUp = true;
            Report(line + "could not move it aside (" + moved.Error() + "), so this run goes on without it");
            return;
        }
        aside = *moved;
    }
    // SQLite finds these files by adding the suffix to the database's name. A file moved to
    // "X.corrupt-T" therefore needs its log at "X.corrupt-T-wal", and a log left behind would sit
    // next to the fresh database. A failed rename does not stop the recovery.
    for (const char* companion : {"-wal", "-shm", "-journal"}) {
        const fs::path from = file.string() + companion;
        if (aside && fs::exists(fs::symlink_status(from, error)))
            fs::rename(from, aside->string() + companion, error);
    }
    std::string problem;
    // Filled but not consulted: a fresh file that fails for whatever reason ends in giving up, so
    // recovery cannot repeat itself.
    bool unusable = false;
    database = OpenDatabase(problem, unusable);
    if (!database) {
        givenUp = true;
        Report(line + "a fresh one cannot be made either (" + problem + "), so this run goes on without it");
        return;
    }
    Report(line + (aside ? "moved it to " + aside->string() + " and" : std::string()) + " started a fresh one");
}

// `body` gets an open database and returns a Status. It may run twice, so it has to reset whatever
// it fills in the caller; a list from a failed first run would otherwise keep its rows.
template <class Body>
bool GameServicesStore::Attempt(std::string_view what, Body&& body) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!EnsureOpen())
            return false;
        Status status = body(*database);
        if (status.Ok()) {
            // A success ends the silence about the last problem, so the same line is reported
            // again if the trouble returns.
            lastProblem.clear();
            return true;
        }
        // Only the first try on a writable store leads to recovery. After Recover, the next
        // round's EnsureOpen either finds the fresh database or sees that the store has given up.
        if (!status.unusable || attempt > 0 || options.readOnly) {
            Report("Game services: " + std::string(what) + " failed: " + status.message);
            return false;
        }
        Recover(status.message);
    }
    return false;
}

void GameServicesStore::Report(const std::string& line) {
    // A folder that stays read-only would otherwise repeat its line at every call.
    if (line == lastProblem)
        return;
    // Only the latest line is compared, so two problems that take turns are both reported each
    // time.
    lastProblem = line;
    if (options.report)
        options.report(line);
    else
        Log::Error(line);
}

int64_t GameServicesStore::Now() const { return options.clock ? options.clock() : Clock::UtcNow(); }

const std::string& GameServicesStore::DefaultName() {
    // Empty stands for "not worked out yet". SystemUserName never returns an empty name, so the
    // work is done once.
    if (defaultName.empty()) {
        defaultName = SanitiseName(options.defaultUserName);
        if (defaultName.empty())
            defaultName = SystemUserName();
    }
    return defaultName;
}

// ---- Profile -------------------------------------------------------------------------------

std::optional<std::string> GameServicesStore::UserName() {
    std::string name;
    const bool done = Attempt("reading the profile", [&](Database& db) {
        // A write transaction from the start, because the lookup may turn into an insert.
        return db.InTransaction(db.beginWrite, [&]() -> Status {
            int64_t id = 0;
            if (Status status = db.LocalPlayerId(DefaultName(), id); !status.Ok())
                return status;
            // LocalPlayerId has reset this statement, so it starts over and finds the row that was
            // just found or made.
            const int rc = db.localPlayer.Step();
            if (rc != SQLITE_ROW)
                return db.localPlayer.Error(rc);
            name = SanitiseName(db.localPlayer.Text(1, MaxNameBytes * 4));
            db.localPlayer.Reset();
            return {};
        });
    });
    if (!done)
        return std::nullopt;
    // The stored text is cleaned again on reading and may come out empty. Nullopt is kept for
    // failures, so the fallback name stands in.
    return name.empty() ? std::string(FallbackUserName) : name;
}

std::optional<std::string> GameServicesStore::StoredUserName() {
    std::string name;
    const bool done = Attempt("reading the profile", [&](Database& db) {
        // A plain read outside InTransaction, which leaves the database unchanged. No row leaves
        // `name` empty and still succeeds.
        const int rc = db.localPlayer.Step();
        if (rc == SQLITE_ROW)
            name = SanitiseName(db.localPlayer.Text(1, MaxNameBytes * 4));
        else if (rc != SQLITE_DONE)
            return db.localPlayer.Error(rc);
        db.localPlayer.Reset();
        return Status{};
    });
    return done ? std::optional(std::move(name)) : std::nullopt;
}

bool GameServicesStore::SetUserName(std::string_view raw) {
    const std::string name = SanitiseName(raw);
    if (name.empty())
        return false;
    return Attempt("renaming the profile", [&](Database& db) {
        return db.InTransaction(db.beginWrite, [&]() -> Status {
            int64_t id = 0;
            // With no profile yet, the row is inserted under the new name and the update below
            // then writes the same name again.
            if (Status status = db.LocalPlayerId(name, id); !status.Ok())
                return status;
            db.renameLocalPlayer.Bind(1, std::string_view(name));
            return db.renameLocalPlayer.Run();
        });
    });
}

// ---- Leaderboards --------------------------------------------------------------------------

bool GameServicesStore::AcceptsId(std::string_view id, const char* what) {
    // The length is counted in bytes, not characters: 128 pass and 129 are refused.
    if (!id.empty() && id.size() <= MaxIdBytes)
        return true;
    Report("Game services: refused a " + std::string(what) + " identifier of " + std::to_string(id.size()) +
           " bytes (1 to " + std::to_string(MaxIdBytes) + ")");
    return false;
}

bool GameServicesStore::ReportScore(std::string_view boardId, int64_t value) {
    if (!AcceptsId(boardId, "leaderboard"))
        return false;
    // Taken outside the lambda, so a second try after recovery stores the same date.
    const std::string date = Clock::ToIsoText(Now());
    return Attempt("a score report", [&](Database& db) {
        return db.InTransaction(db.beginWrite, [&]() -> Status {
            int64_t id = 0;
            if (Status status = db.LocalPlayerId(DefaultName(), id); !status.Ok())
                return status;
            return db.UpsertScore(boardId, id, value, date);
        });
    });
}

bool GameServicesStore::ReportRivalScore(std::string_view playerName, std::string_view boardId, int64_t value) {
    const std::string name = SanitiseName(playerName);
    // An unusable name fails without a line, while a refused identifier is reported.
    if (name.empty() || !AcceptsId(boardId, "leaderboard"))
        return false;
    const std::string date = Clock::ToIsoText(Now());
    return Attempt("a sample score", [&](Database& db) {
        return db.InTransaction(db.beginWrite, [&]() -> Status {
            int64_t id = 0;
            if (Status status = db.RivalPlayerId(name, id); !status.Ok())
                return status;
            return db.UpsertScore(boardId, id, value, date);
        });
    });
}

namespace {

LeaderboardEntry EntryFrom(std::string name, int64_t value, std::string date, int64_t rank, bool isLocal) {
    LeaderboardEntry entry;
    entry.userName = GameServicesStore::SanitiseName(name);
    if (entry.userName.empty())
        entry.userName = GameServicesStore::FallbackUserName;
    entry.value = value;
    // The count is 64-bit and the entry's rank 32-bit, so a huge value is capped instead of
    // wrapping round.
    entry.rank = static_cast<int32_t>(std::clamp<int64_t>(rank, 0, INT32_MAX));
    entry.date = std::move(date);
    entry.isLocalPlayer = isLocal;
    return entry;
}

} // namespace

// Looks up the local row, then counts the rows ahead of it, so the rank is right even when it lies
// beyond the page. With 500, an earlier 300 and the local 300, the counts are 1 and 1, and the
// rank is 3. `entry` stays as it was when the player has no row.
Status GameServicesStore::Database::LocalEntry(std::string_view board, std::optional<LeaderboardEntry>& entry) {
    localEntry.Bind(1, board);
    int rc = localEntry.Step();
    if (rc == SQLITE_DONE) {
        localEntry.Reset();
        return {};
    }
    if (rc != SQLITE_ROW)
        return localEntry.Error(rc);
    const int64_t value = localEntry.Int(0);
    std::string date = localEntry.Text(1, MaxDateBytes);
    const int64_t playerId = localEntry.Int(2);
    std::string name = localEntry.Text(3, MaxNameBytes * 4);
    // The values are already copied out, so the statement can be reset before the second query
    // starts.
    localEntry.Reset();
    rowsAhead.Bind(1, board);
    rowsAhead.Bind(2, value);
    rowsAhead.Bind(3, std::string_view(date));
    rowsAhead.Bind(4, playerId);
    rc = rowsAhead.Step();
    if (rc != SQLITE_ROW)
        return rowsAhead.Error(rc);
    const int64_t ahead = rowsAhead.Int(0);
    rowsAhead.Reset();
    entry = EntryFrom(std::move(name), value, std::move(date), ahead + 1, true);
    return {};
}

std::optional<LeaderboardPage> GameServicesStore::LoadLeaderboard(std::string_view boardId) {
    if (!AcceptsId(boardId, "leaderboard"))
        return std::nullopt;
    LeaderboardPage page;
    const bool done = Attempt("a leaderboard load", [&](Database& db) {
        page = {};
        // One read transaction covers both queries, so the rows and the local rank come from the
        // same snapshot even if another connection writes in between.
        return db.InTransaction(db.beginRead, [&]() -> Status {
            db.topRows.Bind(1, boardId);
            db.topRows.Bind(2, int64_t{PageSize});
            int rc;
            // The rank is the place in the list: the size before the row is added, plus one.
            while ((rc = db.topRows.Step()) == SQLITE_ROW)
                page.scores.push_back(EntryFrom(db.topRows.Text(0, MaxNameBytes * 4), db.topRows.Int(1),
                                                db.topRows.Text(2, MaxDateBytes),
                                                static_cast<int64_t>(page.scores.size()) + 1, db.topRows.Int(3) != 0));
            if (rc != SQLITE_DONE)
                return db.topRows.Error(rc);
            db.topRows.Reset();
            return db.LocalEntry(boardId, page.localUserEntry);
        });
    });
    return done ? std::optional(std::move(page)) : std::nullopt;
}

std::optional<std::vector<std::string>> GameServicesStore::Leaderboards() {
    std::vector<std::string> boards;
    const bool done = Attempt("listing the leaderboards", [&](Database& db) {
        boards.clear();
        db.leaderboards.Bind(1, int64_t{MaxLeaderboards});
        int rc;
        // One byte more than the limit is read on purpose. A longer identifier arrives as 129
        // bytes and is skipped, instead of being cut to 128 and passing for another board. Skipped
        // rows still count towards the query's limit.
        while ((rc = db.leaderboards.Step()) == SQLITE_ROW)
            if (std::string id = db.leaderboards.Text(0, MaxIdBytes + 1); id.size() <= MaxIdBytes)
                boards.push_back(std::move(id));
        if (rc != SQLITE_DONE)
            return db.leaderboards.Error(rc);
        db.leaderboards.Reset();
        return Status{};
    });
    return done ? std::optional(std::move(boards)) : std::nullopt;
}

// ---- Achievements --------------------------------------------------------------------------

bool GameServicesStore::ReportProgress(std::string_view id, double percent) {
    // NaN has to be caught first: clamp would let it through, and SQLite turns a bound NaN into
    // NULL, which the column refuses.
    if (std::isnan(percent) || !AcceptsId(id, "achievement"))
        return false;
    const double clamped = std::clamp(percent, 0.0, 100.0);
    const std::string date = Clock::ToIsoText(Now());
    return Attempt("an achievement report", [&](Database& db) {
        return db.InTransaction(db.beginWrite, [&]() -> Status {
            // The stored percent only rises: 60 followed by 40 stays 60. The date is passed each
            // time, but the statement uses it only from 100 up and keeps one already stored, so
            // later reports do not move the unlock date.
            db.upsertProgress.Bind(1, id);
            db.upsertProgress.Bind(2, clamped);
            db.upsertProgress.Bind(3, std::string_view(date));
            return db.upsertProgress.Run();
        });
    });
}

std::optional<std::vector<AchievementState>> GameServicesStore::Achievements() {
    std::vector<AchievementState> states;
    const bool done = Attempt("reading the achievements", [&](Database& db) {
        states.clear();
        db.achievements.Bind(1, int64_t{MaxAchievements});
        int rc;
        while ((rc = db.achievements.Step()) == SQLITE_ROW) {
            AchievementState state{db.achievements.Text(0, MaxIdBytes + 1), db.achievements.Real(1),
                                   db.achievements.Text(2, MaxDateBytes)};
            // Like the board list, this skips an identifier over the limit rather than shortening
            // it.
            if (state.id.empty() || state.id.size() > MaxIdBytes)
                continue;
            // The range is applied again on reading, since the column itself does not enforce it.
            // A missing unlock date has already become an empty string.
            state.percentCompleted =
                std::isnan(state.percentCompleted) ? 0.0 : std::clamp(state.percentCompleted, 0.0, 100.0);
            states.push_back(std::move(state));
        }
        if (rc != SQLITE_DONE)
            return db.achievements.Error(rc);
        db.achievements.Reset();
        return Status{};
    });
    return done ? std::optional(std::move(states)) : std::nullopt;
}

// ---- Names ---------------------------------------------------------------------------------

std::string GameServicesStore::SanitiseName(std::string_view raw) {
    std::string name;
    bool pendingBlank = false;
    for (size_t at = 0; at < raw.size();) {
        const size_t start = at;
        std::optional<char32_t> c = NextCharacter(raw, at);
        // Blanks are tested first because tab and newline are also control characters and would
        // otherwise be dropped, joining the words around them.
        if (!c || (!IsBlank(*c) && IsRefused(*c)))
            continue;
        if (IsBlank(*c)) {
            // A blank is only noted, and written once another character follows. Runs thus shrink
            // to one space, and blanks at the start or end disappear.
            pendingBlank = !name.empty();
            continue;
        }
        const size_t bytes = at - start + (pendingBlank ? 1 : 0);
        // The waiting space counts too: at 30 bytes a space and "a" make 32 and fit, at 31 they
        // would make 33 and the name ends there. Stopping before anything is added keeps the name
        // free of half characters and trailing spaces.
        if (name.size() + bytes > MaxNameBytes)
            break;
        if (pendingBlank)
            name += ' ';
        pendingBlank = false;
        name.append(raw.substr(start, at - start));
    }
    return name;
}

std::string GameServicesStore::SystemUserName() {
    std::string login;
    long bufferSize = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when the system states no limit, so a fixed size is used then. The strings
    // in `entry` point into this buffer, and the login name is copied while it is alive.
    std::string buffer(bufferSize > 0 ? static_cast<size_t>(bufferSize) : 16384, '\0');
    passwd entry{};
    passwd* found = nullptr;
    // The call can return 0 and still find no account, which shows only as a null `found`.
    if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_name)
        login = found->pw_name;
    if (login.empty())
        if (const char* user = std::getenv("USER"))
            login = user;
    std::string name = SanitiseName(login);
    return name.empty() ? std::string(FallbackUserName) : name;
}

} // namespace quill
