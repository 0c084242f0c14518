// LocalAnalyticsService: the game's analytics sink. Every event becomes one line of JSON
// (AnalyticsLine: name, parameters in order, UTC time with milliseconds, the run's random session
// id, a sequence number that counts up through the run) in the local log
// "<folder>/events.jsonl", rotated by size (AnalyticsLogFile), and, while the uploader wants
// events, in the upload queue too.
//
// The game thread only formats the line into a preallocated ring of bytes and, when the writer
// sleeps (or the ring is half full), wakes it: no allocation, no file or network work, no lock
// held for longer than a notification. The writer thread gathers what arrived for a moment, then
// appends it in one go.
// When the ring is full (the writer fell behind) or a line is longer than the longest allowed,
// the event is dropped and counted; so is every event the log could not take. While events are
// traced it also logs the trace line the built-in service logs.
#pragma once

#include "engine/services/AnalyticsLogFile.h"
#include "engine/services/AnalyticsService.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace quill {

class AnalyticsUploader;

struct LocalAnalyticsOptions {
    /// The log's folder and rotation ("<data>/analytics", 1 MiB per file, 3 rotated files kept).
    AnalyticsLogOptions log;
    /// Bytes of the ring between the game thread and the writer.
    size_t queueBytes = 256 * 1024;
    /// Longest line kept; a longer event is dropped.
    size_t maxLineBytes = 4096;
    /// How long the writer lets events gather after the first one woke it.
    std::chrono::milliseconds gatherDelay{50};
};

class LocalAnalyticsService final : public AnalyticsService {
public:
    explicit LocalAnalyticsService(LocalAnalyticsOptions options);
    /// Writes everything sent before, then ends the writer.
    ~LocalAnalyticsService() override;

    /// Queues the event's line; returns at once. Main thread only.
    void Send(std::string_view name, const AnalyticsParameters& parameters = {}) override;

    /// Blocks until every event sent before the call is written or dropped. Main thread.
    void Flush();
    /// Events recorded from now on go to `uploader` too while it wants them (not owned; null:
    /// none). Main thread; the writer stops using the old uploader before this returns.
    void AttachUploader(AnalyticsUploader* uploader);

    /// The run's random id: 32 lower-case hexadecimal digits.
    const std::string& SessionId() const { return session; }
    /// Events sent so far (the last sequence number given).
    uint64_t SentCount() const { return sequence; }
    /// Events written to the log, and events lost: ring full, line too long, or log unwritable.
    uint64_t WrittenCount() const { return written.load(); }
    uint64_t DroppedCount() const { return dropped.load(); }
    /// The current log file.
    std::filesystem::path LogPath() const;

private:
    bool Enqueue(const char* record, size_t length);
    void WakeWriter();
    bool IsRingHalfFull() const;
    void Run();
    bool WaitForWork(std::unique_lock<std::mutex>& lock);
    void Drain();
    void Forward(std::string_view records);

    const LocalAnalyticsOptions options;
    const std::string session;
    AnalyticsUploader* uploader = nullptr; // main thread's copy; the writer reads sharedUploader

    // Game thread only.
    std::unique_ptr<char[]> scratch;
    uint64_t sequence = 0;
    bool tooLongLogged = false;

    // The ring: bytes [tail, head) hold whole records, each a flag byte ('u': upload too, '-':
    // log only) and its line. head is written by the game thread, tail by the writer.
    const uint64_t capacity;
    std::unique_ptr<char[]> ring;
    std::atomic<uint64_t> head{0};
    std::atomic<uint64_t> tail{0};
    std::atomic<bool> writerAsleep{false};
    std::atomic<bool> hurry{false}; // the game thread asked the gathering writer to write now

    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable drained;
    uint64_t drainedTo = 0;
    bool flushing = false;
    bool stopping = false;
    uint64_t fullLogged = 0;  // writer only: the drop count up to which nothing more is logged
    std::mutex uploaderMutex; // held by the writer while it forwards lines
    AnalyticsUploader* sharedUploader = nullptr;

    std::atomic<uint64_t> written{0};
    std::atomic<uint64_t> dropped{0};
    std::atomic<uint64_t> droppedFull{0};
    // Writer thread only.
    AnalyticsLogFile log;
    std::string batch;
    std::string fileBytes;
    std::thread writer;
};

} // namespace quill
