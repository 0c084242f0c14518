// The local game services through the scene's frames: sign-in as the local profile, the best kept
// per player, ranks and the local entry, progress that never goes back, names made fit, answers
// that always come in a later frame on the main thread, and files that are not usable databases
// (garbage, another program's, another schema version, damaged, locked) moved aside for a fresh
// one while the game goes on.
#include "engine/services/LocalGameServices.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Clock.h"
#include "engine/platform/DataFolder.h"
#include "support/SceneFixture.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace quill {
namespace {

namespace fs = std::filesystem;

// Tests add multiples of this to the held clock, so dates come out the same on every run and two
// reports can lie an exact number of days apart.
constexpr int64_t Day = Clock::TicksPerDay;
// 2026-12-24T00:00:00Z.
constexpr int64_t Christmas = Clock::UnixEpochTicks + int64_t{1'798'070'400} * Clock::TicksPerSecond;

// Stands in for the game's screens by copying what it is handed. A test can then check both what
// was presented and how often.
class RecordingScreens : public GameServicesScreens {
public:
    void PresentLeaderboard(const Leaderboard& board) override { boards.push_back(board); }
    void PresentAchievements(const std::vector<AchievementState>& states) override { achievements = states; }
    std::vector<Leaderboard> boards;
    // Optional so that a screen never opened (no value) can be told from one opened with nothing
    // in it (an empty vector).
    std::optional<std::vector<AchievementState>> achievements;
};

// A bare scene driven by the game services system, with a LocalGameServices on `folder` current
// and the clock held at `now`.
class LocalServices {
public:
    // Without a folder the fixture supplies its own. A test that passes one can build a second
    // LocalServices on the same files and see what survived. The busy timeout is a parameter
    // because the locked-file test has to wait it out.
    explicit LocalServices(fs::path folder = {},
                           std::chrono::milliseconds busyTimeout = std::chrono::milliseconds{2000})
        : fixture(1, {}, folder), services(Options(fixture.DataDir(), busyTimeout)) {
        fixture.GetScene().AddSystem<GameServicesSystem>();
        GameServices::SetCurrent(&services);
        services.SetScreens(&screens);
        // The lambda reads `now` on each call, so a test moves the clock by assigning `now` and
        // need not install another override.
        Clock::SetOverride([this] { return now; });
    }
    // The globals point into this object: the current services, the screens and the clock lambda
    // that holds `this`. All three are undone here, in the body, while the members they refer to
    // still exist.
    ~LocalServices() {
        GameServices::SetCurrent(nullptr);
        services.RemoveScreens(&screens);
        Clock::ClearOverride();
    }

    /// Lets the worker finish what was asked, then delivers its answers in one frame.
    void Settle() {
        // The order matters. The worker has to finish first so that its answers are already queued
        // when the frame runs; a frame stepped earlier could pass before the answer is there.
        services.WaitForStorage();
        fixture.Step();
    }
    // Activate comes before SignIn because a sign-in without it is refused. The callback writes to
    // a local by reference, which works because Settle runs it before this method returns.
    bool SignIn() {
        services.Activate({});
        bool signedIn = false;
        services.SignIn([&](bool success, const std::string&) { signedIn = success; });
        Settle();
        return signedIn;
    }
    bool Report(int64_t value, const std::string& board = "normal") {
        std::optional<bool> answer;
        services.ReportScore(value, board, [&](bool success) { answer = success; });
        Settle();
        // An answer that never came counts as false, so EXPECT_TRUE on a report also proves that
        // the callback ran.
        return answer.value_or(false);
    }
    // Passes no callback, so a refused rival score does not show here; tests notice it through the
    // board they load afterwards.
    void Rival(const std::string& name, int64_t value, const std::string& board = "normal") {
        services.ReportRivalScore(name, value, board, {});
        Settle();
    }
    // The board is created empty and filled in by the load. The pointer comes back even when the
    // load failed, so callers look at `loaded` before trusting the rest.
    std::shared_ptr<Leaderboard> Load(const std::string& board = "normal") {
        auto loaded = services.CreateLeaderboard(board);
        services.LoadScores(loaded, {});
        Settle();
        return loaded;
    }
    bool Progress(const std::string& id, double percent) {
        std::optional<bool> answer;
        services.ReportProgress(id, percent, [&](bool success) { answer = success; });
        Settle();
        return answer.value_or(false);
    }
    // Reads the states by way of the screen: the services present them to RecordingScreens during
    // Settle, and the copy kept there is returned.
    std::vector<AchievementState> Achievements() {
        services.ShowAchievementsScreen();
        Settle();
        return screens.achievements.value_or(std::vector<AchievementState>{});
    }

    // Static because the constructor calls it in the initialiser list, while `services` is still
    // to be built.
    static LocalGameServicesOptions Options(const fs::path& folder, std::chrono::milliseconds busyTimeout) {
        LocalGameServicesOptions options;
        options.folder = folder;
        options.busyTimeout = busyTimeout;
        options.defaultUserName = "Ada Lovelace";
        return options;
    }

    // Declaration order is construction order. The fixture comes before `services`, whose options
    // need the fixture's DataDir(), and destruction in reverse takes the services down before the
    // folder and the scene.
    int64_t now = Christmas;
    SceneFixture fixture;
    RecordingScreens screens;
    LocalGameServices services;
};

// The database files moved aside (their -wal, -shm and -journal companions go with them).
std::vector<fs::path> MovedAside(const fs::path& folder) {
    std::vector<fs::path> aside;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        // A moved database may bring companions that share its prefix, such as a name ending in
        // "-journal". Leaving those out makes the size of the result the number of databases
        // moved.
        if (name.starts_with("GameServices.db.corrupt-") && !name.ends_with("-journal") && !name.ends_with("-wal") &&
            !name.ends_with("-shm"))
            aside.push_back(entry.path());
    }
    return aside;
}

void WriteFile(const fs::path& file, const std::string& bytes) { std::ofstream(file, std::ios::binary) << bytes; }

std::string ReadFile(const fs::path& file) {
    // Binary mode keeps the bytes unchanged for the before-and-after comparison. A file that
    // cannot be opened reads as an empty string.
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Runs `sql` on a database of its own connection.
void RunSql(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    // SQLite creates a missing file here, which is how the case of another program's database gets
    // its file. A failed ASSERT leaves this helper alone, so the calling test has to check
    // HasFatalFailure itself.
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    // EXPECT rather than ASSERT, so that a failing statement still reaches the close below.
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// ---- Sign-in and the profile ----------------------------------------------------------------

TEST(LocalGameServicesTest, SignInSucceedsAsTheLocalProfileInALaterFrameOnTheMainThread) {
    LocalServices local;
    const std::thread::id mainThread = std::this_thread::get_id();
    std::vector<std::string> answers;
    // Folds success, message and calling thread into one string, so a single comparison checks all
    // three. A call from another thread adds a suffix that makes the comparison fail.
    auto record = [&](bool success, const std::string& message) {
        answers.push_back(std::string(success ? "ok" : "failed") + " '" + message + "'" +
                          (std::this_thread::get_id() == mainThread ? "" : " off the main thread"));
    };
    local.services.SignIn(record);
    local.Settle();
    // Even this refusal is delivered through the callback, so a caller has one path for success
    // and failure.
    EXPECT_EQ(answers, std::vector<std::string>{"failed 'game services are not set up'"}) << "Activate comes first";

    answers.clear();
    local.services.Activate({});
    local.services.SignIn(record);
    // The frame number at the time of asking. Once the answer is in, the count must be higher,
    // which shows that it did not arrive in the same frame.
    const uint64_t askedIn = Time::frameCount();
    local.services.WaitForStorage();
    EXPECT_TRUE(answers.empty()) << "the worker's answer waits for a frame";
    // The worker is done by now, yet the signed-in state does not change until the frame that
    // delivers the answer, so game code never sees it flip in the middle of a frame.
    EXPECT_FALSE(local.services.IsSignedIn());
    local.fixture.Step();
    EXPECT_GT(Time::frameCount(), askedIn);
    EXPECT_EQ(answers, std::vector<std::string>{"ok ''"});
    EXPECT_TRUE(local.services.IsSignedIn());
    EXPECT_EQ(local.services.LocalUserName(), "Ada Lovelace");
    EXPECT_TRUE(fs::is_regular_file(local.fixture.DataDir() / "GameServices.db"));
}

TEST(LocalGameServicesTest, WithoutAGivenNameTheProfileTakesTheSystemAccountsAndKeepsARename) {
    // Declared outside the inner block so that the files outlive the first services and are there
    // for the second.
    TempFolder folder;
    {
        // Set up by hand instead of through LocalServices, which always supplies a default name
        // and would hide the fallback to the system account.
        SceneFixture fixture(1, {}, folder.Path());
        fixture.GetScene().AddSystem<GameServicesSystem>();
        LocalGameServicesOptions options;
        options.folder = folder.Path();
        LocalGameServices services(options);
        GameServices::SetCurrent(&services);
        services.Activate({});
        services.SignIn({});
        services.WaitForStorage();
        fixture.Step();
        EXPECT_EQ(services.LocalUserName(), GameServicesStore::SystemUserName());
        EXPECT_FALSE(services.LocalUserName().empty());

        std::vector<bool> renamed;
        // A control character, a tab and a space leave nothing once made fit, so the rename is
        // refused. The second call trims the ends and joins the inner run of blanks into one
        // space. Both are asked before a single wait, and the answers arrive in the order asked.
        services.SetUserName("\x01\t ", [&](bool success) { renamed.push_back(success); });
        services.SetUserName("  Grace \t Hopper ", [&](bool success) { renamed.push_back(success); });
        services.WaitForStorage();
        fixture.Step();
        EXPECT_EQ(renamed, (std::vector<bool>{false, true}));
        EXPECT_EQ(services.LocalUserName(), "Grace Hopper");
        // Has to happen before the block ends, or the current pointer would outlive the services
        // it points to.
        GameServices::SetCurrent(nullptr);
    }
    // This run offers "Ada Lovelace" as its default, so finding "Grace Hopper" shows that the name
    // came from the file.
    LocalServices next(folder.Path());
    ASSERT_TRUE(next.SignIn());
    EXPECT_EQ(next.services.LocalUserName(), "Grace Hopper") << "the stored name wins over the default";
}

TEST(LocalGameServicesTest, NamesKeepTheirLettersWithinTheirBound) {
    struct Case {
        std::string raw;
        std::string name;
    };
    // Forty one-byte letters against a bound of 32 bytes: the expected name is the first 32.
    const std::string longName(40, 'x');
    // Dropped bytes leave no gap filler. The overlong case loses its two bad bytes, and the two
    // spaces around them then merge into one. In the bad-bytes case the unfinished \xc3 at the end
    // goes first, and the space before it is trimmed as a trailing one.
    const Case cases[] = {
        {"ada", "ada"},
        {"  Ada \n\t Lovelace  ", "Ada Lovelace"},
        {"Zoë Ångström", "Zoë Ångström"},
        {"日本語の名前", "日本語の名前"},
        {"bell\x07 and \x1b[31mred", "bell and [31mred"},
        {"\xe2\x80\xaeright-to-left override", "right-to-left override"},
        {"bad\xff\xfe bytes \xc3", "bad bytes"},
        {"overlong \xc0\xaf slash", "overlong slash"},
        {longName, std::string(32, 'x')},
        // Cut at a character boundary: ten 3-byte characters fill 30 bytes, the eleventh would not fit.
        {"あいうえおかきくけこさ", "あいうえおかきくけこ"},
        {"\t\n", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GameServicesStore::SanitiseName(c.raw), c.name) << c.raw;
}

// ---- Leaderboards ---------------------------------------------------------------------------

TEST(LocalGameServicesTest, AScoreIsKeptOnlyWhenItBeatsTheStoredBest) {
    LocalServices local;
    std::optional<bool> early;
    local.services.ReportScore(3, "normal", [&](bool success) { early = success; });
    local.Settle();
    // Comparing the optional with false also fails when no answer came at all, because an empty
    // optional is not equal to false.
    EXPECT_EQ(early, false) << "a report before sign-in fails";
    ASSERT_TRUE(local.SignIn());

    struct Step {
        int64_t report;
        int64_t best;
        int64_t bestOnDay;
    };
    // Each row is reported one day after the last. The repeated 5 on day 2 keeps the date of day
    // 0, since equalling the best does not beat it. The 8 on day 3 replaces both value and date,
    // and -1 on day 4 changes nothing.
    const Step steps[] = {{5, 5, 0}, {3, 5, 0}, {5, 5, 0}, {8, 8, 3}, {-1, 8, 3}};
    for (int day = 0; const Step& step : steps) {
        local.now = Christmas + Day * day++;
        // A score below the best still answers true: success means that the report was handled,
        // not that it became the new best.
        EXPECT_TRUE(local.Report(step.report)) << step.report;
        auto board = local.Load();
        ASSERT_TRUE(board->loaded);
        ASSERT_TRUE(board->localUserEntry) << step.report;
        EXPECT_EQ(board->localUserEntry->value, step.best) << step.report;
        EXPECT_EQ(board->localUserEntry->date, Clock::ToIsoText(Christmas + Day * step.bestOnDay)) << step.report;
    }
    // A 2 would lose against the 8 on "normal", so seeing it stored shows that bests are compared
    // within one board.
    EXPECT_TRUE(local.Report(2, "hard"));
    EXPECT_EQ(local.Load("hard")->localUserEntry->value, 2) << "each identifier is a board of its own";
    EXPECT_EQ(local.Load()->localUserEntry->value, 8);

    LogCapture log;
    // One byte over the limit and the empty string are the two ends of the refused range. Each
    // leaves its own log line, hence the count of two below.
    EXPECT_FALSE(local.Report(9, std::string(GameServicesStore::MaxIdBytes + 1, 'x')));
    EXPECT_FALSE(local.Report(9, ""));
    EXPECT_EQ(log.Count("refused a leaderboard identifier"), 2);
}

TEST(LocalGameServicesTest, ALoadFillsTheTopPageBestFirstAndTheLocalEntryWithItsRank) {
    LocalServices local;
    ASSERT_TRUE(local.SignIn());
    // Thirty rivals on 1..30; a tie at 20 goes to whoever reached it first.
    for (int value = 1; value <= 30; ++value)
        local.Rival("Rival " + std::to_string(value), value);
    // The two tied scores are reported in the opposite order to their dates: Late Twenty a day
    // after Christmas, then the local player with the clock set to a day before it. Ranking by
    // order of arrival would therefore give a different result from ranking by date.
    local.now += Day;
    local.Rival("Late Twenty", 20);
    local.now -= 2 * Day;
    ASSERT_TRUE(local.Report(20));

    auto board = local.Load();
    ASSERT_TRUE(board->loaded);
    // Thirty-two players have a score by now (30 rivals, Late Twenty and the local player), so a
    // page of 25 shows that the load is cut off.
    ASSERT_EQ(board->scores.size(), 25u);
    for (size_t i = 0; i < board->scores.size(); ++i) {
        // Ranks count up by one even through the three-way tie at 20; tied players do not share a
        // rank.
        EXPECT_EQ(board->scores[i].rank, static_cast<int32_t>(i) + 1);
        if (i > 0) {
            EXPECT_GE(board->scores[i - 1].value, board->scores[i].value);
        }
    }
    EXPECT_EQ(board->scores[0].userName, "Rival 30");
    // 30..21 take ranks 1..10; at 20 the local player (a day earlier) leads the two rivals.
    EXPECT_EQ(board->scores[10].userName, "Ada Lovelace");
    EXPECT_TRUE(board->scores[10].isLocalPlayer);
    EXPECT_EQ(board->scores[11].userName, "Rival 20");
    EXPECT_EQ(board->scores[12].userName, "Late Twenty");
    // Runs over the whole page so that a rival wrongly marked as the local player is caught as
    // well.
    for (size_t i = 0; i < board->scores.size(); ++i)
        EXPECT_EQ(board->scores[i].isLocalPlayer, i == 10);
    ASSERT_TRUE(board->localUserEntry);
    EXPECT_EQ(board->localUserEntry->rank, 11);
    EXPECT_EQ(board->localUserEntry->value, 20);
    EXPECT_EQ(board->localUserEntry->userName, "Ada Lovelace");

    // Out of the page, the entry still has its rank.
    for (int value = 31; value <= 50; ++value)
        local.Rival("Rival " + std::to_string(value), value);
    // Twenty more rivals score above 20, so rank 11 becomes 11 + 20 = 31, beyond the 25 entries of
    // the page.
    EXPECT_EQ(local.Load()->localUserEntry->rank, 31);
}

TEST(LocalGameServicesTest, ABoardWithoutTheLocalPlayerHasNoLocalEntry) {
    LocalServices local;
    // The board object exists even though the load failed; `loaded` staying false is the sign of
    // it.
    auto early = local.Load();
    EXPECT_FALSE(early->loaded) << "loading needs a signed-in player";
    ASSERT_TRUE(local.SignIn());
    auto empty = local.Load("easy");
    // An identifier nobody has scored on is an empty board that loaded, not a failure.
    EXPECT_TRUE(empty->loaded);
    EXPECT_TRUE(empty->scores.empty());
    EXPECT_FALSE(empty->localUserEntry);

    local.Rival("Bea", 4, "easy");
    auto rivalsOnly = local.Load("easy");
    ASSERT_EQ(rivalsOnly->scores.size(), 1u);
    EXPECT_FALSE(rivalsOnly->scores[0].isLocalPlayer);
    EXPECT_FALSE(rivalsOnly->localUserEntry);
}

TEST(LocalGameServicesTest, TheLeaderboardScreenShowsTheLoadedBoard) {
    LocalServices local;
    ASSERT_TRUE(local.SignIn());
    local.Rival("Bea", 9);
    ASSERT_TRUE(local.Report(4));
    local.services.ShowLeaderboardScreen("normal");
    // Asking for the screen presents nothing yet; the scores have to come back from the worker and
    // be delivered in a frame.
    EXPECT_TRUE(local.screens.boards.empty());
    local.Settle();
    ASSERT_EQ(local.screens.boards.size(), 1u);
    const Leaderboard& shown = local.screens.boards[0];
    EXPECT_EQ(shown.id, "normal");
    ASSERT_EQ(shown.scores.size(), 2u);
    EXPECT_EQ(shown.scores[0].userName, "Bea");
    EXPECT_EQ(shown.scores[1].rank, 2);
    EXPECT_EQ(shown.scores[1].date, "2026-12-24T00:00:00Z");

    LogCapture log;
    // With no screens set, the request ends in a log line instead of a presentation, and the
    // recorded count stays at 1. The helper's destructor calls RemoveScreens a second time, so a
    // repeated removal has to be harmless.
    local.services.RemoveScreens(&local.screens);
    local.services.ShowLeaderboardScreen("normal");
    local.Settle();
    EXPECT_EQ(local.screens.boards.size(), 1u);
    EXPECT_EQ(log.Count("nowhere to show the leaderboard normal"), 1);
}

// ---- Achievements ---------------------------------------------------------------------------

TEST(LocalGameServicesTest, ProgressNeverGoesBackAndTheUnlockDateIsSetOnce) {
    LocalServices local;
    EXPECT_FALSE(local.Progress("shape_completed_10", 50.0)) << "reports need a signed-in player";
    ASSERT_TRUE(local.SignIn());
    struct Step {
        double report;
        bool accepted;
        double stored;
        std::string unlocked;
    };
    // The third row is the first to reach 100 and runs on day 2, so that is the date every later
    // row has to keep.
    const std::string firstDay = Clock::ToIsoText(Christmas + 2 * Day);
    // A lower report is accepted but leaves the stored value alone: 20 after 40 stays 40, and 10
    // after 100 stays 100. NaN is the one refusal, and it leaves the stored state as it was.
    const Step steps[] = {
        {40.0, true, 40.0, ""},         {20.0, true, 40.0, ""},
        {100.0, true, 100.0, firstDay}, {100.0, true, 100.0, firstDay},
        {10.0, true, 100.0, firstDay},  {std::numeric_limits<double>::quiet_NaN(), false, 100.0, firstDay},
    };
    for (int day = 0; const Step& step : steps) {
        local.now = Christmas + Day * day++;
        EXPECT_EQ(local.Progress("shape_completed_10", step.report), step.accepted) << step.report;
        std::vector<AchievementState> states = local.Achievements();
        ASSERT_EQ(states.size(), 1u);
        EXPECT_EQ(states[0].percentCompleted, step.stored) << step.report;
        EXPECT_EQ(states[0].unlockedDate, step.unlocked) << step.report;
    }
    // Out-of-range reports are clamped.
    EXPECT_TRUE(local.Progress("powerup_use_freeze_5", 250.0));
    // -5 is stored as 0, and the achievement still gets an entry, which makes three in the list
    // below.
    EXPECT_TRUE(local.Progress("powerup_use_slowai_5", -5.0));
    std::vector<AchievementState> states = local.Achievements();
    ASSERT_EQ(states.size(), 3u);
    // The shape achievement was reported first but is not first here. The list comes in the order
    // of the identifiers.
    EXPECT_EQ(states[0].id, "powerup_use_freeze_5");
    EXPECT_EQ(states[0].percentCompleted, 100.0);
    EXPECT_FALSE(states[0].unlockedDate.empty());
    EXPECT_EQ(states[1].id, "powerup_use_slowai_5");
    EXPECT_EQ(states[1].percentCompleted, 0.0);
}

// ---- Persistence and unusable files -----------------------------------------------------------

TEST(LocalGameServicesTest, TheNextRunFindsTheBestAndTheProgressInAWalDatabase) {
    TempFolder folder;
    {
        // Leaving this block destroys the first services and closes the file, so the second run
        // has nothing but the disk to read from.
        LocalServices first(folder.Path());
        ASSERT_TRUE(first.SignIn());
        ASSERT_TRUE(first.Report(12));
        ASSERT_TRUE(first.Progress("game_completed", 100.0));
    }
    LocalServices next(folder.Path());
    ASSERT_TRUE(next.SignIn());
    EXPECT_EQ(next.Load()->localUserEntry->value, 12);
    EXPECT_EQ(next.Achievements().at(0).percentCompleted, 100.0);

    sqlite3* db = nullptr;
    // A second connection can tell the mode because WAL is recorded in the database file itself;
    // the other journal modes are not.
    ASSERT_EQ(sqlite3_open((folder.Path() / "GameServices.db").c_str(), &db), SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &statement, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)), "wal");
    sqlite3_finalize(statement);
    sqlite3_close(db);
}

// A database of ours with a score and an achievement, closed, its WAL folded into the file.
void MakeStoredDatabase(const fs::path& folder) {
    LocalServices earlier(folder);
    ASSERT_TRUE(earlier.SignIn());
    // Two hundred rows make the file big enough for the damaged-pages case, which needs more than
    // three times 4096 bytes.
    for (int value = 1; value <= 200; ++value)
        earlier.Rival("Rival " + std::to_string(value), value);
    ASSERT_TRUE(earlier.Progress("game_completed", 100.0));
}

TEST(LocalGameServicesTest, AFileThatIsNoUsableDatabaseIsMovedAsideAndAFreshOneWorks) {
    struct Case {
        const char* name;
        // Puts the unusable file in place before any services start. It receives the full database
        // path, and the cases that need a real database build one in the parent folder first.
        std::function<void(const fs::path& file)> spoil;
    };
    const Case cases[] = {
        {"garbage", [](const fs::path& file) { WriteFile(file, std::string(5000, '\x5a')); }},
        {"empty page of zeros", [](const fs::path& file) { WriteFile(file, std::string(4096, '\0') + "x"); }},
        {"another program's database", [](const fs::path& file) { RunSql(file, "CREATE TABLE notes(text);"); }},
        {"another schema version",
         [](const fs::path& file) {
             MakeStoredDatabase(file.parent_path());
             RunSql(file, "PRAGMA user_version = 99;");
         }},
        {"damaged pages",
         [](const fs::path& file) {
             MakeStoredDatabase(file.parent_path());
             std::string bytes = ReadFile(file);
             ASSERT_GT(bytes.size(), 3u * 4096u);
             // Starts at byte 4096 and leaves the header before it whole, so the file still looks
             // like one of ours and the damage sits further in. Every seventh byte up to 12288 is
             // overwritten.
             for (size_t i = 4096; i < 3 * 4096; i += 7)
                 bytes[i] = '\x5a';
             WriteFile(file, bytes);
         }},
        {"a folder in its place", [](const fs::path& file) { fs::create_directories(file / "inside"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const fs::path file = folder.Path() / "GameServices.db";
        c.spoil(file);
        // A failed ASSERT inside `spoil` returns from the lambda alone. Without this check the
        // test would go on with a file that was never spoiled as meant.
        if (testing::Test::HasFatalFailure())
            return;
        // Stays empty for the case with a folder in place of the file, which skips the byte
        // comparison at the end.
        const std::string before = fs::is_regular_file(file) ? ReadFile(file) : "";

        // Created after `spoil`, so whatever the earlier services logged while building their
        // database is not counted.
        LogCapture log;
        LocalServices local(folder.Path());
        ASSERT_TRUE(local.SignIn());
        EXPECT_TRUE(local.Report(6));
        EXPECT_EQ(local.Load()->localUserEntry->value, 6);
        // Exactly one of each: the file is given up and moved a single time, and the reports and
        // loads that follow use the fresh one without further complaint.
        EXPECT_EQ(log.Count("is unusable"), 1);
        EXPECT_EQ(log.Count("moved it to"), 1);
        EXPECT_EQ(log.Count("failed"), 0);
        EXPECT_EQ(local.Load()->scores.size(), 1u) << "nothing of the old file is in the fresh one";
        std::vector<fs::path> aside = MovedAside(folder.Path());
        ASSERT_EQ(aside.size(), 1u);
        if (!before.empty()) {
            // Compares every byte, so even a small write to the old file while it was being
            // examined would show.
            EXPECT_EQ(ReadFile(aside[0]), before) << "the player's file is kept as it was";
        }
    }
}

TEST(LocalGameServicesTest, AFileLockedByAnotherConnectionIsMovedAsideAndAFreshOneWorks) {
    TempFolder folder;
    const fs::path file = folder.Path() / "GameServices.db";
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &holder), SQLITE_OK);
    // The exclusive transaction shuts out other connections, and the uncommitted insert brings a
    // rollback journal into being. Both stay in place until the ROLLBACK at the end.
    ASSERT_EQ(
        sqlite3_exec(holder, "CREATE TABLE t(x); BEGIN EXCLUSIVE; INSERT INTO t VALUES(1);", nullptr, nullptr, nullptr),
        SQLITE_OK);
    {
        LogCapture log;
        // The lock is never released during this block, so the whole busy timeout is spent
        // waiting; 50 ms instead of the usual 2000 keeps the test short.
        LocalServices local(folder.Path(), std::chrono::milliseconds{50});
        ASSERT_TRUE(local.SignIn());
        EXPECT_TRUE(local.Report(3));
        EXPECT_EQ(local.Load()->localUserEntry->value, 3);
        EXPECT_EQ(log.Count("is unusable (database is locked)"), 1) << (log.Lines().empty() ? "" : log.Lines()[0]);
        std::vector<fs::path> aside = MovedAside(folder.Path());
        ASSERT_EQ(aside.size(), 1u);
        // SQLite finds a journal by adding "-journal" to the database's name. Moved without it,
        // the file would lose the means to roll its unfinished change back.
        EXPECT_TRUE(fs::exists(aside[0].string() + "-journal")) << "the holder's journal stays with its file";
    }
    sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
}

// A data folder that cannot exist (a file stands where it should be) is no file to move aside:
// the sign-in fails, so the game hides what needs it, and the lasting problem is logged once.
TEST(LocalGameServicesTest, AFolderThatCannotBeMadeFailsTheSignInWithOneLogLine) {
    TempFolder folder;
    WriteFile(folder.Path() / "blocker", "a file, not a folder");
    LogCapture log;
    // "blocker" is a regular file, so no folder can be created beneath it and the database has no
    // place to be.
    LocalServices local(folder.Path() / "blocker" / "data");
    local.services.Activate({});
    std::string message;
    local.services.SignIn([&](bool, const std::string& text) { message = text; });
    local.Settle();
    EXPECT_FALSE(local.services.IsSignedIn());
    // Compared with the constant, so the wording may change without touching this test.
    EXPECT_EQ(message, LocalGameServices::NoDatabaseMessage);
    local.services.ShowAchievementsScreen();
    local.Settle();
    // Both halves matter: the screen was presented (the optional has a value) and it had nothing
    // to list.
    EXPECT_TRUE(local.screens.achievements && local.screens.achievements->empty()) << "the screen opens empty";
    // The sign-in and the achievements screen both needed the database, yet the log holds one line
    // for the two.
    EXPECT_EQ(log.Count("cannot be opened"), 1) << "a lasting problem is logged once";
    EXPECT_TRUE(MovedAside(folder.Path()).empty());
}

} // namespace
} // namespace quill
