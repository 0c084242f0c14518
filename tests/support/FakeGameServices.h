// FakeGameServices: a game-services platform for tests. It is current while it lives, records
// every call as one line ("report quillrun.leaderboard.normal 8"), keeps the local player's best
// per board, and answers each call in a later frame, from Advance, as a real platform does. The
// test chooses whether sign-in succeeds, the player's rank, and whether answers are held back.
#pragma once

#include "engine/services/GameServices.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace quill {

class FakeGameServices : public GameServices {
public:
    FakeGameServices();
    ~FakeGameServices() override;

    // What the platform answers.
    bool signInSucceeds = true;
    std::string signInMessage = "Signed in";
    std::string userName = "Tester";
    /// The rank the local player's entry has on every board.
    int32_t rank = 1;
    /// False: reports are answered as failures.
    bool reportsSucceed = true;
    /// While true, Advance delivers nothing.
    bool holdAnswers = false;

    /// The local player's best per board id; a board without one has no entry for the player.
    std::map<std::string, int64_t> bestScores;
    /// Every call, in order.
    std::vector<std::string> calls;

    void Activate(const GameServicesConfig& config) override;
    void SignIn(SignInCallback done) override;
    bool IsSignedIn() const override { return signedIn; }
    std::string LocalUserName() const override { return signedIn ? userName : std::string(); }
    void LoadScores(std::shared_ptr<Leaderboard> board, DoneCallback done) override;
    void ReportScore(int64_t value, const std::string& leaderboardId, DoneCallback done) override;
    void ReportProgress(const std::string& achievementId, double percent, DoneCallback done) override;
    void ShowLeaderboardScreen(const std::string& leaderboardId) override;
    void ShowAchievementsScreen() override;
    void Advance() override;

    /// The calls that start with `prefix`.
    std::vector<std::string> CallsStartingWith(const std::string& prefix) const;

private:
    bool signedIn = false;
    std::vector<std::function<void()>> queued;
};

} // namespace quill
