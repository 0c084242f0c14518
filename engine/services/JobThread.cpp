/*
 * Runs posted jobs in order on one worker thread. Posting fills queued under the mutex; Run swaps
 * out the whole batch and works on it unlocked, so jobs may post more. The posted and finished
 * counts let WaitUntilIdle see progress.
 */
#include "engine/services/JobThread.h"

namespace quill {

// Run may start at once, so the members it uses must be constructed before thread.
JobThread::JobThread() : thread([this] { Run(); }) {}

JobThread::~JobThread() {
    {
        std::lock_guard lock(mutex);
        stopping = true;
    }
    wake.notify_one();
    // Jobs still queued are run before the join returns.
    thread.join();
}

void JobThread::Post(std::function<void()> job) {
    bool first;
    {
        std::lock_guard lock(mutex);
        first = queued.empty();
        queued.push_back(std::move(job));
        ++posted;
    }
    // A worker woken for the first job takes every job queued by then: one wake-up is enough.
    if (first)
        wake.notify_one();
}

void JobThread::PostAll(std::vector<std::function<void()>>& jobs) {
    if (jobs.empty())
        return;
    bool first;
    {
        std::lock_guard lock(mutex);
        first = queued.empty();
        for (std::function<void()>& job : jobs)
            queued.push_back(std::move(job));
        posted += jobs.size();
    }
    jobs.clear();
    if (first)
        wake.notify_one();
}

void JobThread::WaitUntilIdle() {
    std::unique_lock lock(mutex);
    // Later posts do not raise the target. A job must not call this: its own batch is not yet
    // counted.
    const uint64_t target = posted;
    progress.wait(lock, [&] { return finished >= target; });
}

void JobThread::Run() {
    std::vector<std::function<void()>> running;
    std::unique_lock lock(mutex);
    for (;;) {
        wake.wait(lock, [&] { return stopping || !queued.empty(); });
        if (queued.empty())
            return; // stopping, and nothing is left to do
        running.swap(queued);
        lock.unlock();
        for (std::function<void()>& job : running)
            job();
        const uint64_t count = running.size();
        // Destroys the jobs' captures unlocked and before they count as finished.
        running.clear();
        lock.lock();
        finished += count;
        progress.notify_all();
    }
}

} // namespace quill
