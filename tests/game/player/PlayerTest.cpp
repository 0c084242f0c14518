/*
 * Drives a lone Player component in a small scene and compares its state in memory with the
 * profile read back through StoredDataController. The fixture replaces the clock with a function
 * that reads `now`, so a test moves time by assigning to that field. Tests about a restart run two
 * scenes one after the other on the same temporary folder. Between them they settle which changes
 * save at once, which wait for a later save, and how lives and the daily prize follow from the
 * stored values.
 */
#include "game/player/Player.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Clock.h"
#include "engine/platform/SaveWriter.h"
#include "game/persistence/StoredDataController.h"
#include "game/screens/UIController.h"
#include "support/EventRecorder.h"
#include "support/SceneFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace quill {
namespace {

namespace fs = std::filesystem;

constexpr int64_t TicksPerHour = Clock::TicksPerSecond * 3600;

// Ticks of the fixed starting moment in UTC, against which the date strings and elapsed times
// below are reckoned.
int64_t March5th10h() {
    return RoundTripDate::FromParts(2024, 3, 5, 10, 0, 0, 0, RoundTripDate::KindEnum::Utc)->Ticks();
}

// A scene holding only the profile, loaded as before its first frame.
Player& AddPlayer(SceneFixture& fixture) {
    // The step after adding the component is what loads the profile, so callers get a player that
    // is ready to change.
    Player* player = fixture.CreateObject("Player")->AddComponent<Player>();
    fixture.Step();
    return *player;
}

// A missing file is recorded as a failure and replaced by a default profile, so the caller's
// comparison can still run. Tests that look for the file on disk flush SaveWriter first; those
// that read through here do not.
PlayerData StoredProfile() {
    std::optional<PlayerData> data = StoredDataController::LoadPlayerData();
    EXPECT_TRUE(data.has_value()) << "no player file";
    return data.value_or(PlayerData{});
}

class PlayerTest : public testing::Test {
protected:
    void SetUp() override {
        // The lambda reads `now` at each call instead of copying it, so later assignments take
        // effect at once.
        Clock::SetOverride([this] { return now; });
    }
    // The override holds a pointer to this fixture and must be gone before the fixture is.
    void TearDown() override { Clock::ClearOverride(); }

    int64_t now = March5th10h();
};

TEST_F(PlayerTest, EveryChangeIsInThePlayerFileAtOnceAndTheNextRunLoadsIt) {
    // Declared outside the block so that the folder outlives the first scene and the second can
    // load from it.
    TempFolder data;
    {
        SceneFixture fixture(1, {}, data.Path());
        Player& player = AddPlayer(fixture);
        EventRecorder events;
        // The order matters, as each change builds on the profile left by the ones before it. The
        // names label failures.
        const std::vector<std::pair<const char*, std::function<void()>>> changes = {
            {"AddLives", [&] { player.AddLives(2, false, true); }},
            {"RemoveLives", [&] { player.RemoveLives(1); }},
            {"AddCompletedLevel 4", [&] { player.AddCompletedLevel(4); }},
            {"AddCompletedLevel 2", [&] { player.AddCompletedLevel(2); }},
            {"RemoveCompletedLevel", [&] { player.RemoveCompletedLevel(4); }},
            {"AddPowerUpOfType SlowAI", [&] { player.AddPowerUpOfType(PowerUpTypeEnum::SlowAI); }},
            {"AddPowerUp FreezeAI", [&] { player.AddPowerUp(PowerUp(PowerUpTypeEnum::FreezeAI, 0.5f)); }},
            {"AddPowerUpOfType SlowAI", [&] { player.AddPowerUpOfType(PowerUpTypeEnum::SlowAI); }},
            {"RemovePowerUp SlowAI", [&] { player.RemovePowerUp(PowerUp(PowerUpTypeEnum::SlowAI)); }},
            {"RedeemedDailyPowerUp", [&] { player.RedeemedDailyPowerUp(); }},
            {"LogReviewPrompt",
             [&] {
                 // An hour passes here so that the review stamp, 11:00, can be told from the prize
                 // stamp, 10:00.
                 now += TicksPerHour;
                 player.LogReviewPrompt();
             }},
        };
        for (const auto& [name, change] : changes) {
            change();
            // Checked after each change, so a change that forgets to save is named here instead of
            // being covered by the next save.
            EXPECT_EQ(StoredProfile(), player.ToPlayerData()) << name;
        }
        // Three power-ups were added and three onAddedPowerUp events are expected: redeeming the
        // daily prize stamps the date without raising one.
        EXPECT_EQ(events.Names({"onPlayerAddLives", "onPlayerRemoveLives", "onAddedPowerUp"}),
                  (std::vector<std::string>{"onPlayerAddLives", "onPlayerRemoveLives", "onAddedPowerUp",
                                            "onAddedPowerUp", "onAddedPowerUp"}));
        EXPECT_EQ(events.LastArguments("onPlayerAddLives"), "2, false, true");
    }
    PlayerData stored = StoredProfile();
    // A new profile has 3 lives; adding 2 and removing 1 leaves 4.
    EXPECT_EQ(stored.numLives, 4);
    // Levels 4 and 2 were completed and 4 was taken back.
    EXPECT_EQ(stored.completedLevels, std::vector<int32_t>{2});
    // The first SlowAI went; the later one stays behind the FreezeAI.
    EXPECT_EQ(stored.powerUps, (std::vector<int32_t>{2, 1}));
    EXPECT_EQ(stored.lastEarnedPowerUpPrize, "2024-03-05T10:00:00.0000000Z");
    EXPECT_EQ(stored.lastReviewPrompt, "2024-03-05T11:00:00.0000000Z");
    EXPECT_EQ(stored.numReviewPrompts, 1);

    SceneFixture nextRun(1, {}, data.Path());
    // The recorder has to exist before AddPlayer, because loading happens in there and raises the
    // event counted below.
    EventRecorder events;
    Player& player = AddPlayer(nextRun);
    EXPECT_EQ(events.Count("onSavedDataLoaded"), 1);
    EXPECT_EQ(player.ToPlayerData(), stored);
    EXPECT_EQ(player.LastEarnedPowerUpPrize.Kind(), RoundTripDate::KindEnum::Utc);
    EXPECT_EQ(player.GetNumPowerUpsOfType(PowerUpTypeEnum::SlowAI), 1);
}

TEST_F(PlayerTest, UnchangedLevelsAreNotWrittenButRemovingAMissingPowerUpIs) {
    SceneFixture fixture;
    Player& player = AddPlayer(fixture);
    player.AddPowerUpOfType(PowerUpTypeEnum::SlowAI);
    player.AddPowerUpOfType(PowerUpTypeEnum::FreezeAI);
    player.AddPowerUpOfType(PowerUpTypeEnum::SlowAI);
    EXPECT_EQ(player.GetNumPowerUpsOfType(PowerUpTypeEnum::SlowAI), 2);
    EXPECT_TRUE(player.AddCompletedLevel(3));
    fs::path file = StoredDataController::PlayerDataPath();
    // Pending writes land before the file is removed, so it can come back only through a later
    // save.
    SaveWriter::Flush();
    fs::remove(file);

    // A level already completed, like the removal of one never completed, returns false and must
    // not save. The absent file below proves it.
    EXPECT_FALSE(player.AddCompletedLevel(3));
    EXPECT_FALSE(player.RemoveCompletedLevel(7));
    SaveWriter::Flush();
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(player.CompletedLevels.size(), 1u);

    // No such power-up is owned, so the list keeps its three entries in order. The call saves all
    // the same, and the file reappears.
    player.RemovePowerUp(PowerUp(PowerUpTypeEnum::SimplifyShape));
    EXPECT_EQ(player.GetNumPowerUpsOfType(PowerUpTypeEnum::SlowAI), 2);
    EXPECT_EQ(player.GetNumPowerUpsOfType(PowerUpTypeEnum::SimplifyShape), 0);
    SaveWriter::Flush();
    EXPECT_TRUE(fs::exists(file));
    EXPECT_EQ(StoredProfile().powerUps, (std::vector<int32_t>{1, 2, 1}));
}

TEST_F(PlayerTest, ANewGameTopsLivesUpToTheStartingNumberAndAResumeOnlyRefillsAnEmptyProfile) {
    struct Case {
        bool newGame;
        int32_t lives;
        int32_t expected;
    };
    // A new game takes the larger of the lives in hand and 3: 5 stays 5, while 2 becomes 3. A
    // resume steps in at zero or below, so 0 and -1 become 3 but a single life stays 1.
    for (Case c : {Case{true, 5, 5}, Case{true, 0, 3}, Case{true, 2, 3}, Case{false, 0, 3}, Case{false, -1, 3},
                   Case{false, 1, 1}}) {
        SceneFixture fixture;
        Player& player = AddPlayer(fixture);
        player.Lives = c.lives;
        // Lives was assigned directly, which saves nothing, so the case's number is stored by hand
        // for the last check of the loop to find.
        player.SavePlayerData();
        EventRecorder events;
        if (c.newGame)
            UIController::onStartNewGame.Raise(1);
        else
            UIController::onResumeSavedGame.Raise();
        std::string label = (c.newGame ? "new game with " : "resume with ") + std::to_string(c.lives);
        EXPECT_EQ(player.Lives, c.expected) << label;
        EXPECT_EQ(events.Count("onPlayerStartNewGame"), c.newGame ? 1 : 0) << label;
        if (c.newGame) {
            // The event carries the lives after the top-up, not the number the case began with.
            EXPECT_EQ(events.LastArguments("onPlayerStartNewGame"), std::to_string(c.expected)) << label;
        }
        // The refill rides along with the next saved change.
        EXPECT_EQ(StoredProfile().numLives, c.lives) << label;
    }
}

TEST_F(PlayerTest, LosingTheLastLifeStoresZeroAndTheNextRunStartsWithThree) {
    TempFolder data;
    {
        SceneFixture fixture(1, {}, data.Path());
        Player& player = AddPlayer(fixture);
        // A starting number above zero does not bring lives back when the last one is lost. It
        // also stays with this instance: the next run starts with 3, not 5.
        player.numStartingLives = 5;
        player.Lives = 1;
        player.RemoveLives(1);
        EXPECT_EQ(player.Lives, 0);
        EXPECT_EQ(StoredProfile().numLives, 0);
    }
    SceneFixture nextRun(1, {}, data.Path());
    EXPECT_EQ(AddPlayer(nextRun).Lives, 3);
    // A refill made while loading is stored at once, unlike the one made on a new game or a
    // resume.
    EXPECT_EQ(StoredProfile().numLives, 3);
}

TEST_F(PlayerTest, TheFirstDailyCheckOnlyStampsTheClock) {
    SceneFixture fixture;
    Player& player = AddPlayer(fixture);
    // The minimum date means that no prize clock has been started yet.
    ASSERT_TRUE(player.LastEarnedPowerUpPrize.IsMinValue());
    // With no earlier stamp there is nothing to measure from, so the check answers no, stamps the
    // current time and saves it.
    EXPECT_FALSE(player.HasEarnedDailyPowerUp());
    EXPECT_EQ(StoredProfile().lastEarnedPowerUpPrize, "2024-03-05T10:00:00.0000000Z");

    // Later checks read the clock without moving it.
    now += 30 * TicksPerHour;
    // 30 hours hold one whole day, which is enough for the prize.
    EXPECT_TRUE(player.HasEarnedDailyPowerUp());
    EXPECT_EQ(player.LastEarnedPowerUpPrize.Ticks(), March5th10h());
}

TEST_F(PlayerTest, DailyPrizeCountsWholeDaysOnly) {
    SceneFixture fixture;
    Player& player = AddPlayer(fixture);
    // Called for its side effect: it stamps 10:00 as the start. Without it the first case would do
    // the stamping instead of measuring.
    player.HasEarnedDailyPowerUp();
    struct Case {
        int64_t elapsed;
        int32_t rate;
        bool earned;
    };
    const int64_t justUnderADay = Clock::TicksPerDay - 1;
    // Elapsed time is cut to whole days and must reach the rate. 47 hours are 1 day and miss a
    // rate of 2, which 48 hours meet. A clock set back 25 hours counts as -1 day, cut toward zero,
    // so it fails a rate of 1 but meets a rate of -1.
    for (Case c : {Case{23 * TicksPerHour, 1, false}, Case{justUnderADay, 1, false}, Case{24 * TicksPerHour, 1, true},
                   Case{47 * TicksPerHour, 2, false}, Case{48 * TicksPerHour, 2, true},
                   Case{-25 * TicksPerHour, 1, false}, Case{-25 * TicksPerHour, -1, true}}) {
        now = March5th10h() + c.elapsed;
        player.dailyPowerUpEarnRate = c.rate;
        // The label also divides in whole hours, so the case one tick short of a day prints as 23
        // h.
        EXPECT_EQ(player.HasEarnedDailyPowerUp(), c.earned) << c.elapsed / TicksPerHour << " h, rate " << c.rate;
    }
}

} // namespace
} // namespace quill
