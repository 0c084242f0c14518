// LeaderboardController in the game scene on a fake game-services platform: the sign-in before
// the first frame and what it opens up, the board per difficulty, score reports only when the
// level beats the stored entry, the rank on the gameplay overlay and the leaderboard screen.
#include "game/services/LeaderboardController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "game/levels/Level.h"
#include "game/screens/UIController.h"
#include "support/EventRecorder.h"
#include "support/FakeGameServices.h"
#include "support/GameFixture.h"
#include "support/RecordingAnalytics.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace quill {
namespace {

using Difficulty = GameManager::DifficultyEnum;
using Lines = std::vector<std::string>;

// Serves both as the expected identifier in the platform's calls and as the key under which the
// tests store a best score.
constexpr const char* NormalBoard = "quillrun.leaderboard.normal";

// The game on the fake platform (and a recording analytics service), made after both.
struct Boards {
    // The fake's answers have to be set before the game is made, because the sign-in already
    // happens while it starts. That is why the game is held by a pointer and created in the body
    // instead of with the other members.
    explicit Boards(bool signIn = true, int32_t rank = 1) {
        services.signInSucceeds = signIn;
        services.signInMessage = signIn ? "Signed in" : "No account on this device";
        services.rank = rank;
        game = std::make_unique<GameFixture>();
        game->Step(3); // the sign-in's answer and the first load of the board
    }

    // Looked up anew on each call, so it refers to the controller of the game that is alive now.
    // It must not be called before the game is made.
    LeaderboardController& Controller() { return *LeaderboardController::Instance; }

    // Starts a game at `levelID` and steps until the level has loaded and the platform answered.
    void LoadLevel(int32_t levelID, Difficulty difficulty = Difficulty::Normal) {
        // A recorder local to this call counts only the load started here, so the method can wait
        // for a count of exactly 1 even when a level was loaded before.
        EventRecorder events;
        game->StartNewGame(levelID, difficulty);
        ASSERT_TRUE(game->StepUntil([&] { return events.Count("onLevelLoaded") == 1; }));
        game->Step(2);
    }

    // The game is declared last and so is destroyed first, while the services and the log that it
    // uses still exist.
    RecordingAnalytics analytics;
    FakeGameServices services;
    LogCapture log;
    std::unique_ptr<GameFixture> game;
};

// Checks that the second line comes directly after the first occurrence of the first one; later
// occurrences are not tried. For the lines a, b, c the pair a, b holds, a, c does not, and c, a
// fails because nothing follows c.
bool Follows(const Lines& lines, const std::string& first, const std::string& second) {
    auto at = std::find(lines.begin(), lines.end(), first);
    return at != lines.end() && at + 1 != lines.end() && *(at + 1) == second;
}

TEST(LeaderboardControllerTest, SignInComesBeforeTheFirstFrameAndDecidesTheButtons) {
    for (bool success : {true, false}) {
        // Each pass makes its own platform and game, so the failed sign-in does not inherit
        // anything from the successful one.
        Boards boards(success);
        EXPECT_EQ(boards.Controller().HasAuthenticated, success);
        const Lines& lines = boards.log.Lines();
        if (success) {
            EXPECT_EQ(boards.services.calls,
                      (Lines{"activate with debug log", "sign in", "load quillrun.leaderboard.normal"}));
            EXPECT_TRUE(Follows(lines, "username: Tester", std::string("LB_ID ") + NormalBoard));
        } else {
            // The exact list matters: after a failed sign-in no board is asked for, which is also
            // why there is no current leaderboard.
            EXPECT_EQ(boards.services.calls, (Lines{"activate with debug log", "sign in"}));
            EXPECT_TRUE(Follows(lines, "Leaderboard: Authentication Error!", "No account on this device"));
            EXPECT_EQ(boards.Controller().CurrentLeaderboard(), nullptr);
        }
        UIController& ui = *UIController::Instance;
        // The two buttons are inspected with the pause screen opened, and both follow the result
        // of the sign-in.
        ui.PauseButtonAction();
        EXPECT_EQ(ui.LeaderboardButton->ActiveSelf(), success);
        EXPECT_EQ(ui.AchievementButton->ActiveSelf(), success);
    }
}

TEST(LeaderboardControllerTest, EachDifficultyHasItsBoardOnThisPlatform) {
    Boards boards;
    // The last entry is a value outside the three named difficulties. It falls back to the normal
    // board instead of giving an empty identifier.
    const std::pair<Difficulty, const char*> cases[] = {{Difficulty::Easy, "quillrun.leaderboard.easy"},
                                                        {Difficulty::Normal, NormalBoard},
                                                        {Difficulty::Hard, "quillrun.leaderboard.hard"},
                                                        {static_cast<Difficulty>(9), NormalBoard}};
    for (const auto& [difficulty, id] : cases) {
        GameManager::Instance->SetDifficulty(difficulty);
        EXPECT_EQ(boards.Controller().GetLeaderboardID(), id);
    }
    // The 16-character identifiers are the Android build's.
    EXPECT_EQ(boards.Controller().easyAndroidLeaderboardID.size(), 16u);
}

TEST(LeaderboardControllerTest, ALevelIsReportedOnlyWhenItBeatsTheStoredEntry) {
    struct Case {
        int32_t level;
        std::optional<int64_t> stored;
        bool reported;
    };
    // The level's number is the score and has to be strictly greater than the stored one: against
    // 7, level 5 and an equal 7 are not reported, while 8 is. Without a stored entry even level 3
    // counts as an improvement.
    const Case cases[] = {{5, 7, false}, {7, 7, false}, {8, 7, true}, {3, std::nullopt, true}};
    for (const Case& c : cases) {
        // Built by hand instead of with Boards, because the stored score has to be in place before
        // the game starts and loads the board.
        RecordingAnalytics analytics;
        FakeGameServices services;
        if (c.stored)
            services.bestScores[NormalBoard] = *c.stored;
        LogCapture log;
        GameFixture game;
        game.Step(3);
        EventRecorder events;
        // A difficulty chosen after sign-in does not replace the board.
        game.StartNewGame(c.level, Difficulty::Hard);
        ASSERT_TRUE(game.StepUntil([&] { return events.Count("onLevelLoaded") == 1; }));
        game.Step(2);
        const std::string report = "report " + std::string(NormalBoard) + " " + std::to_string(c.level);
        // The report names the normal board although the game runs on Hard, because the board
        // loaded at sign-in is still the current one.
        EXPECT_EQ(services.CallsStartingWith("report "), c.reported ? Lines{report} : Lines{}) << c.level;
        EXPECT_EQ(events.Count("onReportLeaderboardScore"), c.reported ? 1 : 0) << c.level;
        // The remaining checks look at the traces of a report, which exist only in the cases that
        // made one.
        if (!c.reported)
            continue;
        EXPECT_EQ(events.LastArguments("onReportLeaderboardScore"), std::to_string(c.level));
        EXPECT_TRUE(Follows(log.Lines(), "Report Score Success true", "Reported Score " + std::to_string(c.level)));
        EXPECT_EQ(analytics.Named("LeaderboardReportScore"),
                  Lines{"LeaderboardReportScore {Score: " + std::to_string(c.level) + "}"});
    }
}

TEST(LeaderboardControllerTest, AReportThatCannotBePreparedIsLoggedAndNotMade) {
    Boards boards;
    // A stored 2 is below the level 4 used later, so the rule of beating the entry cannot be what
    // holds the report back.
    boards.services.bestScores[NormalBoard] = 2;
    boards.Controller().ReportScore();
    EXPECT_TRUE(boards.log.Contains("Leaderboard: no score reported: no level is loaded"));

    // A fresh board whose scores have not come back yet.
    boards.Controller().LoadLeaderboard();
    // Set before the game takes another step, so the answer to the load just requested is kept
    // back and the level finishes loading without scores.
    boards.services.holdAnswers = true;
    EventRecorder events;
    boards.game->StartNewGame(4);
    ASSERT_TRUE(boards.game->StepUntil([&] { return events.Count("onLevelLoaded") == 1; }));
    EXPECT_TRUE(boards.log.Contains("Leaderboard: no score reported: the scores of quillrun.leaderboard.normal "
                                    "have not loaded yet"));
    EXPECT_EQ(boards.services.CallsStartingWith("report "), Lines{});

    // A report that the platform refuses still announces the score.
    boards.services.holdAnswers = false;
    boards.services.reportsSucceed = false;
    // With answers released, this step delivers the held scores, so the next report gets as far as
    // the platform. The step after it brings the refusal.
    boards.game->Step();
    boards.Controller().ReportScore();
    boards.game->Step();
    EXPECT_TRUE(boards.log.Contains("Report Score Success false"));
    EXPECT_EQ(events.LastArguments("onReportLeaderboardScore"), "4");
}

TEST(LeaderboardControllerTest, ThePositionIsTheRankOfZeroOrMoreAndTheOverlayShowsIt) {
    struct Case {
        bool signIn;
        int32_t rank;
        int32_t position;
        const char* shown;
    };
    // A rank of -1 is raised to 0. Without a sign-in the position is 0 as well, but the overlay
    // shows a dash, so the text tells apart two cases that the number does not.
    const Case cases[] = {{true, 4, 4, "4"}, {true, 0, 0, "0"}, {true, -1, 0, "0"}, {false, 4, 0, "-"}};
    for (const Case& c : cases) {
        Boards boards(c.signIn, c.rank);
        boards.services.bestScores[NormalBoard] = 50;
        boards.LoadLevel(2);
        EXPECT_EQ(boards.Controller().Position(), c.position) << c.rank;
        // The overlay appears some time after the level has loaded, so the wait is given its own
        // limit of 600.
        ASSERT_TRUE(boards.game->StepUntil(
            [] { return UIController::IsShowing(UIController::Instance->GameplayPanel); }, 60 * 10));
        // One more step after the panel shows, so that its text is brought up to date before it is
        // read.
        boards.game->Step();
        EXPECT_EQ(UIController::Instance->LeaderboardText->GetText(), c.shown) << c.rank;
    }
}

TEST(LeaderboardControllerTest, TheButtonsOpenTheScreensOnAFreshBoardOfTheDifficultyAndReport) {
    Boards boards;
    // Removes the calls made during sign-in, so the list below holds only what the two buttons
    // caused.
    boards.services.calls.clear();
    // The board loaded at sign-in is the normal one. Changing the difficulty does not replace it
    // by itself; pressing the leaderboard button does, as the checks on the identifier show.
    GameManager::Instance->SetDifficulty(Difficulty::Hard);
    UIController::Instance->LeaderboardButtonAction();
    UIController::Instance->AchievementsButtonAction();
    EXPECT_EQ(boards.services.calls, (Lines{"show leaderboard quillrun.leaderboard.hard", "show achievements"}));
    EXPECT_EQ(boards.Controller().CurrentLeaderboard()->id, "quillrun.leaderboard.hard");
    EXPECT_TRUE(boards.log.Contains("LB_ID quillrun.leaderboard.hard"));
    EXPECT_EQ(boards.analytics.Named("OpenLeaderboard"), Lines{"OpenLeaderboard {}"});
    EXPECT_EQ(boards.analytics.Named("OpenAchievements"), Lines{"OpenAchievements {}"});
}

} // namespace
} // namespace quill
