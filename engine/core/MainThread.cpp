#include "engine/core/MainThread.h"

#include <mutex>
#include <vector>

namespace quill {

namespace {
std::mutex queueMutex;
std::vector<std::function<void()>> queued;
} // namespace

void MainThread::Post(std::function<void()> work) {
    std::lock_guard lock(queueMutex);
    queued.push_back(std::move(work));
}

void MainThread::RunPending() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(queueMutex);
        if (queued.empty())
            return;
        batch.swap(queued);
    }
    for (auto& work : batch)
        work();
}

void MainThread::Clear() {
    std::lock_guard lock(queueMutex);
    queued.clear();
}

bool MainThread::HasPending() {
    std::lock_guard lock(queueMutex);
    return !queued.empty();
}

} // namespace quill
