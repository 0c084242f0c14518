/*
 * Hands work to the main thread through one locked vector. Post appends and wakes waiters;
 * RunPending takes the whole batch and runs it in order, unless Hold has stopped it.
 */
#include "engine/core/MainThread.h"

#include <condition_variable>
#include <mutex>
#include <vector>

namespace quill {

namespace {
std::mutex queueMutex;
std::condition_variable workQueued;
std::vector<std::function<void()>> queued;
bool heldByReplay = false; // main thread only
} // namespace

void MainThread::Post(std::function<void()> work) {
    {
        std::lock_guard lock(queueMutex);
        queued.push_back(std::move(work));
    }
    workQueued.notify_all();
}

void MainThread::RunPending() {
    if (heldByReplay)
        return;
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(queueMutex);
        if (queued.empty())
            return;
        // Emptying the queue under the lock and running the batch outside it lets work call Post
        // without deadlock.
        batch.swap(queued);
    }
    for (auto& work : batch)
        work();
}

void MainThread::Clear() {
    heldByReplay = false;
    std::lock_guard lock(queueMutex);
    queued.clear();
}

bool MainThread::HasPending() {
    std::lock_guard lock(queueMutex);
    return !queued.empty();
}

bool MainThread::WaitForPending(std::chrono::milliseconds limit) {
    std::unique_lock lock(queueMutex);
    // The predicate covers work queued before the wait began, and spurious wakeups.
    return workQueued.wait_for(lock, limit, [] { return !queued.empty(); });
}

void MainThread::Hold(bool held) { heldByReplay = held; }

} // namespace quill
