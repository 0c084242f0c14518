/*
 * Turns each storage call into a job for a worker thread and brings its result back as an answer
 * run on the main thread. A call only adds its job to the frame's list; Advance delivers the ready
 * answers, then hands the list over, and each job uses the store and returns the function that
 * becomes its answer. The sign-in state and user name change only inside answers, so the main
 * thread reads them without a lock. Activate has to come before SignIn, and loading scores or
 * reporting the player's own scores and progress is refused until the sign-in's answer has
 * arrived.
 */
#include "engine/services/LocalGameServices.h"

#include "engine/core/Log.h"
#include "engine/platform/Clock.h"

#include <cmath>

namespace quill {

LocalGameServices::LocalGameServices(LocalGameServicesOptions options)
    : file(options.folder / GameServicesStore::FileName), answersInStep(options.answersInStep) {
    GameServicesStore::Options storeOptions;
    storeOptions.file = file;
    storeOptions.busyTimeout = options.busyTimeout;
    storeOptions.defaultUserName = std::move(options.defaultUserName);
    storeOptions.clock = [this] { return jobTime; };
    // The worker's lines reach the log from the main thread, in the frame their answer comes in.
    storeOptions.report = [this](const std::string& line) { QueueAnswer([line] { Log::Error(line); }); };
    store = std::make_unique<GameServicesStore>(std::move(storeOptions));
}

// Jobs still in the frame's list would be lost with it, and running ones use the store, so both
// are finished while the members still exist.
LocalGameServices::~LocalGameServices() { WaitForStorage(); }

void LocalGameServices::Post(Job job) {
    // The clock is read here, on the main thread, where tests may replace it.
    jobsOfThisFrame.push_back([this, job = std::move(job), now = Clock::UtcNow()] {
        // Jobs run one at a time, so a single field is enough: the store sees the time of the call
        // even when the disk is slow.
        jobTime = now;
        QueueAnswer(job(*store));
    });
}

void LocalGameServices::Advance() {
    // Only jobs from earlier frames are waited for, as this frame's are handed over below: a call
    // made before the Advance of frame 5 is answered in that of frame 6.
    if (answersInStep)
        worker.WaitUntilIdle();
    DeliverAnswers();
    // With what the answers asked for, too.
    worker.PostAll(jobsOfThisFrame);
}

void LocalGameServices::WaitForStorage() {
    worker.PostAll(jobsOfThisFrame);
    worker.WaitUntilIdle();
}

// Used for refusals that need no storage. The answer skips the worker, so it is queued ahead of
// those of jobs noted earlier in the same frame.
void LocalGameServices::Answer(DoneCallback done, bool success) {
    QueueAnswer([done = std::move(done), success] {
        if (done)
            done(success);
    });
}

void LocalGameServices::Activate(const GameServicesConfig& config) {
    if (activated)
        return;
    // Set at the call, not once the database is open: a SignIn right after is accepted, and its
    // job runs behind the opening one.
    activated = true;
    if (config.debugLogging)
        Log::Info("Game services: local, database " + file.string());
    // The database opens (or is set aside and made fresh) on the worker, before the sign-in.
    Post([](GameServicesStore& store) -> std::function<void()> {
        store.Open();
        return {};
    });
}

void LocalGameServices::SignIn(SignInCallback done) {
    if (!activated) {
        QueueAnswer([done = std::move(done)] {
            if (done)
                done(false, NotActivatedMessage);
        });
        return;
    }
    Post([this, done = std::move(done)](GameServicesStore& store) -> std::function<void()> {
        std::optional<std::string> name = store.UserName();
        return [this, done, name = std::move(name)] {
            // A failed sign-in leaves an earlier successful one in place.
            if (name) {
                signedIn = true;
                userName = *name;
            }
            if (done)
                done(name.has_value(), name ? "" : NoDatabaseMessage);
        };
    });
}

void LocalGameServices::LoadScores(std::shared_ptr<Leaderboard> board, DoneCallback done) {
    // Checked at the call, so a request made before the sign-in's answer is delivered fails even
    // if the worker has already read the name.
    if (!board || !signedIn) {
        Answer(std::move(done), false);
        return;
    }
    Post([board = std::move(board), done = std::move(done)](GameServicesStore& store) -> std::function<void()> {
        std::optional<LeaderboardPage> page = store.LoadLeaderboard(board->id);
        // The board is filled on the main thread, where the game reads it.
        return [board, done, page = std::move(page)]() mutable {
            // Without a page the board keeps its previous contents and only `done` reports the
            // failure.
            if (page) {
                board->loaded = true;
                board->scores = std::move(page->scores);
                board->localUserEntry = std::move(page->localUserEntry);
            }
            if (done)
                done(page.has_value());
        };
    });
}

void LocalGameServices::ReportScore(int64_t value, const std::string& leaderboardId, DoneCallback done) {
    if (!signedIn) {
        Answer(std::move(done), false);
        return;
    }
    Post([value, leaderboardId, done = std::move(done)](GameServicesStore& store) -> std::function<void()> {
        const bool stored = store.ReportScore(leaderboardId, value);
        return [done, stored] {
            if (done)
                done(stored);
        };
    });
}

void LocalGameServices::ReportProgress(const std::string& achievementId, double percent, DoneCallback done) {
    // NaN is refused here; any other value, even outside 0 to 100, reaches the store as given.
    if (!signedIn || std::isnan(percent)) {
        Answer(std::move(done), false);
        return;
    }
    Post([achievementId, percent, done = std::move(done)](GameServicesStore& store) -> std::function<void()> {
        const bool stored = store.ReportProgress(achievementId, percent);
        return [done, stored] {
            if (done)
                done(stored);
        };
    });
}

void LocalGameServices::ShowLeaderboardScreen(const std::string& leaderboardId) {
    Post([this, leaderboardId](GameServicesStore& store) -> std::function<void()> {
        std::optional<LeaderboardPage> page = store.LoadLeaderboard(leaderboardId);
        return [this, leaderboardId, page = std::move(page)]() mutable {
            Leaderboard board;
            board.id = leaderboardId;
            // A failed load still presents the board, with just its id filled in. No sign-in is
            // needed.
            if (page) {
                board.loaded = true;
                board.scores = std::move(page->scores);
                board.localUserEntry = std::move(page->localUserEntry);
            }
            if (GameServicesScreens* shown = Screens())
                shown->PresentLeaderboard(board);
            else
                Log::Warning("Game services: nowhere to show the leaderboard " + leaderboardId);
        };
    });
}

void LocalGameServices::ShowAchievementsScreen() {
    Post([this](GameServicesStore& store) -> std::function<void()> {
        std::optional<std::vector<AchievementState>> states = store.Achievements();
        return [this, states = std::move(states)] {
            // A failed read is shown as an empty list.
            if (GameServicesScreens* shown = Screens())
                shown->PresentAchievements(states ? *states : std::vector<AchievementState>{});
            else
                Log::Warning("Game services: nowhere to show the achievements");
        };
    });
}

void LocalGameServices::SetUserName(const std::string& name, DoneCallback done) {
    Post([this, name, done = std::move(done)](GameServicesStore& store) -> std::function<void()> {
        const bool renamed = store.SetUserName(name);
        // Read back because the store may keep a cleaned-up form of the name; success needs both
        // the write and this read.
        std::optional<std::string> stored = renamed ? store.UserName() : std::nullopt;
        return [this, done, stored = std::move(stored)] {
            // Before sign-in the cached name stays untouched, as SignIn's answer brings the stored
            // one.
            if (stored && signedIn)
                userName = *stored;
            if (done)
                done(stored.has_value());
        };
    });
}

void LocalGameServices::ReportRivalScore(const std::string& name, int64_t value, const std::string& leaderboardId,
                                         DoneCallback done) {
    Post([name, value, leaderboardId, done = std::move(done)](GameServicesStore& store) -> std::function<void()> {
        const bool stored = store.ReportRivalScore(name, leaderboardId, value);
        return [done, stored] {
            if (done)
                done(stored);
        };
    });
}

} // namespace quill
