/*
 * Runs the uploader against a loopback HTTP server and checks batching, retries, the queue limit,
 * endpoint checks and the player's permission. Events go in on the test's thread and a worker
 * posts them, so the tests poll the counters with WaitFor before they compare what the server
 * received. Nothing goes out until an endpoint is set and uploading is allowed. The permission
 * tests put LocalAnalyticsService in front, so that the uploader gets the log's own lines.
 */
#include "engine/services/AnalyticsUploader.h"

#include "engine/core/Log.h"
#include "engine/services/LocalAnalyticsService.h"
#include "support/LoopbackHttpServer.h"
#include "support/SceneFixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <functional>
#include <sstream>
#include <thread>

namespace quill {
namespace {

using namespace std::chrono_literals;
using Json = nlohmann::json;

// Waits on the uploader's worker (real time, as the network takes it); true when `condition` held.
bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit = 10s) {
    // The steady clock is not moved by changes to the system time, so the limit holds even if the
    // wall clock jumps.
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(2ms);
    }
    return true;
}

// Short limits let failures and retries play out within a test: batches hold at most three events
// and go without delay, and the pauses after failures are 20, 40, 80 and then 80 ms again. The
// loopback allowance is needed because plain http is refused without it.
AnalyticsUploaderOptions TestOptions() {
    AnalyticsUploaderOptions options;
    options.allowLoopbackHttpForTests = true;
    options.batchDelay = 0ms;
    options.maxBatchEvents = 3;
    options.timeout = 400ms;
    options.firstRetryDelay = 20ms;
    options.maxRetryDelay = 80ms;
    return options;
}

// One finished JSON object without its newline; the uploader adds that. ReceivedSequence reads the
// seq back to check order and loss.
std::string Event(int seq) { return R"({"name":"level_start","seq":)" + std::to_string(seq) + "}"; }

// The seq of every event the server received, in order of arrival (whole bodies only).
std::vector<int> ReceivedSequence(const LoopbackHttpServer& server) {
    std::vector<int> seqs;
    // A batch recorded twice adds its numbers twice, so comparing the result with Range also rules
    // out repeats.
    for (const HttpRequest& request : server.Requests()) {
        std::istringstream lines(request.Body);
        for (std::string line; std::getline(lines, line);)
            seqs.push_back(Json::parse(line)["seq"].get<int>());
    }
    return seqs;
}

// Both ends are included: Range(4, 8) gives 4, 5, 6, 7, 8.
std::vector<int> Range(int first, int last) {
    std::vector<int> values;
    for (int i = first; i <= last; ++i)
        values.push_back(i);
    return values;
}

TEST(AnalyticsUploaderTest, BatchesOfNewlineDelimitedJsonArePostedInOrder) {
    LoopbackHttpServer server;
    AnalyticsUploader uploader(TestOptions());
    ASSERT_TRUE(uploader.SetEndpoint(server.Url("/events")));
    uploader.SetUploadAllowed(true);
    for (int i = 1; i <= 7; ++i)
        uploader.Enqueue(Event(i));
    // Waiting for the uploader's own count, not for the server's requests, makes sure that the
    // last answer has been taken in before the checks below.
    ASSERT_TRUE(WaitFor([&] { return uploader.UploadedCount() == 7; }));
    EXPECT_EQ(ReceivedSequence(server), Range(1, 7));
    for (const HttpRequest& request : server.Requests()) {
        EXPECT_EQ(request.RequestLine, "POST /events HTTP/1.1");
        EXPECT_EQ(request.Body.back(), '\n');
        // The worker may start before all seven events are queued, so the split into batches
        // varies; only the upper bound of three holds in every run.
        EXPECT_LE(std::count(request.Body.begin(), request.Body.end(), '\n'), 3) << "at most a batch";
    }
    EXPECT_EQ(uploader.WaitingCount(), 0u);
}

TEST(AnalyticsUploaderTest, AFailedBatchIsKeptAndRetriedUntilTheServerTakesIt) {
    struct Case {
        const char* what;
        HttpAnswer answer;
    };
    // The last two outlast the 400 ms timeout in different ways: one is silent for a second, the
    // other keeps sending a little every 20 ms, so a limit on silence alone would not end it.
    const Case cases[] = {
        {"500", {.Status = 500}},
        {"404", {.Status = 404}},
        {"hang-up", {.HangUp = true}},
        {"no answer in time", {.Delay = 1s}},
        {"a server that drips", {.Body = std::string(200, 'x'), .DripInterval = 20ms}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LoopbackHttpServer server(c.answer);
        AnalyticsUploader uploader(TestOptions());
        uploader.SetEndpoint(server.Url("/events"));
        uploader.SetUploadAllowed(true);
        LogCapture log;
        for (int i = 1; i <= 2; ++i)
            uploader.Enqueue(Event(i));
        // A second request proves that the first one failed and the batch was tried again.
        ASSERT_TRUE(WaitFor([&] { return server.RequestCount() >= 2; }));
        EXPECT_EQ(uploader.UploadedCount(), 0u);
        // The calling thread is never held by the request in flight.
        EXPECT_EQ(uploader.WaitingCount(), 2u);
        // From here the server accepts, and the next retry is at most 80 ms away.
        server.SetAnswer({});
        ASSERT_TRUE(WaitFor([&] { return uploader.UploadedCount() == 2; }));
        EXPECT_EQ(uploader.WaitingCount(), 0u);
        std::vector<HttpRequest> requests = server.Requests();
        EXPECT_EQ(requests.back().Body, Event(1) + "\n" + Event(2) + "\n") << "the same batch, once accepted";
        EXPECT_EQ(log.Count("Analytics upload failed"), 1) << "one line per run of failures";
        EXPECT_TRUE(log.Contains("Analytics upload works again"));
    }
}

TEST(AnalyticsUploaderTest, EventsWaitWhileTheServerIsDownAndGoWhenItIsBack) {
    AnalyticsUploader uploader(TestOptions());
    std::string deadUrl;
    {
        // This server lives only for the block, which leaves a well-formed URL with nobody
        // answering behind it.
        LoopbackHttpServer gone;
        deadUrl = gone.Url("/events");
    }
    uploader.SetEndpoint(deadUrl);
    uploader.SetUploadAllowed(true);
    for (int i = 1; i <= 5; ++i)
        uploader.Enqueue(Event(i));
    // Attempts that reach no server count as requests too; three of them mean at least two
    // retries.
    ASSERT_TRUE(WaitFor([&] { return uploader.RequestCount() >= 3; }));
    EXPECT_EQ(uploader.WaitingCount(), 5u);
    EXPECT_EQ(uploader.UploadedCount(), 0u);

    LoopbackHttpServer server;
    // A new endpoint takes over the events already waiting; none has to be enqueued again.
    uploader.SetEndpoint(server.Url("/events"));
    ASSERT_TRUE(WaitFor([&] { return uploader.UploadedCount() == 5; }));
    EXPECT_EQ(ReceivedSequence(server), Range(1, 5));
}

TEST(AnalyticsUploaderTest, AFullQueueDropsTheOldestAndLogsHowMany) {
    AnalyticsUploaderOptions options = TestOptions();
    options.maxQueuedEvents = 5;
    // The batch is larger than the queue, so five waiting events never make up a full batch.
    options.maxBatchEvents = 10;
    options.batchDelay = 1h; // nothing goes before SendSoon
    LoopbackHttpServer server;
    AnalyticsUploader uploader(options);
    uploader.SetEndpoint(server.Url("/events"));
    uploader.SetUploadAllowed(true);
    LogCapture log;
    for (int i = 1; i <= 8; ++i)
        uploader.Enqueue(Event(i));
    // Eight events into five places: 1 to 3 are pushed out and 4 to 8 remain.
    EXPECT_EQ(uploader.DroppedCount(), 3u);
    EXPECT_EQ(uploader.WaitingCount(), 5u);
    uploader.SendSoon();
    ASSERT_TRUE(WaitFor([&] { return uploader.UploadedCount() == 5; }));
    EXPECT_EQ(ReceivedSequence(server), Range(4, 8));
    EXPECT_TRUE(log.Contains("Analytics upload queue full: 3 oldest events dropped so far"));
}

TEST(AnalyticsUploaderTest, RetriesWaitLongerAfterEachFailureUpToTheLimit) {
    AnalyticsUploaderOptions options;
    options.firstRetryDelay = 2s;
    options.maxRetryDelay = 60s;
    // The delay doubles with each failure: the fifth waits 2 s times 16, or 32 s, and the sixth
    // would wait 64 s but is held at 60 s. Doubling all the way to the sixtieth would overflow a
    // 64-bit count of milliseconds, so the limit has to take effect before that.
    const std::pair<int, std::chrono::milliseconds> cases[] = {{1, 2s},  {2, 4s},  {3, 8s},
                                                               {5, 32s}, {6, 60s}, {60, 60s}};
    for (auto [failures, delay] : cases)
        EXPECT_EQ(AnalyticsUploader::RetryDelay(options, failures), delay) << failures;
}

TEST(AnalyticsUploaderTest, OnlyWellFormedHttpsEndpointsAreAccepted) {
    AnalyticsUploader uploader; // without the loopback allowance, as in the game
    LogCapture log;
    for (const char* url :
         {"http://example.com/events", "http://127.0.0.1:8080/events", "ftp://example.com/e", "javascript:alert(1)",
          "https://exa mple.com/", "https://user@example.com/", "file:///tmp/events"}) {
        EXPECT_FALSE(uploader.SetEndpoint(url)) << url;
        EXPECT_FALSE(uploader.HasEndpoint()) << url;
    }
    EXPECT_EQ(log.Count("Analytics upload endpoint refused"), 7);
    EXPECT_TRUE(uploader.SetEndpoint("https://stats.example.com/v1/events"));
    uploader.SetUploadAllowed(true);
    EXPECT_TRUE(uploader.WantsEvents());
    // If a refusal left the earlier endpoint in place, events would keep going to an address that
    // the caller meant to replace.
    EXPECT_FALSE(uploader.SetEndpoint("http://stats.example.com/v1/events"));
    EXPECT_FALSE(uploader.WantsEvents()) << "a refused endpoint replaces the old one";

    AnalyticsUploader testUploader(TestOptions());
    EXPECT_TRUE(testUploader.SetEndpoint("http://127.0.0.1:8080/events"));
    EXPECT_FALSE(testUploader.SetEndpoint("http://localhost:8080/events"));
    // The allowance covers the literal address only. This host merely begins with it, so a
    // comparison of prefixes would wrongly let it pass.
    EXPECT_FALSE(testUploader.SetEndpoint("http://127.0.0.1.example.com/events"));
}

// Joins the log service, the uploader and a server. The service is declared last and so destroyed
// first, while the uploader it may point to still exists.
class AnalyticsPermissionTest : public testing::Test {
protected:
    AnalyticsPermissionTest() {
        LocalAnalyticsOptions options;
        options.log.folder = temp.Path() / "analytics";
        options.gatherDelay = 0ms;
        service = std::make_unique<LocalAnalyticsService>(options);
        service->AttachUploader(&uploader);
        uploader.SetEndpoint(server.Url("/events"));
    }
    ~AnalyticsPermissionTest() override { service->AttachUploader(nullptr); }

    // Every event sent so far is written and, if it is going, on the server or given up.
    void Settle() {
        // The order matters: the flush hands the written lines to the uploader, and only then can
        // SendSoon push them out. A failed ASSERT leaves just this helper, not the test that
        // called it.
        service->Flush();
        uploader.SendSoon();
        ASSERT_TRUE(WaitFor([&] { return uploader.WaitingCount() == 0; }));
    }

    TempFolder temp;
    LoopbackHttpServer server;
    AnalyticsUploader uploader{TestOptions()};
    std::unique_ptr<LocalAnalyticsService> service;
};

TEST_F(AnalyticsPermissionTest, NothingIsSentWithoutThePlayersPermission) {
    EXPECT_FALSE(uploader.IsUploadAllowed()) << "off until the player allows it";
    for (int32_t i = 0; i < 5; ++i)
        service->Send("level_start", {{"level_index", i}});
    Settle();
    std::this_thread::sleep_for(50ms); // long enough for a batch to have gone if one were going
    EXPECT_EQ(server.RequestCount(), 0);
    EXPECT_EQ(service->WrittenCount(), 5u) << "the local log keeps them";
}

TEST_F(AnalyticsPermissionTest, AllowingUploadsSendsOnlyWhatIsRecordedFromThenOn) {
    // This event takes seq 1 and may still be unwritten when permission comes, yet it must not go:
    // what counts is the permission at the time of Send.
    service->Send("before", {});
    uploader.SetUploadAllowed(true);
    service->Send("after", {{"n", 1}});
    service->Send("after", {{"n", 2}});
    Settle();
    // An empty queue can also mean that events were given up, so the uploads are awaited
    // separately.
    ASSERT_TRUE(WaitFor([&] { return uploader.UploadedCount() == 2; }));
    std::vector<int> seqs = ReceivedSequence(server);
    EXPECT_EQ(seqs, (std::vector<int>{2, 3})) << "the lines are the log's own, seq and all";
}

TEST_F(AnalyticsPermissionTest, WithdrawingPermissionForgetsWhatWaits) {
    server.SetAnswer({.Status = 503});
    uploader.SetUploadAllowed(true);
    for (int32_t i = 0; i < 4; ++i)
        service->Send("level_start", {{"level_index", i}});
    service->Flush();
    // One request has been made and answered with 503 or is about to be, so permission is
    // withdrawn while a batch is still held for a retry.
    ASSERT_TRUE(WaitFor([&] { return server.RequestCount() >= 1; }));
    LogCapture log;
    uploader.SetUploadAllowed(false);
    EXPECT_TRUE(log.Contains("Analytics upload switched off by the player"));
    std::this_thread::sleep_for(100ms); // a request already on its way arrives (and is withdrawn)
    EXPECT_EQ(uploader.WaitingCount(), 0u);
    // Taken after the pause, so a request that was already under way is part of the count and
    // can't look like a new one.
    int requestsSoFar = server.RequestCount();
    server.SetAnswer({});
    service->Send("level_start", {{"level_index", 9}});
    Settle();
    std::this_thread::sleep_for(100ms); // past the back-off: a kept batch would have gone by now
    EXPECT_EQ(server.RequestCount(), requestsSoFar);
    EXPECT_EQ(uploader.UploadedCount(), 0u);
}

} // namespace
} // namespace quill
