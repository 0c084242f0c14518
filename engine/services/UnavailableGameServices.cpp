/*
 * Answers game-service requests with failure through the inherited answer queue, so a caller's
 * callback runs from Advance and not inside its own request. Score and progress calls share Fail,
 * while sign-in also passes a message. The screen calls have no callback and only log a warning.
 */
#include "engine/services/UnavailableGameServices.h"

#include "engine/core/Log.h"

namespace quill {

void UnavailableGameServices::SignIn(SignInCallback done) {
    QueueAnswer([done = std::move(done)] {
        if (done)
            done(false, UnavailableMessage);
    });
}

void UnavailableGameServices::LoadScores(std::shared_ptr<Leaderboard>, DoneCallback done) { Fail(std::move(done)); }

void UnavailableGameServices::ReportScore(int64_t, const std::string&, DoneCallback done) { Fail(std::move(done)); }

void UnavailableGameServices::ReportProgress(const std::string&, double, DoneCallback done) { Fail(std::move(done)); }

void UnavailableGameServices::ShowLeaderboardScreen(const std::string& leaderboardId) {
    Log::Warning("No leaderboard screen for " + leaderboardId + ": " + UnavailableMessage);
}

void UnavailableGameServices::ShowAchievementsScreen() {
    Log::Warning(std::string("No achievements screen: ") + UnavailableMessage);
}

void UnavailableGameServices::Fail(DoneCallback done) {
    // The callback is moved into the queued answer, which owns it until delivery; an empty one is
    // skipped then.
    QueueAnswer([done = std::move(done)] {
        if (done)
            done(false);
    });
}

} // namespace quill
