/*
 * Queues analytics lines and posts them in batches from one worker thread. Callers change the
 * shared state under the mutex and notify the worker; Run then sleeps until uploading is allowed,
 * an endpoint is set and a batch is due. Upload takes the batch and releases the mutex for the
 * request, so that callers do not wait on the network, then takes it again to record success or
 * put the batch back for a later retry.
 */
#include "engine/services/AnalyticsUploader.h"

#include "engine/core/Log.h"
#include "engine/core/Result.h"
#include "engine/platform/WebPageOpener.h"
#include "engine/services/HttpFetch.h"

#include <algorithm>
#include <random>
#include <string_view>
#include <utility>

namespace quill {

namespace {

constexpr std::string_view loopbackTestPrefix = "http://127.0.0.1:";
// The endpoint only acknowledges; a long answer is not ours.
constexpr size_t maxAnswerBytes = 16 * 1024;
// How much of a refused address the log line quotes.
constexpr size_t shownAddressLength = 80;

bool IsLoopbackTestAddress(std::string_view url) {
    if (url.substr(0, loopbackTestPrefix.size()) != loopbackTestPrefix)
        return false;
    std::string_view rest = url.substr(loopbackTestPrefix.size());
    size_t digits = rest.find_first_not_of("0123456789");
    if (digits == 0 || (digits == std::string_view::npos ? rest.size() : digits) > 5)
        return false;
    if (digits == std::string_view::npos)
        return true;
    // After the port only a path may follow. For "8080/a" digits is 4 and rest[4] is '/', so it
    // passes; "8080@host" is refused, since there the loopback part would be mere user information
    // before another host.
    return rest[digits] == '/' && std::all_of(rest.begin(), rest.end(), [](char c) { return c > ' ' && c < 0x7f; });
}

// Bytes outside printable ASCII become '?', so a refused address cannot break up the log line; the
// dots appear only from 81 characters on.
std::string Shown(const std::string& url) {
    std::string shown;
    for (char c : url.substr(0, shownAddressLength))
        shown += c >= ' ' && c < 0x7f ? c : '?';
    return "\"" + shown + (url.size() > shownAddressLength ? "...\"" : "\"");
}

// Spreads retries of many players over time: 75 % to 100 % of the delay.
std::chrono::milliseconds WithJitter(std::chrono::milliseconds delay) {
    thread_local std::minstd_rand generator{std::random_device{}()};
    std::uniform_real_distribution<double> share(0.75, 1.0);
    return std::chrono::milliseconds(static_cast<int64_t>(static_cast<double>(delay.count()) * share(generator)));
}

// A batch and the queue hold at least one event each.
AnalyticsUploaderOptions Checked(AnalyticsUploaderOptions options) {
    // With a batch limit of 0, TakeBatch would take nothing and Run would post empty bodies
    // without a pause.
    options.maxBatchEvents = std::max<size_t>(options.maxBatchEvents, 1);
    options.maxQueuedEvents = std::max<size_t>(options.maxQueuedEvents, 1);
    return options;
}

} // namespace

// The worker is the last member declared, so the thread starts only after the mutex, the queue and
// the flags it reads are initialised. Keep it last.
AnalyticsUploader::AnalyticsUploader(AnalyticsUploaderOptions chosen)
    : options(Checked(std::move(chosen))), worker([this] { Run(); }) {}

AnalyticsUploader::~AnalyticsUploader() {
    {
        // Set under the mutex, so the worker cannot check the flag, miss the notification and then
        // sleep; the join must end before the members it uses are destroyed.
        std::lock_guard lock(mutex);
        stopping = true;
        cancel = true;
    }
    wake.notify_all();
    worker.join();
}

bool AnalyticsUploader::SetEndpoint(const std::string& url) {
    bool accepted = url.empty() || WebPageOpener::IsAllowedAddress(url) ||
                    (options.allowLoopbackHttpForTests && IsLoopbackTestAddress(url));
    // The main thread's own copy, which HasEndpoint and WantsEvents read without the mutex.
    endpoint = accepted ? url : std::string();
    if (!accepted)
        Log::Warning("Analytics upload endpoint refused, not a well-formed https:// address: " + Shown(url) +
                     "; nothing is uploaded");
    else if (!url.empty())
        Log::Info("Analytics uploads go to " + url + " while the player allows them");
    {
        std::lock_guard lock(mutex);
        sharedEndpoint = endpoint;
        // The back-off was earned by the old endpoint; the new one is tried at once.
        failures = 0;
        retryAt = {};
    }
    wake.notify_all();
    return accepted;
}

void AnalyticsUploader::SetUploadAllowed(bool allow) {
    if (allow == allowed)
        return;
    allowed = allow;
    size_t forgotten = 0;
    {
        std::lock_guard lock(mutex);
        sharedAllowed = allow;
        if (!allow) {
            // Events in flight are counted but inFlight stays as it is; Upload resets it once the
            // request returns.
            forgotten = queue.size() + inFlight;
            queue.clear();
            cancel = true; // a batch in flight is withdrawn too
            sendSoon = false;
            failures = 0;
            retryAt = {};
        }
    }
    wake.notify_all();
    if (allow)
        Log::Info("Analytics upload allowed by the player, from now on");
    else
        Log::Info("Analytics upload switched off by the player; " + std::to_string(forgotten) +
                  " waiting events forgotten");
}

void AnalyticsUploader::Enqueue(std::string line) {
    {
        std::lock_guard lock(mutex);
        // Tested under the same mutex that guards the clearing, so a line arriving after the
        // withdrawal cannot refill the queue.
        if (!sharedAllowed)
            return;
        queue.push_back({std::move(line), SteadyClock::now()});
        // Events in flight count towards the limit: with 2000 allowed and 100 in flight, the
        // 1901st queued event pushes out the oldest one queued.
        if (queue.size() + inFlight > options.maxQueuedEvents)
            DropOldest();
    }
    wake.notify_all();
}

void AnalyticsUploader::SendSoon() {
    {
        std::lock_guard lock(mutex);
        sendSoon = true;
    }
    wake.notify_all();
}

size_t AnalyticsUploader::WaitingCount() const {
    std::lock_guard lock(mutex);
    return queue.size() + inFlight;
}

// With the default options 1 failure gives 2 s, 3 give 8 s and 8 give 256 s; the ninth would give
// 512 s and is cut to 300 s. Doubling stops at the maximum, so a long run of failures cannot
// overflow the delay.
std::chrono::milliseconds AnalyticsUploader::RetryDelay(const AnalyticsUploaderOptions& options, int failures) {
    std::chrono::milliseconds delay = options.firstRetryDelay;
    for (int i = 1; i < failures && delay < options.maxRetryDelay; ++i)
        delay *= 2;
    return std::min(delay, options.maxRetryDelay);
}

void AnalyticsUploader::Run() {
    std::unique_lock lock(mutex);
    while (!stopping) {
        if (!sharedAllowed || sharedEndpoint.empty() || queue.empty()) {
            wake.wait(lock);
            continue;
        }
        SteadyClock::time_point due;
        if (!IsDue(SteadyClock::now(), due)) {
            // Any notification ends this wait early, and the loop then checks everything afresh,
            // as a full batch, SendSoon or a new endpoint may have moved the due time.
            wake.wait_until(lock, due);
            continue;
        }
        Upload(lock);
    }
}

// The queue must not be empty, as its front is read. The later of the two times wins: an event
// queued at 10 s with a 15 s delay is due at 25 s, but at 27 s if retryAt says so, and even a full
// batch waits for retryAt.
bool AnalyticsUploader::IsDue(SteadyClock::time_point now, SteadyClock::time_point& due) const {
    bool full = queue.size() >= options.maxBatchEvents;
    due = std::max(retryAt, full || sendSoon ? now : queue.front().queuedAt + options.batchDelay);
    return now >= due;
}

std::vector<AnalyticsUploader::Waiting> AnalyticsUploader::TakeBatch() {
    size_t count = std::min(queue.size(), options.maxBatchEvents);
    std::vector<Waiting> batch(std::make_move_iterator(queue.begin()),
                               std::make_move_iterator(queue.begin() + static_cast<std::ptrdiff_t>(count)));
    queue.erase(queue.begin(), queue.begin() + static_cast<std::ptrdiff_t>(count));
    inFlight = count;
    // The request to hurry holds until the queue is empty: 250 waiting events go as 100, 100 and
    // 50 without the batch delay.
    if (queue.empty())
        sendSoon = false;
    return batch;
}

// Called and returns with `lock` held; the request itself runs without it.
void AnalyticsUploader::Upload(std::unique_lock<std::mutex>& lock) {
    LogDrops();
    std::vector<Waiting> batch = TakeBatch();
    const std::string url = sharedEndpoint;
    // Cleared before the mutex is released, so a withdrawal or shutdown that comes during the
    // request sets it afterwards and is not lost.
    cancel = false;
    lock.unlock();

    std::string body;
    for (const Waiting& event : batch)
        body.append(event.line).push_back('\n');
    ++requests;
    HttpPost post;
    post.contentType = "application/x-ndjson";
    post.timeout = options.timeout;
    post.maxAnswerBytes = maxAnswerBytes;
    post.cancel = &cancel;
    Result<std::string> answer = PostUrl(url, body, post);

    lock.lock();
    // Reset under the same lock in which Failed may put the events back, so WaitingCount never
    // counts them twice.
    inFlight = 0;
    if (answer)
        Succeeded(batch.size());
    else
        Failed(std::move(batch), answer.Error());
}

void AnalyticsUploader::Succeeded(size_t count) {
    if (failures > 0)
        Log::Info("Analytics upload works again after " + std::to_string(failures) + " failed attempts");
    uploaded += count; // after the line: whoever waits for the count sees it logged
    failures = 0;
    retryAt = {};
}

void AnalyticsUploader::Failed(std::vector<Waiting> batch, const std::string& reason) {
    if (!sharedAllowed || stopping)
        return; // withdrawn by the player, or the game is ending (the local log has them)
    // Back at the head in their old order, ahead of events queued meanwhile, and with their
    // original queuedAt.
    queue.insert(queue.begin(), std::make_move_iterator(batch.begin()), std::make_move_iterator(batch.end()));
    while (queue.size() > options.maxQueuedEvents)
        DropOldest();
    ++failures;
    std::chrono::milliseconds delay = WithJitter(RetryDelay(options, failures));
    retryAt = SteadyClock::now() + delay;
    // Only the first failure of a row is logged; Succeeded reports the end of the row with its
    // count.
    if (failures == 1)
        Log::Warning("Analytics upload failed: " + reason + "; " + std::to_string(queue.size()) +
                     " events kept, retried with a growing delay (first in " + std::to_string(delay.count()) + " ms)");
}

void AnalyticsUploader::DropOldest() {
    if (queue.empty())
        return;
    queue.pop_front();
    ++dropped;
}

// Logged when the count first passes 1, 2, 4, 8 … so that a long outage logs a few lines.
void AnalyticsUploader::LogDrops() {
    uint64_t total = dropped.load();
    if (total <= droppedLogged)
        return;
    // The next line waits until the total has doubled: after one at 5 this holds 9, so 10 is the
    // next total logged.
    droppedLogged = total * 2 - 1;
    Log::Warning("Analytics upload queue full: " + std::to_string(total) + " oldest events dropped so far");
}

} // namespace quill
