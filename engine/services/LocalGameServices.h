// LocalGameServices: the game services of this machine, kept in a SQLite database in the player's
// data folder (GameServicesStore). Sign-in succeeds as the local profile, named after the system
// account until the player renames it; one leaderboard per identifier keeps every player's best;
// achievements keep their progress and unlock date. The platform's screens are the game's own
// (GameServicesScreens). All SQLite work runs on the service's worker thread: a call only notes
// the job; Advance hands the frame's jobs to the worker at once (one lock, one wake-up, so the
// game thread never waits on the worker mid-frame) and delivers the answers that are ready.
#pragma once

#include "engine/services/GameServices.h"
#include "engine/services/GameServicesStore.h"
#include "engine/services/JobThread.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

namespace quill {

struct LocalGameServicesOptions {
    /// The player's data folder; the database is GameServicesStore::FileName in it.
    std::filesystem::path folder;
    /// See GameServicesStore::Options::busyTimeout.
    std::chrono::milliseconds busyTimeout{2000};
    /// The profile's name when it is first made; empty: the system account's.
    std::string defaultUserName;
    /// Fixed-step runs (headless, screenshots, tests) must play the same every time: Advance then
    /// waits for the jobs it handed over a frame earlier, so each answer arrives exactly one frame
    /// after its call. A live window never waits (the answer comes when the disk is done).
    bool answersInStep = false;
};

class LocalGameServices final : public GameServices {
public:
    /// Message of a sign-in before Activate.
    static constexpr const char* NotActivatedMessage = "game services are not set up";
    /// Message of a sign-in when the database cannot be used.
    static constexpr const char* NoDatabaseMessage = "the game services' database cannot be used";

    explicit LocalGameServices(LocalGameServicesOptions options);
    /// Finishes the storage work asked for (answers not yet delivered are dropped).
    ~LocalGameServices() override;

    void Activate(const GameServicesConfig& config) override;
    void SignIn(SignInCallback done) override;
    bool IsSignedIn() const override { return signedIn; }
    std::string LocalUserName() const override { return userName; }
    void LoadScores(std::shared_ptr<Leaderboard> board, DoneCallback done) override;
    void ReportScore(int64_t value, const std::string& leaderboardId, DoneCallback done) override;
    void ReportProgress(const std::string& achievementId, double percent, DoneCallback done) override;
    void ShowLeaderboardScreen(const std::string& leaderboardId) override;
    void ShowAchievementsScreen() override;
    void Advance() override;

    /// Renames the local profile (GameServicesStore::SanitiseName); done(false) when nothing of
    /// `name` is usable or the write failed. The signed-in name follows with the answer.
    void SetUserName(const std::string& name, DoneCallback done);
    /// Developer aid: the best of another, made-up player `name` on `leaderboardId`.
    void ReportRivalScore(const std::string& name, int64_t value, const std::string& leaderboardId, DoneCallback done);
    /// Hands the jobs asked for over and blocks until they are done and their answers queued
    /// (tests, tools, benchmarks, exit). Main thread.
    void WaitForStorage();
    const std::filesystem::path& DatabasePath() const { return file; }

private:
    using Job = std::function<std::function<void()>(GameServicesStore&)>;

    /// Notes `job` for the worker, to run with the time of this call as the store's clock; the
    /// function it returns is queued as the answer.
    void Post(Job job);
    void Answer(DoneCallback done, bool success);

    std::filesystem::path file;
    bool activated = false;
    bool signedIn = false;
    std::string userName;
    bool answersInStep = false;
    std::vector<std::function<void()>> jobsOfThisFrame; // main thread only; handed over by Advance
    int64_t jobTime = 0;                                // worker only: the time the running job was asked for
    std::unique_ptr<GameServicesStore> store;           // worker only
    JobThread worker;                                   // last: stopped before the store goes
};

} // namespace quill
