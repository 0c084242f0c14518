#include "engine/services/LocalAnalyticsService.h"

#include "engine/core/Log.h"
#include "engine/platform/Clock.h"
#include "engine/services/AnalyticsLine.h"
#include "engine/services/AnalyticsUploader.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <random>
#include <utility>

namespace quill {

namespace {

constexpr char forUploadFlag = 'u';
constexpr char logOnlyFlag = '-';
// How much of a dropped event's name the log line quotes.
constexpr size_t shownNameLength = 64;

std::array<uint32_t, 4> SessionWords() {
    std::array<uint32_t, 4> words{};
    try {
        std::random_device device;
        for (uint32_t& word : words)
            word = device();
    } catch (const std::exception&) {
        // No entropy source: the clock and this object's address still differ from run to run.
        auto ticks = static_cast<uint64_t>(Clock::UtcNow());
        auto place = reinterpret_cast<uintptr_t>(&words);
        std::seed_seq seed{uint32_t(ticks), uint32_t(ticks >> 32), uint32_t(place), uint32_t(uint64_t(place) >> 32)};
        seed.generate(words.begin(), words.end());
    }
    return words;
}

std::string NewSessionId() {
    static constexpr char digits[] = "0123456789abcdef";
    std::string id;
    for (uint32_t word : SessionWords())
        for (int shift = 28; shift >= 0; shift -= 4)
            id += digits[(word >> shift) & 0xF];
    return id;
}

} // namespace

LocalAnalyticsService::LocalAnalyticsService(LocalAnalyticsOptions chosen)
    : options(std::move(chosen)), session(NewSessionId()), scratch(std::make_unique<char[]>(options.maxLineBytes + 1)),
      capacity(std::max<size_t>(options.queueBytes, 1)), ring(std::make_unique<char[]>(capacity)), log(options.log),
      writer([this] { Run(); }) {}

LocalAnalyticsService::~LocalAnalyticsService() {
    {
        std::lock_guard lock(mutex);
        stopping = true;
    }
    wake.notify_all();
    writer.join();
}

std::filesystem::path LocalAnalyticsService::LogPath() const { return log.CurrentPath(); }

void LocalAnalyticsService::Send(std::string_view name, const AnalyticsParameters& parameters) {
    LogTraceLine(name, parameters);
    ++sequence;
    const bool forUpload = uploader && uploader->WantsEvents();
    scratch[0] = forUpload ? forUploadFlag : logOnlyFlag;
    AnalyticsLineFields fields{name, &parameters, Clock::UtcNow(), session, sequence};
    size_t length = FormatAnalyticsLine(fields, scratch.get() + 1, options.maxLineBytes);
    if (length == 0) {
        ++dropped;
        if (!tooLongLogged)
            Log::Warning("Analytics: event " + std::string(name.substr(0, shownNameLength)) + " is longer than " +
                         std::to_string(options.maxLineBytes) + " bytes as a line and is dropped");
        tooLongLogged = true;
        return;
    }
    if (!Enqueue(scratch.get(), length + 1)) {
        ++dropped;
        ++droppedFull; // logged by the writer, off the game thread
        return;
    }
    WakeWriter();
}

bool LocalAnalyticsService::IsRingHalfFull() const { return (head.load() - tail.load()) * 2 >= capacity; }

bool LocalAnalyticsService::Enqueue(const char* record, size_t length) {
    const uint64_t start = head.load(std::memory_order_relaxed);
    if (length > capacity - (start - tail.load(std::memory_order_acquire)))
        return false;
    size_t at = static_cast<size_t>(start % capacity);
    size_t first = std::min<size_t>(length, static_cast<size_t>(capacity) - at);
    std::memcpy(ring.get() + at, record, first);
    std::memcpy(ring.get(), record + first, length - first);
    // Sequentially consistent, with the load in WakeWriter: either this store is seen by the
    // writer's last look before it sleeps, or the writer's "asleep" is seen here.
    head.store(start + length);
    return true;
}

void LocalAnalyticsService::WakeWriter() {
    // Only the first event after the writer fell asleep pays for the notification, and the first
    // that finds the ring half full while the writer lets events gather (a burst).
    bool asleep = writerAsleep.load() && writerAsleep.exchange(false);
    bool burst = !asleep && IsRingHalfFull() && !hurry.exchange(true);
    if (asleep || burst) {
        std::lock_guard lock(mutex);
        wake.notify_one();
    }
}

void LocalAnalyticsService::Flush() {
    const uint64_t target = head.load();
    std::unique_lock lock(mutex);
    flushing = true;
    wake.notify_one();
    drained.wait(lock, [&] { return drainedTo >= target; });
    flushing = false;
}

void LocalAnalyticsService::AttachUploader(AnalyticsUploader* next) {
    uploader = next;
    std::lock_guard lock(uploaderMutex);
    sharedUploader = next;
}

void LocalAnalyticsService::Run() {
    std::unique_lock lock(mutex);
    while (WaitForWork(lock)) {
        lock.unlock();
        Drain();
        lock.lock();
        drainedTo = tail.load();
        drained.notify_all();
    }
}

// Sleeps until there is something to write, lets more gather unless a flush or the end waits for
// it, and says whether to go on.
bool LocalAnalyticsService::WaitForWork(std::unique_lock<std::mutex>& lock) {
    auto hasWork = [&] { return head.load() != tail.load(); };
    if (!hasWork()) {
        if (stopping)
            return false;
        writerAsleep.store(true);
        wake.wait(lock, [&] { return stopping || hasWork(); });
        writerAsleep.store(false);
        if (!hasWork())
            return false;
    }
    if (!stopping && !flushing) {
        hurry = false; // before the look at the ring: a burst after it notifies again
        wake.wait_for(lock, options.gatherDelay, [&] { return stopping || flushing || IsRingHalfFull(); });
    }
    return true;
}

void LocalAnalyticsService::Drain() {
    const uint64_t start = tail.load(std::memory_order_relaxed);
    const uint64_t end = head.load(std::memory_order_acquire);
    size_t length = static_cast<size_t>(end - start);
    size_t from = static_cast<size_t>(start % capacity);
    size_t first = std::min<size_t>(length, static_cast<size_t>(capacity) - from);
    batch.assign(ring.get() + from, first);
    batch.append(ring.get(), length - first);
    tail.store(end, std::memory_order_release); // the game thread may fill the ring again

    fileBytes.clear();
    size_t lines = 0;
    for (size_t at = 0; at < batch.size(); ++lines) {
        size_t newline = batch.find('\n', at);
        fileBytes.append(batch, at + 1, newline - at);
        at = newline + 1;
    }
    size_t lost = log.Append(fileBytes);
    written += lines - lost;
    dropped += lost;
    Forward(batch);

    // Logged when the count first passes 1, 2, 4, 8 … so that a long overload logs a few lines.
    if (uint64_t full = droppedFull.load(); full > fullLogged) {
        fullLogged = full * 2 - 1;
        Log::Warning("Analytics: the log writer fell behind; " + std::to_string(full) + " events dropped so far");
    }
}

// Hands the lines recorded for upload to the uploader, in order.
void LocalAnalyticsService::Forward(std::string_view records) {
    std::lock_guard lock(uploaderMutex);
    if (!sharedUploader)
        return;
    for (size_t at = 0; at < records.size();) {
        size_t newline = records.find('\n', at);
        if (records[at] == forUploadFlag)
            sharedUploader->Enqueue(std::string(records.substr(at + 1, newline - at - 1)));
        at = newline + 1;
    }
}

} // namespace quill
