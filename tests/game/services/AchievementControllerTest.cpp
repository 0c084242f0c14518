// AchievementController and its key table: the bands that pick a key, the counters each game
// event moves (by difficulty), the reports to the game services (only when signed in), the
// achievement record, and the key table with its remote replacement and its bad rows.
#include "game/services/AchievementController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "game/frame/GameManager.h"
#include "game/levels/EndGameController.h"
#include "game/persistence/StoredDataController.h"
#include "game/services/AchievementKeys.h"
#include "game/services/LeaderboardController.h"
#include "support/FakeGameServices.h"
#include "support/GameFixture.h"
#include "support/SceneFixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace quill {
namespace {

using Difficulty = GameManager::DifficultyEnum;
using Lines = std::vector<std::string>;

// A resource that cannot be read gives empty text, so the tests fail on their expectations instead
// of on an empty optional.
std::string ShippedTable() { return Resources::LoadText(AchievementConfigs::Resource).value_or(""); }

// The identifier the shipped table gives `key` on this platform (not Android) for `difficulty`.
std::string ShippedId(std::string_view key, Difficulty difficulty = Difficulty::Normal) {
    // Parsed on the first call and shared by the later ones. The remote text "{}" leaves the
    // shipped rows in force, so the helper does not depend on any remote table a test installs.
    static const AchievementConfigs table = AchievementConfigs::Load(ShippedTable(), "{}");
    const AchievementConfig* config = table.Get(key);
    // An absent key gives readable text instead of a null dereference, and that text then shows up
    // in the failed comparison.
    return config ? config->IdFor(difficulty, false) : "(no row for " + std::string(key) + ")";
}

// Builds the line the fake platform is expected to record for one report. The figure is 100 for
// every band, since reaching a band reports its achievement as complete; the counter itself is not
// sent.
std::string Progress(std::string_view key, Difficulty difficulty = Difficulty::Normal) {
    return "progress " + ShippedId(key, difficulty) + " 100";
}

// The game manager, the leaderboard (for the sign-in) and the achievements in a bare scene, on
// the fake platform, stepped until the game is ready and signed in.
struct Achievements {
    // The sign-in result is set before the leaderboard controller is created, because the sign-in
    // runs while the fixture steps. Passing the same `dataDir` to two fixtures in turn lets the
    // second read what the first saved.
    explicit Achievements(bool signIn = true, std::filesystem::path dataDir = {}) : fixture(1, {}, std::move(dataDir)) {
        services.signInSucceeds = signIn;
        Scene& scene = fixture.GetScene();
        scene.AddSystem<GameServicesSystem>();
        fixture.CreateObject("GameManager")->AddComponent<GameManager>();
        fixture.CreateObject("LeaderboardController")->AddComponent<LeaderboardController>();
        fixture.CreateObject("AchievementController")->AddComponent<AchievementController>();
        EXPECT_TRUE(fixture.StepUntil(
            [] { return GameManager::Instance->GameState != GameManager::GameStateEnum::NotReady; }, 600, true));
        fixture.Step(3); // the sign-in's answer
        // Drops the calls made while starting up and signing in, so the first comparison in a test
        // sees only what that test caused.
        services.calls.clear();
    }

    AchievementController& Controller() { return *AchievementController::Instance; }
    void SetDifficulty(Difficulty difficulty) { GameManager::Instance->SetDifficulty(difficulty); }
    /// The reports made since the last call, once the platform has answered them.
    Lines Reports() {
        // The step comes first because the answers arrive with a later frame. Clearing afterwards
        // drops every recorded call, not just the progress lines, so each call to this returns a
        // fresh batch.
        fixture.Step();
        Lines reports = services.CallsStartingWith("progress ");
        services.calls.clear();
        return reports;
    }
    // Raises the shape event directly, so no level has to be played. This moves the counters only;
    // the shape reports wait for CompleteLevel().
    void CompleteShapes(int count) {
        for (int i = 0; i < count; ++i)
            ShapeRefereeEvents::onLevelShapeSuccess.Raise(nullptr);
    }
    // Makes the controller pick keys from the counters as they stand, report them and save the
    // record. Tests that read the saved shape counters must call it first.
    void CompleteLevel() { LevelRefereeEvents::onLevelSuccess.Raise(nullptr); }

    // Declared before `fixture`, so it exists before the scene is built and is destroyed after it.
    FakeGameServices services;
    SceneFixture fixture;
};

// A family picks the highest threshold its counter has reached: 99 shapes still give the 10 key,
// 100 give the 100 key. Below the first threshold, and for negative counts, the key is empty. The
// top band is open for shapes and power-ups (5000 uses still give 50), but the run without dying
// stops: 109 gives its 100 key and 110 gives none.
TEST(AchievementKeysTest, EachFamilyPicksTheKeyOfTheBandItsCounterIsIn) {
    using PT = PowerUpTypeEnum;
    struct Case {
        const char* family;
        std::string_view (*pick)(int32_t);
        int32_t count;
        std::string_view key;
    };
    // The power-up pickers also take a type, so these wrappers fix it. They capture nothing, which
    // lets them convert to the plain function pointer in Case.
    auto usedSimplify = [](int32_t c) { return AchievementKeys::ForPowerUpUsed(PT::SimplifyShape, c); };
    auto earnedFreeze = [](int32_t c) { return AchievementKeys::ForPowerUpEarned(PT::FreezeAI, c); };
    auto usedSlow = [](int32_t c) { return AchievementKeys::ForPowerUpUsed(PT::SlowAI, c); };
    auto usedNone = [](int32_t c) { return AchievementKeys::ForPowerUpUsed(PT::None, c); };
    const Case cases[] = {
        {"shapes", AchievementKeys::ForShapesCompleted, 9, ""},
        {"shapes", AchievementKeys::ForShapesCompleted, 10, "shape_completed_10"},
        {"shapes", AchievementKeys::ForShapesCompleted, 99, "shape_completed_10"},
        {"shapes", AchievementKeys::ForShapesCompleted, 100, "shape_completed_100"},
        {"shapes", AchievementKeys::ForShapesCompleted, 99999, "shape_completed_10000"},
        {"shapes", AchievementKeys::ForShapesCompleted, 1000000, "shape_completed_1000000"},
        {"shapes", AchievementKeys::ForShapesCompleted, 2147483647, "shape_completed_1000000"},
        {"shapes", AchievementKeys::ForShapesCompleted, -5, ""},
        {"no death", AchievementKeys::ForShapesWithoutDying, 4, ""},
        {"no death", AchievementKeys::ForShapesWithoutDying, 5, "shape_completed_nodeath_5"},
        {"no death", AchievementKeys::ForShapesWithoutDying, 29, "shape_completed_nodeath_15"},
        {"no death", AchievementKeys::ForShapesWithoutDying, 100, "shape_completed_nodeath_100"},
        {"no death", AchievementKeys::ForShapesWithoutDying, 109, "shape_completed_nodeath_100"},
        {"no death", AchievementKeys::ForShapesWithoutDying, 110, ""},
        {"used simplify", usedSimplify, 4, ""},
        {"used simplify", usedSimplify, 5, "powerup_use_simplify_5"},
        {"used simplify", usedSimplify, 49, "powerup_use_simplify_30"},
        {"used simplify", usedSimplify, 5000, "powerup_use_simplify_50"},
        {"earned freeze", earnedFreeze, 15, "powerup_earn_freeze_15"},
        {"used slow", usedSlow, 30, "powerup_use_slowai_30"},
        {"used none", usedNone, 50, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.pick(c.count), c.key) << c.family << " at " << c.count;
}

TEST(AchievementConfigsTest, TheShippedTableHasOneUsableRowPerKeyInTheGamesOrder) {
    LogCapture log;
    AchievementConfigs table = AchievementConfigs::Load(ShippedTable(), "{}");
    // Loading logs a line for a row it skips, so an empty log means that none was dropped. The
    // call to front() runs only when the expectation fails, and then there is a line to print.
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
    // This must stop the test on failure, because the loop uses the same index for both lists.
    ASSERT_EQ(table.Configs.size(), AchievementKeys::All().size());
    std::set<std::string> ids;
    for (size_t i = 0; i < table.Configs.size(); ++i) {
        const AchievementConfig& row = table.Configs[i];
        EXPECT_EQ(row.Key, AchievementKeys::All()[i]);
        for (Difficulty difficulty : {Difficulty::Easy, Difficulty::Normal, Difficulty::Hard}) {
            EXPECT_EQ(row.IdFor(difficulty, true).size(), 16u) << row.Key;
            ids.insert(row.IdFor(difficulty, true));
            ids.insert(row.IdFor(difficulty, false));
        }
    }
    // The set drops duplicates. Three difficulties on two platforms make 6 identifiers a row, so
    // the full count is reached only if no identifier is repeated within a row or between rows.
    EXPECT_EQ(ids.size(), table.Configs.size() * 6) << "every identifier is its own";
    // Any difficulty value but Easy and Hard reads Normal's column.
    EXPECT_EQ(table.Configs[0].IdFor(static_cast<Difficulty>(7), false), table.Configs[0].normaliOS);
}

// A row with the shipped identifiers of `key`, or with `android` as its Normal Android identifier.
std::string Row(const std::string& key, const std::string& android = "QrAbcdefghijklmn") {
    // Easy and Hard keep a fixed, well-formed Android identifier of 16 characters, so a bad
    // `android` spoils the Normal column alone. When such a row is skipped, one bad identifier was
    // enough to drop all of it. Rows built here share their Android identifiers, and the loader
    // accepts that; it is a repeated key that it refuses.
    auto ids = [&](const char* d) {
        return "[{\"ios\": \"quillrun.achievement." + std::string(d) + "." + key + "\", \"android\": \"" +
               (std::string(d) == "normal" ? android : "QrZyxwvutsrqponm") + "\"}]";
    };
    return "{\"key\": \"" + key + "\", \"easy\": " + ids("easy") + ", \"normal\": " + ids("normal") +
           ", \"hard\": " + ids("hard") + "}";
}

// There are two levels of failure. A text that is unusable as a whole leaves the shipped table in
// force and logs one line, however many rows it has. A text that parses replaces the shipped table
// with its good rows, and each bad row costs one line, so the two non-objects in "row not an
// object" log two.
TEST(AchievementConfigsTest, ARemoteTableReplacesTheShippedOneAndItsBadRowsAreSkippedOneLineEach) {
    struct Case {
        const char* name;
        std::string remote;
        std::vector<std::string> keys; // of the table in force
        int lines;
    };
    const std::vector<std::string> shipped(AchievementKeys::All().begin(), AchievementKeys::All().end());
    const std::string good = Row("game_completed");
    // The empty containers of 2 and 10 characters count as no remote table and pass without a
    // line, while the 11-character number is refused with one. A container may be an array or an
    // object; for an object the member names are ignored and the rows keep their order.
    const Case cases[] = {
        {"two characters", "{}", shipped, 0},
        {"ten characters", "[        ]", shipped, 0},
        {"one good row", "[" + good + "]", {"game_completed"}, 0},
        {"rows under any member names",
         "{\"a\": " + Row("shape_completed_10") + ", \"b\": " + good + "}",
         {"shape_completed_10", "game_completed"},
         0},
        {"unknown key", "[" + Row("shape_completed_11") + ", " + good + "]", {"game_completed"}, 1},
        {"no key", "[{\"easy\": []}, " + good + "]", {"game_completed"}, 1},
        {"repeated key", "[" + good + ", " + Row("game_completed", "QrRepeatedRowxxx") + "]", {"game_completed"}, 1},
        {"short android id", "[" + Row("shape_completed_10", "Qr123") + ", " + good + "]", {"game_completed"}, 1},
        {"id with a space",
         "[" + Row("shape_completed_10", "Qr12345 7890abcd") + ", " + good + "]",
         {"game_completed"},
         1},
        {"difficulty not an array",
         "[{\"key\": \"game_completed\", \"easy\": {}}, " + Row("shape_completed_10") + "]",
         {"shape_completed_10"},
         1},
        {"row not an object", "[17, \"text\", " + good + "]", {"game_completed"}, 2},
        {"not JSON", "[{\"key\": \"game_completed\"", shipped, 1},
        {"a number", "12345678901", shipped, 1},
        {"too deep", std::string(70, '[') + std::string(70, ']'), shipped, 1},
        {"too many rows",
         "[" +
             [&] {
                 std::string rows;
                 // Running to `<=` gives MaxRows + 1 rows. They all repeat one key, yet a single
                 // line is expected and the shipped table stays, so the limit must refuse the text
                 // as a whole before the repeats are reported one by one.
                 for (size_t i = 0; i <= AchievementConfigs::MaxRows; ++i)
                     rows += (i ? ", " : "") + good;
                 return rows;
             }() +
             "]",
         shipped, 1},
        {"too large", "[" + good + ", \"" + std::string(AchievementConfigs::MaxTextBytes, 'x') + "\"]", shipped, 1},
    };
    for (const Case& c : cases) {
        // A new capture for each case, so that the line count starts at zero.
        LogCapture log;
        AchievementConfigs table = AchievementConfigs::Load(ShippedTable(), c.remote);
        std::vector<std::string> keys;
        for (const AchievementConfig& row : table.Configs)
            keys.push_back(row.Key);
        EXPECT_EQ(keys, c.keys) << c.name;
        EXPECT_EQ(static_cast<int>(log.Lines().size()), c.lines) << c.name;
    }
}

TEST(AchievementControllerTest, ShapeBandsAreReportedAtTheLevelsEndFromTheTenthToTheHundredAndTenth) {
    // The all-time count and the run without dying move together here, through 9, 10, 100 and 110.
    // At 10 they pick the 10 key and the no-death 5 key, at 100 both pick their 100 key, and at
    // 110 only the all-time family still has a band. Finishing a level does not reset the run.
    Achievements a;
    a.CompleteShapes(9);
    a.CompleteLevel();
    EXPECT_EQ(a.Reports(), Lines{Progress("shape_completed_nodeath_5")}) << "9 in all: below the first band";
    a.CompleteShapes(1);
    EXPECT_EQ(a.Reports(), Lines{}) << "reports wait for the level's end";
    a.CompleteLevel();
    EXPECT_EQ(a.Reports(), (Lines{Progress("shape_completed_10"), Progress("shape_completed_nodeath_5")}));
    a.CompleteShapes(90);
    a.CompleteLevel();
    EXPECT_EQ(a.Reports(), (Lines{Progress("shape_completed_100"), Progress("shape_completed_nodeath_100")}));
    a.CompleteShapes(10);
    a.CompleteLevel();
    EXPECT_EQ(a.Reports(), Lines{Progress("shape_completed_100")}) << "110 without dying: nothing for that family";
    EXPECT_EQ(a.Controller().NumShapesCompletedAllTime, 110);
    // The run goes on counting past its last band; only the report stops.
    EXPECT_EQ(a.Controller().NumShapesCompletedWithoutDying, 110);
}

TEST(AchievementControllerTest, TheReportedLineFollowsThePlatformsAnswer) {
    Achievements a;
    // Starting at 9 lets a single shape reach the first band without raising ten events.
    a.Controller().NumShapesCompletedAllTime = 9;
    a.CompleteShapes(1);
    LogCapture log;
    a.services.reportsSucceed = false;
    a.CompleteLevel();
    // Called for its step: the success or failure line is logged when the platform answers, not
    // when the report is sent. The second round needs no further shape, because a counter still
    // inside its band is reported again at the next level's end.
    a.Reports();
    EXPECT_TRUE(log.Contains(ShippedId("shape_completed_10") + " of 100% reporting failed!"));
    a.services.reportsSucceed = true;
    a.CompleteLevel();
    a.Reports();
    EXPECT_TRUE(log.Contains(ShippedId("shape_completed_10") + " of 100% reported successfully!"));
}

TEST(AchievementControllerTest, OnEasyOnlyTheEasyCountersMoveAndTheReportsFollowTheNormalOnes) {
    Achievements a;
    a.SetDifficulty(Difficulty::Easy);
    // The seeds tell the counters apart. The Normal run stays at 0 and gives no key, while the
    // Easy run of 20 would give the no-death 15 key, so a report without any no-death line shows
    // that the Normal counters were used.
    a.Controller().NumShapesCompletedAllTime = 10;
    a.CompleteShapes(20);
    EXPECT_EQ(a.Controller().NumShapesCompletedAllTimeEasy, 20);
    EXPECT_EQ(a.Controller().NumShapesCompletedWithoutDyingEasy, 20);
    EXPECT_EQ(a.Controller().NumShapesCompletedAllTime, 10);
    EXPECT_EQ(a.Controller().NumShapesCompletedWithoutDying, 0);
    a.CompleteLevel();
    // The Normal counter's key, under the Easy identifier.
    EXPECT_EQ(a.Reports(), Lines{Progress("shape_completed_10", Difficulty::Easy)});

    // Hard counts on the Normal counters; its own keep what the record had.
    a.SetDifficulty(Difficulty::Hard);
    // Hard adds to the Normal counters: 10 + 5 = 15 in all stays in the 10 band, and the run goes
    // from 0 to 5 and reaches its first band. Only the identifiers are Hard's own.
    a.CompleteShapes(5);
    EXPECT_EQ(a.Controller().NumShapesCompletedAllTime, 15);
    EXPECT_EQ(a.Controller().NumShapesCompletedAllTimeHard, 0);
    a.CompleteLevel();
    EXPECT_EQ(a.Reports(), (Lines{Progress("shape_completed_10", Difficulty::Hard),
                                  Progress("shape_completed_nodeath_5", Difficulty::Hard)}));
}

TEST(AchievementControllerTest, OnlyAChaserWinResetsTheRunOfTheCurrentDifficulty) {
    Achievements a;
    struct Case {
        Difficulty difficulty;
        LevelFailureReason reason;
        int32_t normalAfter;
        int32_t easyAfter;
    };
    // Leaving the shape resets nothing. A chaser win clears one run and leaves the other: Normal
    // and Hard share the Normal run, and Easy has its own.
    const Case cases[] = {
        {Difficulty::Normal, LevelFailureReason::ShapeExit, 7, 7},
        {Difficulty::Normal, LevelFailureReason::AIWon, 0, 7},
        {Difficulty::Hard, LevelFailureReason::AIWon, 0, 7},
        {Difficulty::Easy, LevelFailureReason::AIWon, 7, 0},
    };
    for (const Case& c : cases) {
        // Both runs are set again for every case, because the case before may have left one at 0.
        a.Controller().NumShapesCompletedWithoutDying = 7;
        a.Controller().NumShapesCompletedWithoutDyingEasy = 7;
        a.SetDifficulty(c.difficulty);
        ShapeRefereeEvents::onLevelShapeFailed.Raise(nullptr, c.reason);
        EXPECT_EQ(a.Controller().NumShapesCompletedWithoutDying, c.normalAfter) << ToString(c.reason);
        EXPECT_EQ(a.Controller().NumShapesCompletedWithoutDyingEasy, c.easyAfter) << ToString(c.reason);
    }
}

TEST(AchievementControllerTest, PowerUpsCountByTypeReportTheirBandAndSaveEveryTime) {
    Achievements a;
    PowerUp simplify(PowerUpTypeEnum::SimplifyShape), slow(PowerUpTypeEnum::SlowAI), none(PowerUpTypeEnum::None);
    // Four uses stay below the first band of 5, so nothing is due yet. Power-up reports go out
    // with the event itself; this test never finishes a level.
    for (int i = 0; i < 4; ++i)
        PowerUp::onPowerUpUsed.Raise(&simplify);
    EXPECT_EQ(a.Reports(), Lines{});
    PowerUp::onPowerUpUsed.Raise(&simplify);
    EXPECT_EQ(a.Reports(), Lines{Progress("powerup_use_simplify_5")});
    PowerUp::onPowerUpUsed.Raise(&simplify);
    EXPECT_EQ(a.Reports(), Lines{Progress("powerup_use_simplify_5")}) << "reported again while in the band";

    // Seeded one below the band, so a single earned power-up takes it to 15. Earning and using are
    // separate counters, which is why the saved used count for the same type is still 0 below.
    a.Controller().NumEarnedSlowAIPowerUp = 14;
    PowerUp::onPowerUpEarned.Raise(&slow);
    EXPECT_EQ(a.Reports(), Lines{Progress("powerup_earn_slowai_15")});
    // The None type belongs to no counter and no key family, so both events pass without a report.
    PowerUp::onPowerUpEarned.Raise(&none);
    PowerUp::onPowerUpUsed.Raise(&none);
    EXPECT_EQ(a.Reports(), Lines{});

    // The record exists although no level has ended, because the power-up events save it. The uses
    // add up as 4 + 1 + 1 = 6.
    std::optional<AchievementData> saved = StoredDataController::LoadAchievementData();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->numUsedSimplifyPowerUp, 6);
    EXPECT_EQ(saved->numEarnedSlowAIPowerUp, 15);
    EXPECT_EQ(saved->numUsedSlowAIPowerUp, 0);
}

TEST(AchievementControllerTest, WinningTheGameSetsTheDifficultysFlagAndReportsGameCompleted) {
    Achievements a;
    // The win is reported at once, under the identifier of the difficulty set at that moment. Each
    // win sets its own flag and leaves the earlier ones set, so all three hold after the loop.
    for (Difficulty difficulty : {Difficulty::Hard, Difficulty::Easy, Difficulty::Normal}) {
        a.SetDifficulty(difficulty);
        EndGameController::onGameWon.Raise();
        EXPECT_EQ(a.Reports(), Lines{Progress("game_completed", difficulty)});
    }
    EXPECT_TRUE(a.Controller().CompletedGameEasy && a.Controller().CompletedGame && a.Controller().CompletedGameHard);
    // The flags reach the file with the next save.
    EXPECT_FALSE(StoredDataController::LoadAchievementData());
    // Ending a level is what writes the record here; a win alone, unlike a power-up, does not
    // save.
    a.CompleteLevel();
    std::optional<AchievementData> saved = StoredDataController::LoadAchievementData();
    ASSERT_TRUE(saved);
    // Each flag adds 1, so the sum is 3 only when all three were saved.
    EXPECT_EQ(saved->completedGameEasy + saved->completedGame + saved->completedGameHard, 3);
}

TEST(AchievementControllerTest, WithoutASignedInPlayerCountersStillCountAndSaveButNothingIsReported) {
    // The fake platform refuses the sign-in, and the game still has to become ready without it.
    Achievements a(false);
    a.Controller().NumShapesCompletedAllTime = 9;
    LogCapture log;
    a.CompleteShapes(1);
    a.CompleteLevel();
    EXPECT_EQ(a.Reports(), Lines{});
    // The line names the identifier, so the key has been picked and looked up before the sign-in
    // is checked. It appears once because the run without dying is only 1 and gives no key to
    // attempt.
    EXPECT_EQ(log.Count("Attempted to report " + ShippedId("shape_completed_10") + " but not authenticated!"), 1);
    std::optional<AchievementData> saved = StoredDataController::LoadAchievementData();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->numShapesCompletedAllTime, 10);
}

TEST(AchievementControllerTest, TheRecordCarriesTheCountersToTheNextRunButNotTheRunWithoutDying) {
    // Declared outside the block so that the folder outlasts both runs.
    TempFolder folder;
    {
        // The first run is destroyed at the end of this block, so the second can learn its
        // counters only from the file.
        Achievements first(true, folder.Path());
        first.Controller().CompletedGameHard = true;
        first.Controller().NumUsedFreezePowerUp = 3;
        first.Controller().NumEarnedSimplifyPowerUp = 8;
        // Twelve shapes also make a run of 12 without dying, so the 0 found later means that the
        // run is left out of the record, not that it was never started. The level's end then saves
        // these counts together with the fields set by hand above.
        first.CompleteShapes(12);
        first.CompleteLevel();
    }
    Achievements second(true, folder.Path());
    AchievementController& c = second.Controller();
    EXPECT_EQ(c.NumShapesCompletedAllTime, 12);
    EXPECT_EQ(c.NumShapesCompletedWithoutDying, 0);
    EXPECT_TRUE(c.CompletedGameHard);
    EXPECT_FALSE(c.CompletedGame);
    EXPECT_EQ(c.NumUsedFreezePowerUp, 3);
    EXPECT_EQ(c.NumEarnedSimplifyPowerUp, 8);
    // Loading and converting back gives the same record, so a field that is saved but not restored
    // would show here if its value is not the default.
    EXPECT_EQ(c.ToAchievementData(), *StoredDataController::LoadAchievementData());
}

TEST(AchievementControllerTest, AKeyMissingFromTheTableIsLoggedAndSkipped) {
    Achievements a;
    // The remote table replaces the shipped one completely, so with this single row the shape keys
    // have no identifier.
    a.Controller().achievementConfigs = AchievementConfigs::Load(ShippedTable(), "[" + Row("game_completed") + "]");
    a.Controller().NumShapesCompletedAllTime = 9;
    LogCapture log;
    a.CompleteShapes(1);
    a.CompleteLevel();
    EndGameController::onGameWon.Raise();
    // The missing shape row does not hold up the win that follows: its report still goes out,
    // under the identifier that Row() built.
    EXPECT_EQ(a.Reports(), Lines{"progress quillrun.achievement.normal.game_completed 100"});
    EXPECT_EQ(log.Count("No achievement identifier for \"shape_completed_10\""), 1);
}

TEST(AchievementControllerTest, TheScreensListHasEveryRowForTheCurrentDifficultyInTableOrder) {
    Achievements a;
    a.SetDifficulty(Difficulty::Hard);
    auto rows = a.Controller().CurrentDifficultyAchievements();
    ASSERT_EQ(rows.size(), AchievementKeys::All().size());
    // Each pair holds the identifier first and the key second, with the identifier taken from the
    // current difficulty's column.
    EXPECT_EQ(rows.front(),
              std::make_pair(ShippedId("shape_completed_10", Difficulty::Hard), std::string("shape_completed_10")));
    EXPECT_EQ(rows.back().second, "game_completed");
    a.Controller().OpenAchievements();
    EXPECT_EQ(a.services.calls, Lines{"show achievements"});
}

TEST(AchievementControllerTest, TheGameReadsTheRemoteTableWhenItBecomesReady) {
    FakeGameServices services;
    // The remote rows travel inside the game's settings under "AchievementConfig", and the
    // controller takes them while the fixture brings the game up. No Load() call is made here.
    GameFixture game(GameSettings("", "", "\"AchievementConfig\": [" + Row("game_completed") + "]"));
    ASSERT_NE(AchievementController::Instance, nullptr);
    const AchievementConfigs& table = AchievementController::Instance->achievementConfigs;
    ASSERT_EQ(table.Configs.size(), 1u);
    // This is the default identifier of Row(), so the row in force is the remote one.
    EXPECT_EQ(table.Configs[0].normalAndroid, "QrAbcdefghijklmn");
}

} // namespace
} // namespace quill
