// ClipLoader: decodes a batch of clips on a worker thread of its own, so that loading them costs
// the game thread only the file look-ups. Each clip is handed over on the game thread, where it
// joins AudioClip's cache (a later AudioClip::Load shares it). Taking a clip before the worker
// has finished it waits for it, or decodes it on the spot when the worker has not begun it: a
// sound is never late or missing because of the loader, and a run sounds the same however fast
// the worker is.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace quill {

class AudioClip;

class ClipLoader {
public:
    using Ticket = size_t;

    ClipLoader() = default;
    /// Stops the worker: the clip it is decoding is given up within a packet, the rest dropped.
    ~ClipLoader();
    ClipLoader(const ClipLoader&) = delete;
    ClipLoader& operator=(const ClipLoader&) = delete;

    /// Queues the clip at `resourcePath` (decoded whole, as AudioClip::Load does) and returns
    /// its ticket. A clip in the cache already, or a missing file, is ready at once. The worker
    /// starts with the first request and takes the clips in the order asked. Main thread only.
    Ticket Request(std::string_view resourcePath);
    /// The clip of `ticket` can be taken without waiting. Main thread only.
    bool IsReady(Ticket ticket);
    /// The clip of `ticket`, waiting for it if need be: null when it is missing or undecodable
    /// (logged once, as AudioClip::Load logs it). Each ticket is taken once. Main thread only.
    std::shared_ptr<const AudioClip> Take(Ticket ticket);
    /// Requests not yet taken.
    size_t Untaken() const { return untaken; }

private:
    enum class StateEnum { Queued, Decoding, Done, Taken };
    struct Job {
        std::string resourcePath;
        std::filesystem::path file;
        std::shared_ptr<const AudioClip> clip;
        std::string error;
        StateEnum state = StateEnum::Queued;
    };

    void Run();
    void Decode(Job& job) const;

    std::mutex mutex;
    std::condition_variable wake;     // the worker: a job or the end
    std::condition_variable finished; // the game thread: a job done
    std::deque<Job> jobs;             // stable addresses while it grows; only the game thread adds
    size_t nextJob = 0;               // the next the worker looks at
    size_t untaken = 0;
    std::atomic<bool> stopping{false}; // set under the lock; the decoder also reads it without
    std::thread worker;
};

} // namespace quill
