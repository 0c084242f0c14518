// UnavailableGameServices: game services on a device that has none (--no-game-services, and the
// built-in service, so tests start without them). Sign-in fails in the next frame with a message,
// so the game hides what needs it; every other call answers failure in the next frame, and the
// platform screens do not open.
#pragma once

#include "engine/services/GameServices.h"

namespace quill {

class UnavailableGameServices final : public GameServices {
public:
    /// The message of every failed sign-in.
    static constexpr const char* UnavailableMessage = "game services are off";

    void Activate(const GameServicesConfig&) override {}
    void SignIn(SignInCallback done) override;
    bool IsSignedIn() const override { return false; }
    std::string LocalUserName() const override { return {}; }
    void LoadScores(std::shared_ptr<Leaderboard> board, DoneCallback done) override;
    void ReportScore(int64_t value, const std::string& leaderboardId, DoneCallback done) override;
    void ReportProgress(const std::string& achievementId, double percent, DoneCallback done) override;
    void ShowLeaderboardScreen(const std::string& leaderboardId) override;
    void ShowAchievementsScreen() override;
    void Advance() override { DeliverAnswers(); }

private:
    void Fail(DoneCallback done);
};

} // namespace quill
