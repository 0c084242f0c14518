// The quillrun program as a player or a script starts it: options, exit codes, first lines.
#include "support/SceneFixture.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <string>
#include <sys/wait.h>

namespace quill {
namespace {

struct ProgramRun {
    int exitCode;
    std::string output;
};

ProgramRun RunProgram(const std::string& arguments, const std::string& environment = "") {
    std::string command = environment + " '" QUILLRUN_BINARY_PATH "' " + arguments + " 2>&1";
    ProgramRun run{-1, {}};
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return run;
    std::array<char, 4096> buffer{};
    size_t read = 0;
    while ((read = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        run.output.append(buffer.data(), read);
    int status = ::pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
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

TEST_F(ProgramTest, HelpAndUsageErrors) {
    ProgramRun help = RunProgram("--help");
    EXPECT_EQ(help.exitCode, 0);
    for (const char* option : {"--headless", "--frames", "--seed", "--trace-events", "--settings-url", "--data-dir"})
        EXPECT_NE(help.output.find(option), std::string::npos) << option;
    EXPECT_EQ(RunProgram("--no-such-option").exitCode, 2);
    EXPECT_EQ(RunProgram("--frames -3").exitCode, 2);
}

TEST_F(ProgramTest, ABrokenShippedTableStopsTheStartWithItsFault) {
    TempFolder resources;
    std::filesystem::create_directories(resources.Path() / "JSON");
    std::ofstream(resources.Path() / "JSON" / "Levels.json") << R"([{"id": 1, "s": ["3;2"]}])";
    ProgramRun run =
        RunProgram("--headless --frames 5 " + DataDir(), "QUILLRUN_RESOURCES='" + resources.Path().string() + "'");
    EXPECT_EQ(run.exitCode, 3) << run.output;
    EXPECT_NE(run.output.find("JSON/Levels"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("onGameStateReady"), std::string::npos);
}

} // namespace
} // namespace quill
