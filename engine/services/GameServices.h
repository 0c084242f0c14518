// Game services: the platform that signs the player in and keeps leaderboards and achievements,
// by its roles (client set-up, sign-in with the local user's name, leaderboard objects that load
// their scores and the local player's entry, score reports, achievement progress reports, and the
// platform's own leaderboard and achievements screens).
// Every answer comes back through a callback that never runs inside the call that caused it: a
// service queues answers (its storage work may run on a worker) and delivers them on the main
// thread in a later frame, from Advance, which GameServicesSystem calls once per frame. The
// service in use is process-wide (Current/SetCurrent, like RewardedVideoService); the built-in one
// is unavailable: sign-in fails with a message, so the game hides what needs it.
#pragma once

#include "engine/core/SceneSystem.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace quill {

/// How the game sets the platform up before it signs in.
struct GameServicesConfig {
    /// The game never asks for a server authentication code.
    bool requestServerAuthCode = false;
    /// The platform's own debug logging.
    bool debugLogging = true;
};

/// One row of a leaderboard.
struct LeaderboardEntry {
    std::string userName;
    int64_t value = 0;
    /// 1 for the best; the platform's rank, which may be negative when it has none.
    int32_t rank = 0;
    /// UTC, ISO 8601 ("2026-12-24T03:34:43Z").
    std::string date;
    bool isLocalPlayer = false;
};

/// A platform leaderboard object: the game sets its identifier, asks the platform to load it,
/// and reads the local player's entry and the top rows once loaded. Shared, so a load that
/// answers after the game replaced its board fills the old object harmlessly.
struct Leaderboard {
    std::string id;
    bool loaded = false;
    /// The local player's entry; none before a load has answered or when the player has none.
    std::optional<LeaderboardEntry> localUserEntry;
    /// The best rows, best first (at most the platform's page size).
    std::vector<LeaderboardEntry> scores;
};

/// One achievement as the platform keeps it.
struct AchievementState {
    std::string id;
    double percentCompleted = 0.0;
    /// UTC, ISO 8601, when it reached 100 %; empty before.
    std::string unlockedDate;
};

/// Where a platform shows its own screens. The local platform has none of its own: the game
/// draws them and registers itself here.
class GameServicesScreens {
public:
    virtual ~GameServicesScreens() = default;
    virtual void PresentLeaderboard(const Leaderboard& board) = 0;
    virtual void PresentAchievements(const std::vector<AchievementState>& achievements) = 0;
};

class GameServices {
public:
    using SignInCallback = std::function<void(bool success, const std::string& message)>;
    using DoneCallback = std::function<void(bool success)>;

    virtual ~GameServices();

    /// Initialises the platform with `config` and makes it the game's social platform.
    virtual void Activate(const GameServicesConfig& config) = 0;
    /// Signs the local user in; the answer (success, the platform's message) comes in a later frame.
    virtual void SignIn(SignInCallback done) = 0;
    virtual bool IsSignedIn() const = 0;
    /// The signed-in user's name; empty before sign-in.
    virtual std::string LocalUserName() const = 0;

    /// A new board object with identifier `id`, not loaded.
    virtual std::shared_ptr<Leaderboard> CreateLeaderboard(const std::string& id);
    /// Loads `board`'s rows and the local player's entry into it; `done` follows in a later frame.
    virtual void LoadScores(std::shared_ptr<Leaderboard> board, DoneCallback done) = 0;
    /// Reports `value` to the board `leaderboardId` (the platform keeps the best per player).
    virtual void ReportScore(int64_t value, const std::string& leaderboardId, DoneCallback done) = 0;
    /// Reports `percent` (0–100) of achievement `achievementId` (progress never goes back).
    virtual void ReportProgress(const std::string& achievementId, double percent, DoneCallback done) = 0;

    /// Opens the platform's leaderboard screen on `leaderboardId`, and its achievements screen.
    virtual void ShowLeaderboardScreen(const std::string& leaderboardId) = 0;
    virtual void ShowAchievementsScreen() = 0;

    /// Delivers the answers that fell due, in order; what callbacks cause waits for the next frame.
    /// Main thread, once per frame.
    virtual void Advance() = 0;

    /// Where ShowLeaderboardScreen and ShowAchievementsScreen draw (not owned; null: nowhere).
    void SetScreens(GameServicesScreens* newScreens) { screens = newScreens; }
    void RemoveScreens(const GameServicesScreens* oldScreens);
    GameServicesScreens* Screens() const { return screens; }

    /// The service the game uses; never null.
    static GameServices& Current();
    /// Makes `service` current (not owned); nullptr restores the built-in one. A service that is
    /// destroyed while current restores it too.
    static void SetCurrent(GameServices* service);

protected:
    /// Queues `answer` for the next Advance. Any thread; answers run on the main thread, in order.
    void QueueAnswer(std::function<void()> answer);
    /// Runs, in order, the answers queued before this call; those they queue wait for the next
    /// call. Main thread (from Advance).
    void DeliverAnswers();

private:
    GameServicesScreens* screens = nullptr;
    std::mutex answersMutex; // held only to push or to take the whole queue
    std::vector<std::function<void()>> queuedAnswers;
    std::vector<std::function<void()>> deliveringAnswers; // kept to reuse its storage
};

/// Drives the current game services once per frame, in the input phase with the other outside
/// services' completions (before the InputSystem).
class GameServicesSystem final : public SceneSystem {
public:
    void OnInput(Scene&) override;
};

} // namespace quill
