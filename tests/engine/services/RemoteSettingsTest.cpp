/*
 * Runs RemoteSettings against a loopback HTTP server and local files and checks where its values
 * come from: the source, the cached copy of an earlier answer, or the caller's defaults. A fetch
 * does its work away from the main thread and queues its completion there, so nothing is seen
 * until MainThread::RunPending runs. The fixture's FetchAndWait drives that loop and returns the
 * origin. Each test has its own temporary folder and log capture, and services built on the same
 * folder share one cache file, which is how a later run is played out.
 */
#include "engine/services/RemoteSettings.h"

#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "support/LoopbackHttpServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <optional>
#include <sstream>
#include <thread>

namespace quill {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Also the reference for the cache, which is compared with this text byte for byte, so its spacing
// and line break count. "Levels" is real JSON, while "Biomes" is a string that happens to contain
// JSON; GetJson has to serve both.
const char* settingsDocument = R"({"Speed": 1.5, "Lives": 3, "Tutorial": true, "Name": "quill",
    "Levels": [{"Shapes": 2}], "Biomes": "[1,2]", "Order": {"b": 1, "a": 2}})";

std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteText(const fs::path& file, std::string_view text) { std::ofstream(file, std::ios::binary) << text; }

/// A JSON object of exactly `size` bytes.
std::string ObjectOfSize(size_t size) { return R"({"Pad":")" + std::string(size - 10, 'x') + R"("})"; }

class RemoteSettingsTest : public testing::Test {
protected:
    // Work queued by an earlier test would otherwise run in this test's first frame, so the queue
    // is emptied before and after each one.
    void SetUp() override {
        MainThread::Clear();
        // A writable array because mkdtemp replaces the X characters in place with the name it
        // created.
        char pattern[] = "/tmp/quillrun-remote-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
    }
    void TearDown() override {
        MainThread::Clear();
        std::error_code error;
        // The overload with an error code does not throw, so a failed clean-up cannot fail the
        // test.
        fs::remove_all(folder, error);
    }

    RemoteSettingsOptions Options(std::string url) const {
        RemoteSettingsOptions options;
        options.url = std::move(url);
        // Names a folder that does not exist yet. The service creates it when it first has
        // something to cache, and a test that plants a cache file has to create it first.
        options.cacheFolder = folder / "data";
        return options;
    }
    fs::path CacheFile() const { return folder / "data" / "remote-settings.json"; }

    /// Starts a fetch and runs frames until it completes (at most 10 s); counts completions.
    std::optional<ConfigOrigin> FetchAndWait(RemoteSettings& service) {
        std::optional<ConfigOrigin> seen;
        HandlerId id = service.onFetchCompleted.Add([&](ConfigOrigin origin) {
            seen = origin;
            ++completions;
        });
        // Ignored if a fetch is already running; the loop then waits for that one, since the
        // handler is added either way.
        service.FetchConfigs({}, {});
        auto deadline = std::chrono::steady_clock::now() + 10s;
        while (!seen && std::chrono::steady_clock::now() < deadline) {
            MainThread::RunPending();
            // Sleeps briefly to let the worker get on, and skips the sleep once the answer is in.
            if (!seen)
                std::this_thread::sleep_for(2ms);
        }
        // The handler refers to `seen`, a local of this method, so it must be gone before
        // returning; a later fetch would write through a dangling reference. With no completion in
        // time the result is empty and equals no origin.
        service.onFetchCompleted.Remove(id);
        return seen;
    }

    fs::path folder;
    LogCapture log;
    int completions = 0;
};

// Every default passed here differs from the expected value, so a key that was lost cannot pass by
// way of its default. "Levels" comes back without the space it has in the source, and the text of
// "Biomes" comes back as it stands.
void ExpectSettingsValues(const RemoteSettings& service) {
    EXPECT_FLOAT_EQ(service.GetFloat("Speed", 0), 1.5f);
    EXPECT_EQ(service.GetInt("Lives", 0), 3);
    EXPECT_TRUE(service.GetBool("Tutorial", false));
    EXPECT_EQ(service.GetString("Name", ""), "quill");
    EXPECT_EQ(service.GetJson("Levels", ""), R"([{"Shapes":2}])");
    EXPECT_EQ(service.GetJson("Biomes", ""), "[1,2]");
}

TEST_F(RemoteSettingsTest, FreshFromServerIsCachedAndServesTheNextRunWhenTheServerIsGone) {
    std::string url;
    {
        LoopbackHttpServer server({.Body = settingsDocument});
        url = server.Url();
        RemoteSettings fresh(Options(url));
        fresh.FetchConfigs({}, {}); // the second call below is ignored while this one runs
        EXPECT_TRUE(fresh.IsFetching());
        EXPECT_EQ(FetchAndWait(fresh), ConfigOrigin::Remote);
        // Two calls to FetchConfigs gave one completion and, below, one request: the second call
        // joined nothing to the first and started nothing.
        EXPECT_EQ(completions, 1);
        EXPECT_EQ(server.RequestCount(), 1);
        EXPECT_FALSE(fresh.IsFetching());
        EXPECT_EQ(fresh.Origin(), ConfigOrigin::Remote);
        ExpectSettingsValues(fresh);
        // The cache holds the text as received, not the parsed values written out again.
        EXPECT_EQ(ReadText(CacheFile()), settingsDocument);
        // The service made this folder, and nobody but its owner may read, write or enter it.
        EXPECT_EQ(fs::status(folder / "data").permissions() & fs::perms::all, fs::perms::owner_all);
        EXPECT_EQ(log.Count("Remote settings"), 0);
    }

    // The server went away with the block above, so the same URL now fails, and the cache the
    // first service left in the shared folder answers instead.
    RemoteSettings offline(Options(url));
    EXPECT_EQ(FetchAndWait(offline), ConfigOrigin::Cached);
    ExpectSettingsValues(offline);
    EXPECT_EQ(log.Count("Remote settings unavailable: "), 1);
    EXPECT_EQ(log.Count("; using cached values"), 1);
}

TEST_F(RemoteSettingsTest, UnreachableWithoutCacheGivesDefaults) {
    uint16_t closedPort;
    {
        LoopbackHttpServer server;
        // The server is closed again at the end of the block, which leaves a port number that was
        // free a moment ago and has no listener.
        closedPort = server.Port();
    }
    RemoteSettings service(Options("http://127.0.0.1:" + std::to_string(closedPort) + "/settings.json"));
    EXPECT_EQ(FetchAndWait(service), ConfigOrigin::Default);
    EXPECT_FALSE(service.HasKey("Speed"));
    EXPECT_EQ(service.GetInt("Lives", 7), 7);
    ASSERT_EQ(log.Count("Remote settings unavailable: "), 1);
    EXPECT_EQ(log.Count("; using default values"), 1);
    EXPECT_FALSE(fs::exists(CacheFile()));
}

TEST_F(RemoteSettingsTest, NoSourceCompletesAtTheNextFrameWithCacheOrDefaults) {
    // The run without a cache has to come first, because the file written for the second one would
    // otherwise be found by both.
    for (bool cached : {false, true}) {
        SCOPED_TRACE(cached ? "with cache" : "without cache");
        if (cached) {
            fs::create_directories(CacheFile().parent_path());
            WriteText(CacheFile(), settingsDocument);
        }
        RemoteSettings service(Options(""));
        std::optional<ConfigOrigin> seen;
        service.onFetchCompleted.Add([&](ConfigOrigin origin) { seen = origin; });
        service.FetchConfigs({}, {});
        EXPECT_FALSE(seen) << "completion must not arrive inside FetchConfigs";
        EXPECT_TRUE(service.IsFetching());
        // One pass over the queue is enough: with no source there is no transfer to wait for.
        MainThread::RunPending();
        EXPECT_EQ(seen, cached ? ConfigOrigin::Cached : ConfigOrigin::Default);
        EXPECT_EQ(service.HasKey("Speed"), cached);
    }
    // Having no URL is a normal setup, so neither run leaves a log line, unlike a source that
    // fails.
    EXPECT_EQ(log.Count("Remote settings"), 0);
}

struct BadAnswerCase {
    const char* name;
    HttpAnswer answer;
    size_t maxBytes;
    // Text that must appear in exactly one log line. The hang-up case gives just the common prefix
    // and so leaves the exact wording open.
    const char* reason;
};

TEST_F(RemoteSettingsTest, BadAnswersCountAsUnreachable) {
    // The 404 body is 5000 bytes against a limit of 1000, yet the reason must be the status and
    // not the size. Of the two oversize cases, one announces its length up front; the other sends
    // none, so its size shows only as the bytes arrive.
    const BadAnswerCase cases[] = {
        {"server error", {.Status = 500, .Body = "{}"}, 1000, "HTTP status 500"},
        {"not found", {.Status = 404, .Body = std::string(5000, 'x')}, 1000, "HTTP status 404"},
        {"malformed JSON", {.Body = R"({"Speed": )"}, 1000, "not valid JSON"},
        {"root not an object", {.Body = "[1, 2]"}, 1000, "not a JSON object"},
        {"empty body", {.Body = ""}, 1000, "not valid JSON"},
        {"oversize, announced", {.Body = ObjectOfSize(1001)}, 1000, "document larger than 1000 bytes"},
        {"oversize, unannounced",
         {.Body = ObjectOfSize(50000), .SendLength = false},
         1000,
         "document larger than 1000 bytes"},
        {"hang-up", {.HangUp = true}, 1000, "Remote settings unavailable: "},
    };
    for (const BadAnswerCase& bad : cases) {
        SCOPED_TRACE(bad.name);
        // The capture lasts for the whole test, so it is emptied for each case to keep the counts
        // below at one.
        log.Clear();
        LoopbackHttpServer server(bad.answer);
        RemoteSettingsOptions options = Options(server.Url());
        options.maxDocumentBytes = bad.maxBytes;
        RemoteSettings service(options);
        EXPECT_EQ(FetchAndWait(service), ConfigOrigin::Default);
        EXPECT_FALSE(service.HasKey("Pad"));
        EXPECT_EQ(log.Count("Remote settings unavailable: "), 1);
        EXPECT_EQ(log.Count(bad.reason), 1);
        // A bad answer must not be cached, or the next run would take it for a good one.
        EXPECT_FALSE(fs::exists(CacheFile()));
    }
}

TEST_F(RemoteSettingsTest, DefaultLimitIsOneMebibyte) {
    constexpr size_t limit = 1024 * 1024;
    // The object's fixed parts take 10 bytes, so the padding is 1,048,566 characters and the body
    // is exactly at the limit, which is still accepted.
    LoopbackHttpServer server({.Body = ObjectOfSize(limit)});
    RemoteSettings atLimit(Options(server.Url()));
    EXPECT_EQ(FetchAndWait(atLimit), ConfigOrigin::Remote);
    EXPECT_TRUE(atLimit.HasKey("Pad"));

    // Removes what the accepted answer left behind; otherwise the refused one would fall back to
    // it and report Cached instead of Default.
    fs::remove(CacheFile());
    server.SetAnswer({.Body = ObjectOfSize(limit + 1), .SendLength = false});
    RemoteSettings overLimit(Options(server.Url()));
    EXPECT_EQ(FetchAndWait(overLimit), ConfigOrigin::Default);
    EXPECT_EQ(log.Count("document larger than 1048576 bytes"), 1);
    EXPECT_FALSE(fs::exists(CacheFile()));
}

TEST_F(RemoteSettingsTest, SlowServerTimesOut) {
    // The answer would come after 5 s, well past the 300 ms timeout but inside the 10 s that
    // FetchAndWait allows, so a timeout that is not applied shows as Remote rather than as no
    // result.
    LoopbackHttpServer server({.Body = settingsDocument, .Delay = 5s});
    RemoteSettingsOptions options = Options(server.Url());
    options.timeout = 300ms;
    RemoteSettings service(options);
    EXPECT_EQ(FetchAndWait(service), ConfigOrigin::Default);
    EXPECT_EQ(log.Count("Remote settings unavailable: no complete answer within 300 ms; using default values"), 1);
}

TEST_F(RemoteSettingsTest, DestroyedWhileFetchingDropsTheLateCompletion) {
    LoopbackHttpServer server({.Body = settingsDocument, .Delay = 5s});
    RemoteSettingsOptions options = Options(server.Url());
    // Destroying the service waits for its worker, so this timeout is what keeps the test from
    // lasting the server's full 5 s.
    options.timeout = 200ms;
    {
        RemoteSettings service(options);
        service.onFetchCompleted.Add([](ConfigOrigin) { ADD_FAILURE() << "completion after destruction"; });
        service.FetchConfigs({}, {});
    } // waits for the worker, whose completion is then queued
    // Proves that there is a late completion to drop. Without this check the test would also pass
    // if nothing had been queued.
    EXPECT_TRUE(MainThread::HasPending());
    MainThread::RunPending();
    // The dropped completion neither calls the handler nor logs its failure.
    EXPECT_EQ(log.Count("Remote settings unavailable: "), 0);
}

TEST_F(RemoteSettingsTest, FileSource) {
    fs::path source = folder / "my settings.json";
    WriteText(source, settingsDocument);
    // The space in the file name is written as %20, so the path has to be decoded before it is
    // opened. A file counts as Remote and is cached just like a server's answer.
    RemoteSettings service(Options("file://" + (folder / "my%20settings.json").string()));
    EXPECT_EQ(FetchAndWait(service), ConfigOrigin::Remote);
    ExpectSettingsValues(service);
    EXPECT_EQ(ReadText(CacheFile()), settingsDocument);
}

TEST_F(RemoteSettingsTest, UnusableSourcesCountAsUnreachable) {
    WriteText(folder / "big.json", ObjectOfSize(2000));
    WriteText(folder / "list.json", "[]");
    const std::pair<std::string, const char*> cases[] = {
        {"file://" + (folder / "missing.json").string(), "cannot open "},
        {"file://" + (folder / "big.json").string(), "document larger than 1000 bytes"},
        {"file://" + (folder / "list.json").string(), "not a JSON object"},
        {"file://" + folder.string(), "is not a regular file"},
        {"file://relative.json", "file URL without an absolute local path"},
        {"ftp://127.0.0.1/settings.json", R"(unsupported URL scheme in "ftp://127.0.0.1/settings.json")"},
        {"settings.json", "unsupported URL scheme"},
    };
    for (const auto& [url, reason] : cases) {
        SCOPED_TRACE(url);
        log.Clear();
        RemoteSettingsOptions options = Options(url);
        options.maxDocumentBytes = 1000;
        RemoteSettings service(options);
        EXPECT_EQ(FetchAndWait(service), ConfigOrigin::Default);
        EXPECT_EQ(log.Count("Remote settings unavailable: "), 1);
        EXPECT_EQ(log.Count(reason), 1);
    }
}

TEST_F(RemoteSettingsTest, ADeeplyNestedDocumentIsRefusedLikeAnyMalformedOne) {
    // 60,000 arrays deep is 120 KB, well under the size limit; copying such a tree overflowed the
    // fetch worker's stack.
    const std::string deep = R"({"a":)" + std::string(60000, '[') + std::string(60000, ']') + "}";
    WriteText(folder / "deep.json", deep);
    LoopbackHttpServer server({.Body = deep});
    // The same text goes through both kinds of source, since each has to refuse it before the
    // nesting can do harm.
    for (const std::string& url : {"file://" + (folder / "deep.json").string(), server.Url()}) {
        SCOPED_TRACE(url);
        log.Clear();
        RemoteSettings service(Options(url));
        EXPECT_EQ(FetchAndWait(service), ConfigOrigin::Default);
        EXPECT_EQ(log.Count("Remote settings unavailable: nested deeper than 64 levels at byte "), 1);
        // The refusal is the only line logged; the missing cache adds none of its own.
        EXPECT_EQ(log.Lines().size(), 1u);
        EXPECT_FALSE(fs::exists(CacheFile()));
    }

    // A cache written by an older build that accepted it is ignored the same way.
    fs::create_directories(CacheFile().parent_path());
    WriteText(CacheFile(), deep);
    log.Clear();
    // An empty URL leaves the cache as the one thing to read, so the refusal logged below has to
    // be about that file.
    RemoteSettings offline(Options(""));
    EXPECT_EQ(FetchAndWait(offline), ConfigOrigin::Default);
    EXPECT_EQ(log.Count("ignored: nested deeper than 64 levels"), 1);
}

TEST_F(RemoteSettingsTest, ParseDocumentChecksSizeJsonAndRoot) {
    EXPECT_TRUE(RemoteSettings::ParseDocument(R"({"a": 1})", 100).Ok());
    // The text is 8 bytes long and valid JSON, so the size limit of 5 is the sole ground for
    // refusing it.
    EXPECT_EQ(RemoteSettings::ParseDocument(R"({"a": 1})", 5).Error(), "document larger than 5 bytes");
    EXPECT_EQ(RemoteSettings::ParseDocument("[1]", 100).Error(), "the document is not a JSON object");
    // rfind with position 0 gives 0 just when the message starts with this text; the parser's own
    // detail may follow it.
    EXPECT_EQ(RemoteSettings::ParseDocument("{", 100).Error().rfind("not valid JSON", 0), 0u);
}

TEST_F(RemoteSettingsTest, CorruptCacheIsIgnoredWithALogLine) {
    fs::create_directories(CacheFile().parent_path());
    // The closing brace is missing. "Speed" could be read before the error, so the HasKey check
    // below makes sure that no part of a broken cache is used.
    WriteText(CacheFile(), R"({"Speed": 2)");
    RemoteSettings service(Options("file://" + (folder / "missing.json").string()));
    EXPECT_EQ(FetchAndWait(service), ConfigOrigin::Default);
    EXPECT_FALSE(service.HasKey("Speed"));
    EXPECT_EQ(log.Count("Remote settings unavailable: "), 1);
    EXPECT_EQ(log.Count("; using default values"), 1);
    // Two separate lines come out of one fetch: one for the source that failed and one for the
    // cache that could not stand in for it.
    EXPECT_EQ(log.Count("ignored: not valid JSON"), 1);
}

TEST_F(RemoteSettingsTest, GettersReturnTheDefaultForAbsentKeysAndOtherTypes) {
    // Each entry sits at the edge of some getter's rules: a whole number written as 2.0, a
    // fraction, values too large for int or float, a digit inside a string, a null, and a table
    // whose keys are not in alphabetical order.
    WriteText(folder / "typed.json", R"({"int": 3, "whole": 2.0, "half": 2.5, "huge": 1e300, "big": 3000000000,
        "text": "3", "flag": true, "zero": 0, "none": null, "list": [1, "a"], "table": {"b": 1, "a": [2]}})");
    RemoteSettings service(Options("file://" + (folder / "typed.json").string()));
    ASSERT_EQ(FetchAndWait(service), ConfigOrigin::Remote);

    EXPECT_EQ(service.GetInt("int", -1), 3);
    // 2.0 has no fraction and converts, while 2.5 is not rounded but gives the default. 3000000000
    // lies above the 32-bit maximum of 2147483647 and gives the default too, instead of wrapping
    // round.
    EXPECT_EQ(service.GetInt("whole", -1), 2);
    EXPECT_EQ(service.GetInt("half", -1), -1);
    EXPECT_EQ(service.GetInt("big", -1), -1);
    EXPECT_EQ(service.GetInt("text", -1), -1);
    EXPECT_EQ(service.GetInt("flag", -1), -1);
    EXPECT_EQ(service.GetInt("absent", -1), -1);

    EXPECT_FLOAT_EQ(service.GetFloat("int", -1), 3.0f);
    EXPECT_FLOAT_EQ(service.GetFloat("half", -1), 2.5f);
    // 1e300 is far beyond what a float can hold (about 3.4e38), and the result is the default
    // rather than infinity.
    EXPECT_FLOAT_EQ(service.GetFloat("huge", -1), -1.0f);
    EXPECT_FLOAT_EQ(service.GetFloat("text", -1), -1.0f);
    EXPECT_FLOAT_EQ(service.GetFloat("none", -1), -1.0f);

    EXPECT_TRUE(service.GetBool("flag", false));
    // The number 0 is not taken for false: the true seen here is the default.
    EXPECT_TRUE(service.GetBool("zero", true));
    EXPECT_FALSE(service.GetBool("text", false));

    EXPECT_EQ(service.GetString("text", "d"), "3");
    EXPECT_EQ(service.GetString("int", "d"), "d");
    EXPECT_EQ(service.GetString("list", "d"), "d");

    // A string comes back as its bare contents without quotes, which lets a setting carry JSON
    // inside a string.
    EXPECT_EQ(service.GetJson("text", "d"), "3");
    EXPECT_EQ(service.GetJson("list", "d"), R"([1,"a"])");
    // "b" stays ahead of "a": keys keep the order of the document and are not sorted.
    EXPECT_EQ(service.GetJson("table", "d"), R"({"b":1,"a":[2]})");
    EXPECT_EQ(service.GetJson("int", "d"), "d");
    EXPECT_EQ(service.GetJson("none", "d"), "d");
    EXPECT_EQ(service.GetJson("absent", "d"), "d");

    // A key whose value is null is present, although the getters above answer it with their
    // defaults.
    EXPECT_TRUE(service.HasKey("none"));
    EXPECT_FALSE(service.HasKey("absent"));
}

TEST_F(RemoteSettingsTest, CurrentFallsBackToTheBuiltInService) {
    // With nothing set, a service still answers, so callers can use Current() without checking for
    // null. It has fetched nothing and gives back the defaults.
    RemoteSettings& builtIn = RemoteSettings::Current();
    EXPECT_FALSE(builtIn.HasKey("Speed"));
    EXPECT_EQ(builtIn.GetInt("Lives", 4), 4);
    {
        RemoteSettings service(Options(""));
        RemoteSettings::SetCurrent(&service);
        EXPECT_EQ(&RemoteSettings::Current(), &service);
        RemoteSettings::SetCurrent(nullptr);
        EXPECT_EQ(&RemoteSettings::Current(), &builtIn);
        // Made current once more and left so, to let the destructor at the end of the block find
        // itself still registered.
        RemoteSettings::SetCurrent(&service);
    }
    // If the destructor did not withdraw the service, Current() would refer to an object that is
    // gone.
    EXPECT_EQ(&RemoteSettings::Current(), &builtIn) << "a destroyed service stops being current";
}

} // namespace
} // namespace quill
