/*
 * Signing in at start opens the way to the board: a successful answer creates the board for the
 * current difficulty and requests its scores. Every level load then requests the scores again and
 * tries to report the level's ID as the player's score. Reports need both the sign-in and a loaded
 * board, and go out only when they beat the stored entry. Service answers arrive through
 * callbacks.
 */
#include "game/services/LeaderboardController.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "game/frame/GameManager.h"
#include "game/levels/Level.h"
#include "game/levels/LevelController.h"

#include <optional>

namespace quill {

namespace {

// Without a GameManager the Normal board is used.
GameManager::DifficultyEnum CurrentDifficulty() {
    return GameManager::Instance ? GameManager::Instance->DifficultyLevel : GameManager::DifficultyEnum::Normal;
}

// Settled at compile time, so both ids of each pair below can be ordinary fields on every
// platform.
constexpr bool IsAndroid() {
#ifdef __ANDROID__
    return true;
#else
    return false;
#endif
}

// The score a report would send, or why none can be prepared.
struct PreparedScore {
    // `score` counts only while `fault` is empty; a fault carries the text for the log.
    int32_t score = 0;
    std::string fault;
};

PreparedScore PrepareScore(const Leaderboard& board) {
    LevelController* levels = LevelController::Instance;
    if (!levels || !levels->CurrentLevel)
        return {0, "no level is loaded"};
    // Before the scores have loaded, the player's stored value is unknown and there is nothing to
    // compare with.
    if (!board.loaded)
        return {0, "the scores of " + board.id + " have not loaded yet"};
    return {levels->CurrentLevel->ID, {}};
}

} // namespace

void LeaderboardController::OnEnable() {
    Listen(LevelController::onLevelLoaded, &LeaderboardController::OnLevelLoaded);
}

void LeaderboardController::Start() { SignIn(); }

void LeaderboardController::SignIn() {
    GameServices& services = GameServices::Current();
    GameServicesConfig config;
    config.requestServerAuthCode = false;
    config.debugLogging = true;
    services.Activate(config);
    // The player may answer the sign-in after this controller is gone, so the callback goes
    // through a Ref and does nothing then.
    Ref<LeaderboardController> self(this);
    services.SignIn([self](bool success, const std::string& message) {
        if (LeaderboardController* controller = self.Get())
            controller->OnSignedIn(success, message);
    });
}

void LeaderboardController::OnSignedIn(bool success, const std::string& message) {
    if (!success) {
        Log::Warning("Leaderboard: Authentication Error!");
        Log::Warning(message);
        // HasAuthenticated is left untouched, so after a failed first sign-in ReportScore returns
        // early while the game goes on.
        return;
    }
    HasAuthenticated = true;
    Log::Info("username: " + GameServices::Current().LocalUserName());
    // The board has to exist first, because GetScores does nothing without one.
    LoadLeaderboard();
    GetScores();
}

std::string LeaderboardController::GetLeaderboardID() const {
    switch (CurrentDifficulty()) {
    case GameManager::DifficultyEnum::Easy: return GetEasyLeaderboardID();
    case GameManager::DifficultyEnum::Hard: return GetHardLeaderboardID();
    // Every difficulty other than Easy and Hard shares the Normal board.
    default: return GetNormalLeaderboardID();
    }
}

std::string LeaderboardController::GetEasyLeaderboardID() const {
    return IsAndroid() ? easyAndroidLeaderboardID : easyLeaderboardID;
}

std::string LeaderboardController::GetNormalLeaderboardID() const {
    return IsAndroid() ? normalAndroidLeaderboardID : normalLeaderboardID;
}

std::string LeaderboardController::GetHardLeaderboardID() const {
    return IsAndroid() ? hardAndroidLeaderboardID : hardLeaderboardID;
}

void LeaderboardController::LoadLeaderboard() {
    const std::string id = GetLeaderboardID();
    // This replaces the board object, so entries read from the old one no longer apply.
    leaderboard = GameServices::Current().CreateLeaderboard(id);
    Log::Info("LB_ID " + id);
}

void LeaderboardController::GetScores() {
    // The answer fills the board itself; nothing here waits for it.
    if (leaderboard)
        GameServices::Current().LoadScores(leaderboard, [](bool) {});
}

void LeaderboardController::ReportScore() {
    if (!HasAuthenticated || !leaderboard)
        return;
    const PreparedScore prepared = PrepareScore(*leaderboard);
    if (!prepared.fault.empty()) {
        Log::Warning("Leaderboard: no score reported: " + prepared.fault);
        return;
    }
    // A loaded board without an entry for the player: nothing to beat yet.
    const int64_t stored = leaderboard->localUserEntry ? leaderboard->localUserEntry->value : 0;
    const int32_t score = prepared.score;
    // Only a higher score is sent: with 12 stored, level 12 reports nothing and level 13 reports
    // 13. The comparison is made in 64 bits because the stored value is wider than the score.
    if (stored >= static_cast<int64_t>(score))
        return;
    // The callback copies the score, since it may run after this method has returned.
    GameServices::Current().ReportScore(score, leaderboard->id, [score](bool success) {
        Log::Info(std::string("Report Score Success ") + (success ? "true" : "false"));
        Log::Info("Reported Score " + std::to_string(score));
        onReportLeaderboardScore.Raise(score);
    });
}

// 0 stands for "no position": no board, no entry for the player, or a negative rank.
int32_t LeaderboardController::Position() const {
    if (!leaderboard || !leaderboard->localUserEntry)
        return 0;
    const int32_t rank = leaderboard->localUserEntry->rank;
    return rank >= 0 ? rank : 0;
}

void LeaderboardController::OpenLeaderboard() {
    // The board is created anew so that the screen shows the one for the difficulty chosen now.
    LoadLeaderboard();
    GameServices::Current().ShowLeaderboardScreen(leaderboard->id);
}

void LeaderboardController::OnLevelLoaded(Level*) {
    GetScores();
    // If the scores have not arrived yet, this logs the reason and sends nothing; the next level
    // load tries again.
    ReportScore();
}

} // namespace quill
