/*
 * Imitates an asynchronous platform with a log and a queue. A request with a callback writes its
 * log line at once and queues a closure; Advance later runs the closures in call order, and only
 * then do sign-in state, board and best scores change. The closures read the public settings when
 * they run, so a test may still change an outcome between the call and its answer.
 */
#include "support/FakeGameServices.h"

#include <sstream>
#include <utility>

namespace quill {

namespace {

// Default stream formatting keeps log lines short: 50.0 becomes "50" and 33.333333 becomes
// "33.3333", where std::to_string would give "50.000000".
std::string Number(double value) {
    std::ostringstream text;
    text << value;
    return text.str();
}

} // namespace

FakeGameServices::FakeGameServices() { SetCurrent(this); }

FakeGameServices::~FakeGameServices() { SetCurrent(nullptr); }

void FakeGameServices::Activate(const GameServicesConfig& config) {
    calls.push_back(std::string("activate") + (config.requestServerAuthCode ? " with auth code" : "") +
                    (config.debugLogging ? " with debug log" : ""));
}

void FakeGameServices::SignIn(SignInCallback done) {
    calls.push_back("sign in");
    queued.push_back([this, done = std::move(done)] {
        signedIn = signInSucceeds;
        done(signInSucceeds, signInMessage);
    });
}

void FakeGameServices::LoadScores(std::shared_ptr<Leaderboard> board, DoneCallback done) {
    calls.push_back("load " + board->id);
    queued.push_back([this, board = std::move(board), done = std::move(done)] {
        board->loaded = true;
        // Drops an entry left from an earlier load, so a board without a best score ends up with
        // none.
        board->localUserEntry.reset();
        if (auto best = bestScores.find(board->id); best != bestScores.end())
            board->localUserEntry = LeaderboardEntry{userName, best->second, rank, "", true};
        if (done)
            done(true);
    });
}

void FakeGameServices::ReportScore(int64_t value, const std::string& leaderboardId, DoneCallback done) {
    calls.push_back("report " + leaderboardId + " " + std::to_string(value));
    queued.push_back([this, value, leaderboardId, done = std::move(done)] {
        // Only a higher score replaces the best: after 8, a report of 5 leaves 8 but is still
        // answered as a success.
        if (reportsSucceed && (!bestScores.contains(leaderboardId) || bestScores[leaderboardId] < value))
            bestScores[leaderboardId] = value;
        if (done)
            done(reportsSucceed);
    });
}

void FakeGameServices::ReportProgress(const std::string& achievementId, double percent, DoneCallback done) {
    calls.push_back("progress " + achievementId + " " + Number(percent));
    queued.push_back([this, done = std::move(done)] {
        if (done)
            done(reportsSucceed);
    });
}

void FakeGameServices::ShowLeaderboardScreen(const std::string& leaderboardId) {
    calls.push_back("show leaderboard " + leaderboardId);
}

void FakeGameServices::ShowAchievementsScreen() { calls.push_back("show achievements"); }

void FakeGameServices::Advance() {
    if (holdAnswers || queued.empty())
        return;
    std::vector<std::function<void()>> due;
    // The queue is emptied before the answers run. A callback that makes a new call therefore adds
    // to a fresh queue, answered by the next Advance, and cannot disturb this loop.
    due.swap(queued);
    for (auto& answer : due)
        answer();
}

std::vector<std::string> FakeGameServices::CallsStartingWith(const std::string& prefix) const {
    std::vector<std::string> matching;
    for (const std::string& call : calls)
        if (call.rfind(prefix, 0) == 0)
            matching.push_back(call);
    return matching;
}

} // namespace quill
