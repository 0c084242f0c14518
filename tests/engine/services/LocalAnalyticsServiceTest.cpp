/*
 * Tests the analytics service that writes one JSON line per event to a log file, and the functions
 * that format such a line. Send numbers the event and queues it, and a writer puts it into the
 * file later, so the tests call Flush, or destroy the service, before they read the file. They
 * cover the exact text, odd bytes, rotation, failing writes and a full queue. A lost event keeps
 * its seq, so gaps in the numbers and the written and dropped counts must agree.
 */
#include "engine/services/LocalAnalyticsService.h"

#include "engine/core/Log.h"
#include "engine/platform/Clock.h"
#include "engine/services/AnalyticsLine.h"
#include "support/EventRecorder.h"
#include "support/SceneFixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/resource.h>

#include <chrono>
#include <cmath>
#include <csignal>
#include <fstream>
#include <limits>
#include <sstream>

namespace quill {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;
using namespace std::chrono;

// getline removes the newline and also returns a last piece that has none, so a cut-off line
// counts as a line here. Tests that care about the final newline use ReadText.
std::vector<std::string> ReadLines(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A tick is 100 ns, so microseconds are multiplied by 10 and added to the ticks of 1970-01-01. For
// example, 89 ms and 999 us are 89,999 us, or 899,990 ticks.
int64_t TicksOf(sys_time<microseconds> time) {
    return Clock::UnixEpochTicks + duration_cast<microseconds>(time.time_since_epoch()).count() * 10;
}

// A fixed wall clock for the test's length.
class FixedClock {
public:
    explicit FixedClock(int64_t ticks) {
        // The value is captured by copy, so the override doesn't depend on the constructor's
        // argument after it returns.
        Clock::SetOverride([ticks] { return ticks; });
    }
    // The override is process-wide; left in place, it would freeze the time for later tests.
    ~FixedClock() { Clock::ClearOverride(); }
};

class LocalAnalyticsServiceTest : public testing::Test {
protected:
    // The folder is only named, not made; the service creates it when it writes.
    LocalAnalyticsOptions Options() const {
        LocalAnalyticsOptions options;
        options.log.folder = temp.Path() / "analytics";
        return options;
    }
    fs::path LogFile(const std::string& name = "events.jsonl") const { return temp.Path() / "analytics" / name; }

    TempFolder temp;
};

TEST_F(LocalAnalyticsServiceTest, EachEventIsOneJsonObjectPerLineWithItsParametersInOrder) {
    // The 999 us are there to show that time is cut to milliseconds, not rounded: the line must
    // say .089 and not .090.
    FixedClock clock(TicksOf(sys_days{2026y / 3 / 4} + 5h + 6min + 7s + 89ms + 999us));
    LocalAnalyticsService service(Options());
    service.Send("level_start", {{"level_index", 3}});
    service.Send("show_adplacement", {{"placementId", "Door \"2\"\n"},
                                      {"isReady", false},
                                      {"rate", 0.1f},
                                      {"broken", std::numeric_limits<float>::quiet_NaN()},
                                      {"a", -7}});
    service.Send("GameOver");
    service.Flush();

    std::vector<std::string> lines = ReadLines(LogFile());
    ASSERT_EQ(lines.size(), 3u);
    const std::string& session = service.SessionId();
    ASSERT_EQ(session.size(), 32u);
    EXPECT_EQ(session.find_first_not_of("0123456789abcdef"), std::string::npos);
    // Comparing the raw text pins down the spacing and number format too, which the parsed checks
    // below can't see.
    EXPECT_EQ(lines[0], R"({"name":"level_start","params":{"level_index":3},"time":"2026-03-04T05:06:07.089Z",)"
                        R"("session":")" +
                            session + R"(","seq":1})");
    // This Json type keeps keys in the order of the text; the library's default type would sort
    // them and hide a wrong order.
    Json second = Json::parse(lines[1]);
    std::vector<std::string> keys, parameterNames;
    for (const auto& [key, value] : second.items())
        keys.push_back(key);
    for (const auto& [key, value] : second["params"].items())
        parameterNames.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"name", "params", "time", "session", "seq"}));
    EXPECT_EQ(parameterNames, (std::vector<std::string>{"placementId", "isReady", "rate", "broken", "a"}));
    EXPECT_EQ(second["params"]["placementId"], "Door \"2\"\n");
    EXPECT_EQ(second["params"]["isReady"], false);
    EXPECT_FLOAT_EQ(second["params"]["rate"].get<float>(), 0.1f);
    EXPECT_TRUE(second["params"]["broken"].is_null()) << "JSON has no NaN";
    EXPECT_EQ(second["seq"], 2);
    EXPECT_EQ(Json::parse(lines[2])["params"], Json::object());
    EXPECT_EQ(Json::parse(lines[2])["seq"], 3);
    EXPECT_EQ(service.WrittenCount(), 3u);
    EXPECT_EQ(service.DroppedCount(), 0u);

    // A second service in the same process must get its own session id, since seq starts again at
    // 1 with each.
    LocalAnalyticsService nextRun(Options());
    EXPECT_NE(nextRun.SessionId(), session);
}

TEST(AnalyticsLineTest, StringsComeOutAsValidJsonWhateverTheirBytes) {
    struct Case {
        std::string text;
        std::string expected; // as read back by a JSON parser
    };
    // This is U+FFFD in UTF-8. Each invalid byte is replaced by itself, not the sequence as a
    // whole: the overlong pair gives two, the surrogate three and the code point past the end
    // four.
    const std::string replacement = "\xEF\xBF\xBD";
    const std::vector<Case> cases = {
        {"tab\there, bell\a, nul" + std::string(1, '\0'), "tab\there, bell\a, nul" + std::string(1, '\0')},
        {"back\\slash \"quoted\"", "back\\slash \"quoted\""},
        {"Élan 日本 🎉", "Élan 日本 🎉"},
        {"bad \xFF byte", "bad " + replacement + " byte"},
        {"overlong \xC0\xAF", "overlong " + replacement + replacement},
        {"surrogate \xED\xA0\x80", "surrogate " + replacement + replacement + replacement},
        {"cut \xE6\x97", "cut " + replacement + replacement},
        {"above U+10FFFF \xF4\x90\x80\x80", "above U+10FFFF " + replacement + replacement + replacement + replacement},
    };
    for (const Case& c : cases) {
        // The same text serves as event name, parameter name and value, so a place that forgot to
        // escape would break the parse.
        AnalyticsParameters parameters{{c.text, c.text}};
        AnalyticsLineFields fields{c.text, &parameters, 0, "s", 1};
        char line[512];
        size_t length = FormatAnalyticsLine(fields, line, sizeof line);
        ASSERT_GT(length, 0u) << c.text;
        ASSERT_EQ(line[length - 1], '\n');
        // The view stops before the newline and carries its own length, because the text may hold
        // a nul and the buffer need not end in one.
        Json parsed = Json::parse(std::string_view(line, length - 1));
        EXPECT_EQ(parsed["name"], c.expected) << c.text;
        EXPECT_EQ(parsed["params"][c.expected], c.expected) << c.text;
    }
}

TEST(AnalyticsLineTest, ALineThatDoesNotFitIsRefusedWhole) {
    AnalyticsParameters parameters{{"message", std::string(100, 'x')}};
    AnalyticsLineFields fields{"show_adplacement_error", &parameters, 0, "session", 1};
    char line[256];
    size_t length = FormatAnalyticsLine(fields, line, sizeof line);
    ASSERT_GT(length, 100u);
    // A buffer of exactly the line's length is enough, so no byte is set aside for a terminator.
    // With one byte less the result is 0, never a shortened line, which would be broken JSON.
    EXPECT_EQ(FormatAnalyticsLine(fields, line, length), length);
    EXPECT_EQ(FormatAnalyticsLine(fields, line, length - 1), 0u);
}

TEST(AnalyticsLineTest, TimesAreUtcWithMillisecondsAndClampedToTheCalendar) {
    struct Case {
        int64_t ticks;
        const char* text;
    };
    // The first case would move on to March if the microseconds were rounded up. Negative ticks
    // are held at the first instant of year 1, and the largest value at the last of year 9999.
    const Case cases[] = {
        {TicksOf(sys_days{2024y / 2 / 29} + 23h + 59min + 59s + 999ms + 999us), "2024-02-29T23:59:59.999Z"},
        {TicksOf(sys_days{1970y / 1 / 1}), "1970-01-01T00:00:00.000Z"},
        {0, "0001-01-01T00:00:00.000Z"},
        {-5, "0001-01-01T00:00:00.000Z"},
        {std::numeric_limits<int64_t>::max(), "9999-12-31T23:59:59.999Z"},
    };
    for (const Case& c : cases) {
        char text[UtcMillisecondsTextLength];
        FormatUtcMilliseconds(c.ticks, text);
        // The text has no terminator, so its length must be passed along.
        EXPECT_EQ(std::string(text, sizeof text), c.text) << c.ticks;
    }
}

TEST_F(LocalAnalyticsServiceTest, TracedRunsLogTheSameLineAsTheBuiltInService) {
    SceneFixture fixture;
    fixture.Step(2);
    LocalAnalyticsService service(Options());
    AnalyticsParameters parameters{{"placementId", "Door"}, {"isReady", true}};
    LogCapture log;
    service.Send("not_traced", parameters);
    EXPECT_TRUE(log.Lines().empty());
    {
        EventRecorder tracing;
        // The local service was never made current, so this reaches the built-in one. Both calls
        // fall in frame 2, which lets the two lines match exactly.
        AnalyticsService::Current().Send("show_adplacement", parameters);
        service.Send("show_adplacement", parameters);
    }
    service.Flush();
    ASSERT_EQ(log.Lines().size(), 2u);
    EXPECT_EQ(log.Lines()[0], "analytics 2 show_adplacement {placementId: \"Door\", isReady: true}");
    EXPECT_EQ(log.Lines()[1], log.Lines()[0]);
}

TEST_F(LocalAnalyticsServiceTest, TheLogRotatesBySizeKeepingTheNewestFiles) {
    LocalAnalyticsOptions options = Options();
    // A line here takes just under 160 bytes, so six fit into a file. Sixty events fill about ten
    // files, of which the current one and two rotated ones remain.
    options.log.maxFileBytes = 1000;
    options.log.rotatedFiles = 2;
    {
        // The block's end destroys the service, which writes what the last Flush left over, so all
        // 60 events have been handled before the files are read.
        LocalAnalyticsService service(options);
        for (int32_t i = 0; i < 60; ++i) {
            service.Send("shape_complete", {{"shape_index", i}, {"level_index", 1}});
            if (i % 7 == 0)
                service.Flush(); // batches of several sizes
        }
    }
    EXPECT_FALSE(fs::exists(LogFile("events.3.jsonl")));
    std::vector<std::string> kept;
    for (const char* name : {"events.2.jsonl", "events.1.jsonl", "events.jsonl"}) {
        ASSERT_TRUE(fs::exists(LogFile(name))) << name;
        std::string text = ReadText(LogFile(name));
        EXPECT_LE(text.size(), 1000u) << name;
        EXPECT_EQ(text.back(), '\n') << name;
        for (const std::string& line : ReadLines(LogFile(name)))
            kept.push_back(line);
    }
    // Oldest first across the files, without a gap: only whole older files went.
    ASSERT_GT(kept.size(), 10u);
    // The kept lines must be the newest ones. With 15 kept, for example, the first is 60 - 15 + 1
    // = 46 and the last is 60.
    for (size_t i = 0; i < kept.size(); ++i)
        EXPECT_EQ(Json::parse(kept[i])["seq"], 60 - kept.size() + 1 + i);
}

TEST_F(LocalAnalyticsServiceTest, ALineLongerThanAFileGetsAFileOfItsOwn) {
    LocalAnalyticsOptions options = Options();
    // No line fits into 50 bytes. Each must still be written, to an empty file, instead of being
    // dropped or causing endless rotation.
    options.log.maxFileBytes = 50;
    LocalAnalyticsService service(options);
    for (int32_t i = 1; i <= 3; ++i)
        service.Send("level_start", {{"level_index", i}});
    service.Flush();
    // Higher numbers are older files, so the first event has moved on twice and the last is in the
    // unnumbered file.
    for (auto [name, level] : {std::pair{"events.2.jsonl", 1}, {"events.1.jsonl", 2}, {"events.jsonl", 3}}) {
        std::vector<std::string> lines = ReadLines(LogFile(name));
        ASSERT_EQ(lines.size(), 1u) << name;
        EXPECT_EQ(Json::parse(lines[0])["params"]["level_index"], level);
    }
}

TEST_F(LocalAnalyticsServiceTest, AnUnwritableFolderDropsEventsWithOneLogLineUntilItCanBeWritten) {
    fs::path blocker = temp.Path() / "analytics";
    // A plain file with the folder's name makes creating the folder fail, whatever rights the test
    // runs with.
    std::ofstream(blocker) << "a file where the folder should be";
    LogCapture log;
    LocalAnalyticsService service(Options());
    for (int32_t i = 0; i < 3; ++i) {
        service.Send("level_start", {{"level_index", i}});
        // Flushing each time makes three separate failed writes, which must still produce a single
        // log line.
        service.Flush();
    }
    EXPECT_EQ(service.DroppedCount(), 3u);
    EXPECT_EQ(service.WrittenCount(), 0u);
    EXPECT_EQ(log.Count("Analytics log"), 1) << testing::PrintToString(log.Lines());
    EXPECT_TRUE(log.Contains("events are dropped until it works"));

    fs::remove(blocker);
    // The three lost events used up seq 1 to 3, so this one is number 4 although it is the first
    // line in the file.
    service.Send("GameOver");
    service.Flush();
    EXPECT_EQ(service.WrittenCount(), 1u);
    EXPECT_TRUE(log.Contains("is written again; 3 events were dropped"));
    ASSERT_EQ(ReadLines(LogFile()).size(), 1u);
    EXPECT_EQ(Json::parse(ReadLines(LogFile())[0])["seq"], 4) << "the gap shows the loss";
}

// A full disk, as the file-size limit makes one: writes fail part-way.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &previous);
        previousHandler = std::signal(SIGXFSZ, SIG_IGN); // a write past the limit fails instead
        // Only the soft limit is lowered. The hard limit keeps its value, since an ordinary
        // process could not raise it again afterwards.
        rlimit limited{bytes, previous.rlim_max};
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit() { Lift(); }
    void Lift() {
        // Lift may be called early and then runs again from the destructor; the second call must
        // not touch a limit or handler that was set in between.
        if (lifted)
            return;
        lifted = true;
        // The limit goes up before the old handler returns; the other way round, a write in
        // between could raise the signal and end the process.
        setrlimit(RLIMIT_FSIZE, &previous);
        std::signal(SIGXFSZ, previousHandler);
    }

private:
    rlimit previous{};
    void (*previousHandler)(int) = SIG_DFL;
    bool lifted = false;
};

TEST_F(LocalAnalyticsServiceTest, AFullDiskLeavesOnlyWholeLinesAndCountsWhatItDropped) {
    LogCapture log;
    LocalAnalyticsService service(Options());
    {
        // Each line takes 156 bytes: three make 468 and fit, and the fourth would reach 624, so it
        // is cut at 500 and has to be removed again. That leaves three written and five dropped.
        FileSizeLimit disk(500);
        for (int32_t i = 0; i < 8; ++i) {
            service.Send("shape_complete", {{"shape_index", i}, {"level_index", 1}});
            service.Flush();
        }
        disk.Lift();
    }
    std::string text = ReadText(LogFile());
    ASSERT_FALSE(text.empty());
    EXPECT_LE(text.size(), 500u);
    EXPECT_EQ(text.back(), '\n') << "a cut-off line is taken back";
    size_t kept = ReadLines(LogFile()).size();
    EXPECT_EQ(service.WrittenCount(), kept);
    EXPECT_EQ(service.DroppedCount(), 8 - kept);
    EXPECT_EQ(log.Count("events are dropped until it works"), 1);

    service.Send("GameOver");
    service.Flush();
    EXPECT_EQ(ReadLines(LogFile()).size(), kept + 1);
    EXPECT_TRUE(log.Contains("is written again"));
}

TEST_F(LocalAnalyticsServiceTest, ALaterRunAppendsAndALineCutOffByACrashDoesNotSpoilTheNextOne) {
    fs::create_directories(LogFile().parent_path());
    // This stands for a run that ended in the middle of a line, with no newline after it. The
    // service has to end that line first, or GameOver would be glued to it and neither could be
    // parsed.
    std::ofstream(LogFile(), std::ios::binary) << R"({"name":"level_start","par)";
    LocalAnalyticsService service(Options());
    service.Send("GameOver");
    service.Flush();
    std::vector<std::string> lines = ReadLines(LogFile());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(Json::parse(lines[1])["name"], "GameOver");
}

TEST_F(LocalAnalyticsServiceTest, EventsBeyondTheRingOrTheLineLimitAreDroppedAndCounted) {
    LocalAnalyticsOptions options = Options();
    // A level_start line takes about 137 bytes, so ten of them need more than twice the 600 bytes
    // of the queue and some must be dropped.
    options.queueBytes = 600;
    options.maxLineBytes = 300;
    options.gatherDelay = seconds(30); // the writer gathers until the flush below
    LogCapture log;
    LocalAnalyticsService service(options);
    // The message alone is longer than the 300 bytes allowed for a line. The event is refused but
    // still takes seq 1, which is why the kept lines start at 2.
    service.Send("show_adplacement_error", {{"message", std::string(400, 'x')}});
    for (int32_t i = 0; i < 10; ++i)
        service.Send("level_start", {{"level_index", i}});
    service.Flush();

    EXPECT_EQ(service.SentCount(), 11u);
    // How many lines fit is left open, but each event must be counted exactly once, as written or
    // as dropped.
    EXPECT_EQ(service.WrittenCount() + service.DroppedCount(), 11u);
    std::vector<std::string> lines = ReadLines(LogFile());
    ASSERT_GE(lines.size(), 2u);
    ASSERT_LT(lines.size(), 10u);
    for (size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(Json::parse(lines[i])["seq"], 2 + i) << "the first events that fitted are kept";
    EXPECT_EQ(log.Count("is longer than 300 bytes"), 1);
    // The too long line has its own message, so this number covers only the ten short events: with
    // four kept it would say 6.
    EXPECT_TRUE(log.Contains("the log writer fell behind; " + std::to_string(10 - lines.size()) + " events dropped"));

    service.Send("GameOver"); // room again once written
    service.Flush();
    EXPECT_EQ(ReadLines(LogFile()).size(), lines.size() + 1);
}

} // namespace
} // namespace quill
