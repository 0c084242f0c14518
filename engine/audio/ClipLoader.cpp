#include "engine/audio/ClipLoader.h"

#include "engine/audio/AudioClip.h"
#include "engine/resources/Resources.h"

#include <cassert>

namespace quill {

ClipLoader::~ClipLoader() {
    {
        std::lock_guard lock(mutex);
        stopping = true;
    }
    wake.notify_one();
    if (worker.joinable())
        worker.join();
}

ClipLoader::Ticket ClipLoader::Request(std::string_view resourcePath) {
    Job job;
    job.resourcePath = std::string(resourcePath);
    // The look-ups stay on this thread: the cache and the resources root are the game thread's.
    if (AudioClip::FindDecoded(resourcePath, job.clip)) {
        job.state = StateEnum::Done;
    } else if (std::optional<std::filesystem::path> file = Resources::Locate(resourcePath, {".ogg", ".wav"})) {
        job.file = std::move(*file);
    } else {
        job.error = "was not found";
        job.state = StateEnum::Done;
    }
    const bool queued = job.state == StateEnum::Queued;
    Ticket ticket = 0;
    {
        std::lock_guard lock(mutex);
        ticket = jobs.size();
        jobs.push_back(std::move(job));
        if (queued && !worker.joinable())
            worker = std::thread([this] { Run(); });
    }
    ++untaken;
    if (queued)
        wake.notify_one();
    return ticket;
}

bool ClipLoader::IsReady(Ticket ticket) {
    std::lock_guard lock(mutex);
    assert(ticket < jobs.size() && "ClipLoader: a ticket it never gave");
    return jobs[ticket].state == StateEnum::Done;
}

std::shared_ptr<const AudioClip> ClipLoader::Take(Ticket ticket) {
    std::unique_lock lock(mutex);
    assert(ticket < jobs.size() && jobs[ticket].state != StateEnum::Taken && "ClipLoader: a ticket taken twice");
    Job& job = jobs[ticket];
    if (job.state == StateEnum::Queued) {
        // The worker has not reached it: decoding it here is sooner than waiting for the others.
        job.state = StateEnum::Decoding;
        lock.unlock();
        Decode(job);
        lock.lock();
        job.state = StateEnum::Done;
    }
    finished.wait(lock, [&job] { return job.state == StateEnum::Done; });
    job.state = StateEnum::Taken;
    lock.unlock();
    --untaken;
    return AudioClip::Remember(job.resourcePath, std::move(job.clip), job.error);
}

void ClipLoader::Run() {
    std::unique_lock lock(mutex);
    for (;;) {
        wake.wait(lock, [this] { return stopping || nextJob < jobs.size(); });
        if (stopping)
            return;
        Job& job = jobs[nextJob++];
        if (job.state != StateEnum::Queued)
            continue; // ready from the start, or taken by the game thread
        job.state = StateEnum::Decoding;
        lock.unlock();
        Decode(job);
        lock.lock();
        job.state = StateEnum::Done;
        finished.notify_all();
    }
}

void ClipLoader::Decode(Job& job) const {
    // Whoever set the job Decoding owns its fields until it sets it Done.
    job.clip = AudioClip::DecodeWhole(job.resourcePath, job.file, job.error, &stopping);
}

} // namespace quill
