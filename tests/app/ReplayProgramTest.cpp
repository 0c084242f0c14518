// quillrun --record and --replay: a bot's three levels replay with the recorded trace hash and
// one changed byte of their input does not; a replay from another build or with other tables
// says so and plays on, and one can be filmed for the house videos; a file cut short, too large
// or from a newer version is refused before the run with one line.
#include "engine/input/InputRecordingFile.h"
#include "engine/render/ClipFile.h"
#include "support/SceneFixture.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>

namespace quill {
namespace {

struct ProgramRun {
    int exitCode;
    std::string output;
};

ProgramRun RunProgram(const std::string& arguments) {
    const std::string command = "QUILLRUN_SETTINGS_URL= '" QUILLRUN_BINARY_PATH "' " + arguments + " 2>&1";
    ProgramRun run{-1, {}};
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return run;
    std::array<char, 4096> buffer{};
    size_t read = 0;
    while ((read = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        run.output.append(buffer.data(), read);
    const int status = ::pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

int LinesWith(const std::string& output, const std::string& fragment) {
    std::istringstream lines(output);
    int count = 0;
    for (std::string line; std::getline(lines, line);)
        count += line.find(fragment) != std::string::npos ? 1 : 0;
    return count;
}

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

class ReplayProgramTest : public testing::Test {
protected:
    TempFolder folder;
    std::filesystem::path File(const char* name) const { return folder.Path() / name; }
    std::string Replay(const std::filesystem::path& file, const std::string& more = "") const {
        return "--headless --replay '" + file.string() + "' " + more;
    }
    // Records `arguments` into `name`; the program's output.
    std::string Record(const std::string& arguments, const char* name) {
        ProgramRun run = RunProgram(arguments + " --data-dir '" + (folder.Path() / "data").string() + "' --record '" +
                                    File(name).string() + "'");
        EXPECT_EQ(run.exitCode, 0) << run.output;
        EXPECT_EQ(LinesWith(run.output, "Recorded "), 1) << run.output;
        return run.output;
    }
};

TEST_F(ReplayProgramTest, ABotsThreeLevelsReplayWithTheirTraceHashAndOneChangedByteDoesNot) {
    Record("--headless --autoplay --levels 3 --seed 3", "bot.qreplay");
    const std::string bytes = ReadFile(File("bot.qreplay"));
    Result<InputRecording> recording = InputRecordingFile::Read(bytes);
    ASSERT_TRUE(recording) << recording.Error();
    // Small: two minutes of play are a few kilobytes.
    EXPECT_LT(bytes.size(), 10u * 1024);

    ProgramRun replay = RunProgram(Replay(File("bot.qreplay")));
    EXPECT_EQ(replay.exitCode, 0) << replay.output;
    EXPECT_EQ(LinesWith(replay.output, "replay: the trace hash matched"), 1) << replay.output;

    // One byte of the input: a finger's step in the middle of the run, a quarter unit off. The
    // input is the file's last part.
    const size_t inputStart = bytes.size() - recording->input.size();
    size_t changed = recording->input.size() / 2;
    while (changed < recording->input.size() && (static_cast<uint8_t>(recording->input[changed]) & 0xC0) != 0x80)
        ++changed;
    ASSERT_LT(changed, recording->input.size()) << "no glide after the middle";
    std::string tampered = bytes;
    tampered[inputStart + changed] = static_cast<char>(tampered[inputStart + changed] ^ 0x01);
    WriteFile(File("tampered.qreplay"), tampered);
    ProgramRun differs = RunProgram(Replay(File("tampered.qreplay")));
    EXPECT_EQ(differs.exitCode, 7) << differs.output;
    EXPECT_EQ(LinesWith(differs.output, "replay: the trace hash did not match"), 1) << differs.output;
}

TEST_F(ReplayProgramTest, AReplayFromAnotherBuildOrWithOtherTablesSaysSoAndPlaysOn) {
    Record("--headless --level 1 --frames 600 --seed 5", "level.qreplay");
    Result<InputRecording> recording = InputRecordingFile::Read(ReadFile(File("level.qreplay")));
    ASSERT_TRUE(recording) << recording.Error();
    recording->build = "an-older-build";
    WriteFile(File("older.qreplay"), InputRecordingFile::Write(*recording));
    ProgramRun older = RunProgram(Replay(File("older.qreplay")));
    EXPECT_EQ(older.exitCode, 0) << older.output;
    EXPECT_EQ(LinesWith(older.output, "was recorded by another build (an-older-build"), 1) << older.output;
    EXPECT_EQ(LinesWith(older.output, "replay: the trace hash matched"), 1) << older.output;

    // The house videos' film of a replay: from its best clear, or here, with none, its first shape;
    // as long as the replay lasts.
    ProgramRun filmed =
        RunProgram(Replay(File("level.qreplay"), "--record-clip '" + File("film.qclip").string() + "'"));
    EXPECT_EQ(filmed.exitCode, 0) << filmed.output;
    Result<ClipRecording> film = ClipFile::Read(ReadFile(File("film.qclip")));
    ASSERT_TRUE(film) << film.Error() << "\n" << filmed.output;
    EXPECT_GT(film->frames.size(), 60u);
    EXPECT_LT(film->frames.size(), 450u);

    WriteFile(File("settings.json"), R"({"Level_Configs": [{"id": 1, "s": ["3,1", "3,1"], "r": "o"}]})");
    ProgramRun retuned =
        RunProgram(Replay(File("level.qreplay"), "--settings-url 'file://" + File("settings.json").string() + "'"));
    EXPECT_EQ(LinesWith(retuned.output, "was recorded with other tables or remote settings"), 1) << retuned.output;
    EXPECT_EQ(LinesWith(retuned.output, "replay: the trace hash"), 1) << retuned.output;
}

TEST_F(ReplayProgramTest, AFileCutShortTooLargeOrFromANewerVersionIsRefusedWithOneLine) {
    Record("--headless --frames 30 --seed 2", "short.qreplay");
    const std::string bytes = ReadFile(File("short.qreplay"));
    std::string newer = bytes;
    newer[4] = 9;
    WriteFile(File("cut.qreplay"), bytes.substr(0, bytes.size() - 3));
    WriteFile(File("large.qreplay"), bytes + std::string(InputRecordingFile::MaxBytes, '\0'));
    WriteFile(File("newer.qreplay"), newer);
    const struct {
        const char* file;
        const char* reason;
    } cases[] = {
        {"cut.qreplay", "it is truncated"},
        {"large.qreplay", "it is too large"},
        {"newer.qreplay", "it is from a newer version of the game"},
        {"missing.qreplay", "there is no such file"},
    };
    for (const auto& c : cases) {
        ProgramRun run = RunProgram(Replay(File(c.file)));
        EXPECT_EQ(run.exitCode, 8) << c.file << "\n" << run.output;
        EXPECT_EQ(LinesWith(run.output, "Cannot play the replay"), 1) << c.file << "\n" << run.output;
        EXPECT_EQ(LinesWith(run.output, c.reason), 1) << c.file << "\n" << run.output;
        EXPECT_EQ(LinesWith(run.output, "Seed "), 0) << "refused before the run: " << c.file;
    }
    ProgramRun both = RunProgram(Replay(File("short.qreplay"), "--autoplay"));
    EXPECT_EQ(both.exitCode, 2) << both.output;
}

} // namespace
} // namespace quill
