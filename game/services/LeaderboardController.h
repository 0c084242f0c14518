// LeaderboardController: the player on the game services' leaderboards. It signs the local user
// in before its first frame, keeps one board object for the difficulty in force at sign-in (or
// when the leaderboard screen was last opened), reports the level number whenever a level loads
// and beats the player's stored entry, gives the gameplay overlay the player's rank and opens the
// platform's leaderboard screen. Its sign-in result gates the achievements and the leaderboard
// and achievement buttons. Depends on the engine's game services, GameManager's difficulty and
// the level controller's events.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/SingleInstance.h"
#include "engine/services/GameServices.h"

#include <cstdint>
#include <memory>
#include <string>

namespace quill {

class Level;

class LeaderboardController : public SingleInstance<LeaderboardController> {
public:
    /// Raised with the reported score once the platform has answered its report, whatever the answer.
    static inline Event<int32_t> onReportLeaderboardScore{"onReportLeaderboardScore"};

    // The platform's identifiers of the three boards: 16-character ones issued for Android,
    // text ones everywhere else. Configuration, not secrets.
    std::string easyAndroidLeaderboardID = "QLBe7Hk2mVw9RtXa";
    std::string normalAndroidLeaderboardID = "QLBn4Pq8sZc1YuFd";
    std::string hardAndroidLeaderboardID = "QLBh2Jx6bNe5KoTg";
    std::string easyLeaderboardID = "quillrun.leaderboard.easy";
    std::string normalLeaderboardID = "quillrun.leaderboard.normal";
    std::string hardLeaderboardID = "quillrun.leaderboard.hard";

    /// True once sign-in has succeeded; never set back.
    bool HasAuthenticated = false;

    /// The identifier of the current difficulty's board on the running platform.
    std::string GetLeaderboardID() const;
    std::string GetEasyLeaderboardID() const;
    std::string GetNormalLeaderboardID() const;
    std::string GetHardLeaderboardID() const;

    /// A new board object for GetLeaderboardID(), kept as the board; logs "LB_ID <id>".
    void LoadLeaderboard();
    /// Asks the platform to load the board's rows and the player's entry (no board: nothing).
    void GetScores();
    /// Reports the current level's number when it beats the player's stored entry.
    void ReportScore();
    /// The player's rank on the board; 0 without a board, an entry or a rank of 0 or more.
    int32_t Position() const;
    /// A fresh board, then the platform's leaderboard screen on it.
    void OpenLeaderboard();

    /// The board reports go to; null before sign-in.
    const std::shared_ptr<Leaderboard>& CurrentLeaderboard() const { return leaderboard; }

protected:
    void OnEnable() override;
    void Start() override;

private:
    void SignIn();
    void OnSignedIn(bool success, const std::string& message);
    void OnLevelLoaded(Level* level);

    std::shared_ptr<Leaderboard> leaderboard;
};

} // namespace quill
