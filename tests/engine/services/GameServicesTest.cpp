// The game services as the game sees them through the scene's frames: the built-in unavailable
// service (sign-in fails with a message, everything else fails, always in a later frame), and the
// process-wide Current with its screens.
#include "engine/services/GameServices.h"
#include "engine/services/UnavailableGameServices.h"

#include "engine/core/Log.h"
#include "support/SceneFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quill {
namespace {

// Both methods raise the same counter, so a zero shows that neither screen was presented.
class NoScreens : public GameServicesScreens {
public:
    void PresentLeaderboard(const Leaderboard&) override { ++shown; }
    void PresentAchievements(const std::vector<AchievementState>&) override { ++shown; }
    int shown = 0;
};

TEST(UnavailableGameServicesTest, EveryCallFailsInTheNextFrameAndSignInSaysWhy) {
    SceneFixture fixture;
    // With this system in the scene, Step delivers the answers that the calls below leave pending.
    fixture.GetScene().AddSystem<GameServicesSystem>();
    GameServices& services = GameServices::Current();
    ASSERT_NE(dynamic_cast<UnavailableGameServices*>(&services), nullptr) << "the built-in service is unavailable";

    std::vector<std::string> answers;
    services.Activate({});
    services.SignIn([&](bool success, const std::string& message) {
        answers.push_back(std::string(success ? "signed in" : "sign-in failed: ") + message);
    });
    // The board comes back at once, before its scores are loaded; only LoadScores is answered
    // later.
    auto board = services.CreateLeaderboard("normal");
    services.LoadScores(board, [&](bool success) { answers.push_back(success ? "loaded" : "load failed"); });
    services.ReportScore(7, "normal", [&](bool success) { answers.push_back(success ? "reported" : "report failed"); });
    services.ReportProgress("game_completed", 100.0,
                            [&](bool success) { answers.push_back(success ? "progress" : "progress failed"); });
    EXPECT_TRUE(answers.empty()) << "never inside the call";

    fixture.Step();
    // All four answers come in one frame and in the order of the calls. Activate was given an
    // empty callback and adds nothing.
    EXPECT_EQ(answers, (std::vector<std::string>{"sign-in failed: game services are off", "load failed",
                                                 "report failed", "progress failed"}));
    EXPECT_FALSE(services.IsSignedIn());
    EXPECT_EQ(services.LocalUserName(), "");
    EXPECT_EQ(board->id, "normal");
    EXPECT_FALSE(board->loaded);
    EXPECT_FALSE(board->localUserEntry);

    NoScreens screens;
    services.SetScreens(&screens);
    // The capture starts after the first frame, so the count of 2 below covers just the two Show
    // calls.
    LogCapture log;
    services.ShowLeaderboardScreen("normal");
    services.ShowAchievementsScreen();
    fixture.Step();
    EXPECT_EQ(screens.shown, 0);
    EXPECT_EQ(log.Count("game services are off"), 2);
    // The service was given a plain pointer to a local object, so it is withdrawn before that
    // object goes.
    services.RemoveScreens(&screens);
    EXPECT_EQ(services.Screens(), nullptr);
}

TEST(UnavailableGameServicesTest, EachSceneStartsWithAFreshBuiltInService) {
    NoScreens screens;
    {
        SceneFixture first;
        GameServices::Current().SetScreens(&screens);
        // The request is still pending when the first scene ends. FAIL returns from the function
        // it stands in and needs a void one, which this lambda is.
        GameServices::Current().SignIn([](bool, const std::string&) { FAIL() << "answered in the next scene"; });
    }
    SceneFixture second;
    second.GetScene().AddSystem<GameServicesSystem>();
    EXPECT_EQ(GameServices::Current().Screens(), nullptr);
    // A callback carried over from the first scene would run in this frame and fail the test.
    second.Step();
}

TEST(GameServicesTest, AServiceDestroyedWhileCurrentGivesWayToTheBuiltInOne) {
    SceneFixture fixture;
    GameServices* builtIn = &GameServices::Current();
    {
        UnavailableGameServices own;
        GameServices::SetCurrent(&own);
        EXPECT_EQ(&GameServices::Current(), &own);
    }
    // The block's end destroys the current service without a call to SetCurrent; the pointer must
    // fall back to the same built-in object as before.
    EXPECT_EQ(&GameServices::Current(), builtIn);
}

} // namespace
} // namespace quill
