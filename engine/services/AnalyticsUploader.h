// AnalyticsUploader: sends analytics lines (AnalyticsLine) in batches to an HTTPS endpoint, on a
// worker thread of its own, so that the frame loop never waits on the network. Nothing is sent
// unless an endpoint is set (--analytics-url, or the remote setting "Analytics_Url") and the
// player allowed it (SetUploadAllowed, off until the settings say otherwise). An event goes out
// only when both held at the moment it was recorded (WantsEvents): allowing uploads never sends
// what was recorded before, and withdrawing it forgets what waits.
//
// A batch is one POST of newline-delimited JSON (application/x-ndjson), the same lines as the
// local log. A batch that fails (unreachable, 4xx or 5xx, no complete answer within the timeout,
// as from a server that drips its answer) goes back to the head of the queue and is retried after
// an exponential back-off. The queue is bounded: when full, the oldest events are dropped and
// counted, and the count is logged before the next attempt (as it passes 1, 2, 4, 8 …).
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace quill {

struct AnalyticsUploaderOptions {
    /// Events waiting (queued and in flight) beyond which the oldest are dropped.
    size_t maxQueuedEvents = 2000;
    size_t maxBatchEvents = 100;
    /// A batch goes when it is full, or when its oldest event has waited this long.
    std::chrono::milliseconds batchDelay{15000};
    /// One request's whole time, connection and answer included.
    std::chrono::milliseconds timeout{10000};
    /// The wait after the first failure; it doubles with each further failure, up to the maximum.
    std::chrono::milliseconds firstRetryDelay{2000};
    std::chrono::milliseconds maxRetryDelay{5 * 60 * 1000};
    /// Tests only: also accept "http://127.0.0.1:<port>/…" (the loopback test server). The game
    /// never sets it, and no command-line option reaches it.
    bool allowLoopbackHttpForTests = false;
};

class AnalyticsUploader {
public:
    explicit AnalyticsUploader(AnalyticsUploaderOptions options = {});
    /// Aborts a request in flight and ends the worker; events still waiting are not sent (the
    /// local log keeps them).
    ~AnalyticsUploader();
    AnalyticsUploader(const AnalyticsUploader&) = delete;
    AnalyticsUploader& operator=(const AnalyticsUploader&) = delete;

    // Main thread -------------------------------------------------------------------------------
    /// Sets the endpoint; an empty `url` clears it. Anything but a well-formed https:// address
    /// is refused with one log line and clears it too (false). Events waiting stay queued.
    bool SetEndpoint(const std::string& url);
    /// Off by default. Turning it off forgets the events waiting and aborts a request in flight.
    void SetUploadAllowed(bool allowed);
    bool IsUploadAllowed() const { return allowed; }
    bool HasEndpoint() const { return !endpoint.empty(); }
    /// True while an event recorded now is to be uploaded: an endpoint is set and uploading is
    /// allowed.
    bool WantsEvents() const { return allowed && !endpoint.empty(); }

    // Any thread --------------------------------------------------------------------------------
    /// Queues one JSON line (without its newline) unless uploading is no longer allowed.
    void Enqueue(std::string line);
    /// Sends what waits without waiting for the batch delay (the back-off after a failure still
    /// holds). For the app going to the background, and tests.
    void SendSoon();

    /// Events the endpoint has accepted, events dropped from the full queue, events waiting
    /// (queued or in flight), and requests made.
    uint64_t UploadedCount() const { return uploaded.load(); }
    uint64_t DroppedCount() const { return dropped.load(); }
    size_t WaitingCount() const;
    uint64_t RequestCount() const { return requests.load(); }
    /// The delay before attempt `failures` + 1 after `failures` failures in a row (without the
    /// jitter the worker adds). Pure.
    static std::chrono::milliseconds RetryDelay(const AnalyticsUploaderOptions& options, int failures);

private:
    using SteadyClock = std::chrono::steady_clock;
    struct Waiting {
        std::string line;
        SteadyClock::time_point queuedAt;
    };

    void Run();
    bool IsDue(SteadyClock::time_point now, SteadyClock::time_point& due) const;
    std::vector<Waiting> TakeBatch();
    void Upload(std::unique_lock<std::mutex>& lock);
    void Succeeded(size_t count);
    void Failed(std::vector<Waiting> batch, const std::string& reason);
    void DropOldest();
    void LogDrops();

    const AnalyticsUploaderOptions options;
    // Main-thread copies of what the worker reads under the mutex.
    std::string endpoint;
    bool allowed = false;

    mutable std::mutex mutex;
    std::condition_variable wake;
    std::deque<Waiting> queue;
    size_t inFlight = 0;
    std::string sharedEndpoint;
    bool sharedAllowed = false;
    bool sendSoon = false;
    bool stopping = false;
    int failures = 0;
    SteadyClock::time_point retryAt{};
    uint64_t droppedLogged = 0;
    std::atomic<bool> cancel{false};
    std::atomic<uint64_t> uploaded{0};
    std::atomic<uint64_t> dropped{0};
    std::atomic<uint64_t> requests{0};
    std::thread worker;
};

} // namespace quill
