#include "engine/services/JobThread.h"

namespace quill {

JobThread::JobThread() : thread([this] { Run(); }) {}

JobThread::~JobThread() {
    {
        std::lock_guard lock(mutex);
        stopping = true;
    }
    wake.notify_one();
    thread.join();
}

void JobThread::Post(std::function<void()> job) {
    {
        std::lock_guard lock(mutex);
        queued.push_back(std::move(job));
        ++posted;
    }
    wake.notify_one();
}

void JobThread::WaitUntilIdle() {
    std::unique_lock lock(mutex);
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
        running.clear();
        lock.lock();
        finished += count;
        progress.notify_all();
    }
}

} // namespace quill
