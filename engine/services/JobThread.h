// JobThread: one worker thread that runs posted jobs one after another, in the order posted.
// Posting holds the lock only to push a job; the worker takes the whole queue at once and runs it
// unlocked, so the posting thread never waits for a job. For a service's blocking work (its
// database, its files) that must stay off the game thread.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace quill {

class JobThread {
public:
    /// Starts the thread.
    JobThread();
    /// Runs the jobs still queued, then ends the thread.
    ~JobThread();
    JobThread(const JobThread&) = delete;
    JobThread& operator=(const JobThread&) = delete;

    /// Queues `job` to run on the worker. Any thread but the worker's own.
    void Post(std::function<void()> job);
    /// Queues every job of `jobs`, in order, under one lock and with one wake-up; `jobs` is left
    /// empty (its storage stays, for the next batch).
    void PostAll(std::vector<std::function<void()>>& jobs);
    /// Blocks until every job posted before the call has run. Not from a job.
    void WaitUntilIdle();

private:
    void Run();

    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable progress;
    std::vector<std::function<void()>> queued;
    uint64_t posted = 0;
    uint64_t finished = 0;
    bool stopping = false;
    std::thread thread; // last: starts once everything above exists
};

} // namespace quill
