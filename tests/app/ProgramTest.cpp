// The quillrun program as a player or a script starts it: options, exit codes, first lines.
#include "support/LoopbackHttpServer.h"
#include "support/SceneFixture.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>

namespace quill {
namespace {

// What one finished run left behind. The exit code stays -1 when the program could not be started
// or did not end normally, so it never passes for one of the expected codes 0, 2 and 3.
struct ProgramRun {
    int exitCode;
    std::string output;
};

// Runs the program through the shell and waits for its end. `environment` stands before the quoted
// binary, so it must be written as NAME=value and holds for this one command. `arguments` is raw
// shell text: callers put their own quotes around paths. Standard error is merged into the output,
// so the tests can search both.
ProgramRun RunProgram(const std::string& arguments, const std::string& environment = "") {
    std::string command = environment + " '" QUILLRUN_BINARY_PATH "' " + arguments + " 2>&1";
    ProgramRun run{-1, {}};
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return run;
    std::array<char, 4096> buffer{};
    size_t read = 0;
    // Reads to the end of the stream before pclose; closing earlier would cut the output and could
    // stop a program that is still writing.
    while ((read = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        run.output.append(buffer.data(), read);
    int status = ::pclose(pipe);
    // pclose returns a wait status and not the exit code itself, so it has to be unpacked before
    // it is compared.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// The "event <frame> onName(args)" lines of a run's output, in order.
std::string EventLines(const std::string& output) {
    std::istringstream lines(output);
    std::string line, events;
    // rfind with position 0 is a prefix test: a line that has "event " further in is left out.
    while (std::getline(lines, line))
        if (line.rfind("event ", 0) == 0)
            events += line + "\n";
    return events;
}

class ProgramTest : public testing::Test {
protected:
    TempFolder data;
    std::string DataDir() const { return "--data-dir '" + data.Path().string() + "'"; }
};

TEST_F(ProgramTest, HeadlessRunReachesReadyAndExitsCleanly) {
    ProgramRun run = RunProgram("--headless --frames 5 --seed 9 --trace-events " + DataDir(), "QUILLRUN_SETTINGS_URL=");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("Seed 9"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("No settings loaded this session; using default values."), std::string::npos);
    EXPECT_NE(run.output.find("event 1 onGameStateReady()"), std::string::npos) << run.output;
}

TEST_F(ProgramTest, ASlowSettingsAnswerGivesTheSameHeadlessRunAsAQuickOne) {
    // A one-level table the bot clears and wins: gameplay and the ending both use the answer.
    const std::string settings = R"({"Level_Configs": [{"id": 1, "s": ["3,1"], "r": "o"}]})";
    // Each call has its own server and its own data folder, so nothing saved by the first run
    // reaches the second and the delay is the only input that differs.
    auto events = [&](std::chrono::milliseconds delay) {
        LoopbackHttpServer server(HttpAnswer{200, settings, delay});
        TempFolder folder;
        ProgramRun run = RunProgram("--headless --autoplay --levels 1 --seed 4 --trace-events --settings-url " +
                                    server.Url() + " --data-dir '" + folder.Path().string() + "'");
        EXPECT_EQ(run.exitCode, 0) << run.output;
        EXPECT_NE(run.output.find("New settings loaded this session"), std::string::npos) << run.output;
        EXPECT_NE(run.output.find("game won"), std::string::npos) << run.output;
        return EventLines(run.output);
    };
    std::string quick = events(std::chrono::milliseconds(0));
    // The leading newline asks for at least one event line before this one, and the trailing one
    // for the whole line.
    EXPECT_NE(quick.find("\nevent 1 onGameStateReady()\n"), std::string::npos) << quick;
    // The compared lines carry frame numbers, so a run that counted frames while it waited for the
    // 300 ms answer would differ even with the same events in the same order.
    EXPECT_EQ(events(std::chrono::milliseconds(300)), quick);
}

TEST_F(ProgramTest, HelpAndUsageErrors) {
    ProgramRun help = RunProgram("--help");
    EXPECT_EQ(help.exitCode, 0);
    for (const char* option :
         {"--headless", "--frames", "--seed", "--trace-events", "--settings-url", "--data-dir", "--analytics-url"})
        EXPECT_NE(help.output.find(option), std::string::npos) << option;
    EXPECT_EQ(RunProgram("--no-such-option").exitCode, 2);
    // A known option with a value out of range gives the same code as an unknown option.
    EXPECT_EQ(RunProgram("--frames -3").exitCode, 2);
}

TEST_F(ProgramTest, AnAnalyticsEndpointThatIsNotHttpsIsRefusedAndTheRunGoesOn) {
    ProgramRun run = RunProgram("--headless --frames 3 --analytics-url http://stats.example.com/events " + DataDir(),
                                "QUILLRUN_SETTINGS_URL=");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("Analytics upload endpoint refused, not a well-formed https:// address: "
                              "\"http://stats.example.com/events\"; nothing is uploaded"),
              std::string::npos)
        << run.output;
}

TEST_F(ProgramTest, ABrokenShippedTableStopsTheStartWithItsFault) {
    TempFolder resources;
    std::filesystem::create_directories(resources.Path() / "JSON");
    // The stream is a temporary and closes at the end of the statement, so the table is complete
    // on disk before the program starts. The semicolon in "3;2" is the fault: the working tables
    // in these tests write "3,1".
    std::ofstream(resources.Path() / "JSON" / "Levels.json") << R"([{"id": 1, "s": ["3;2"]}])";
    ProgramRun run =
        RunProgram("--headless --frames 5 " + DataDir(), "QUILLRUN_RESOURCES='" + resources.Path().string() + "'");
    EXPECT_EQ(run.exitCode, 3) << run.output;
    EXPECT_NE(run.output.find("JSON/Levels"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("onGameStateReady"), std::string::npos);
}

} // namespace
} // namespace quill
