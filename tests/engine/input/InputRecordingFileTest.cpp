// Replay files: a recording reads back whole, and a file that is too large, cut short, longer
// than it says, not a replay, from a newer version or with a damaged input is refused with the
// reason.
#include "engine/input/InputRecordingFile.h"

#include "engine/input/InputRecording.h"

#include <gtest/gtest.h>

#include <string>

namespace quill {
namespace {

// Builds a recording whose fields hold different values, so that two fields swapped in the file
// would show up. The negative seed and the wide hashes also test sign and full 64-bit width.
InputRecording Sample() {
    InputRecording run;
    run.build = "a3a75cb-dirty";
    run.seed = -17;
    run.settingsHash = 0x1234567890abcdefull;
    run.startUtcTicks = 638'400'000'000'000'000;
    run.screenWidth = 450;
    run.screenHeight = 800;
    run.readyFrame = 37;
    run.traceHash = 0xfedcba0987654321ull;
    InputStreamWriter writer(1 << 16);
    RecordedFrame frame;
    for (int i = 0; i < 90; ++i) {
        frame.fingerCount = i > 30 ? 1 : 0;
        // Filled in on each pass, but counted only from i = 31 on, so the stream has 31 empty
        // frames and then a moving finger. Its y falls below zero from i = 51, where 200 - 204 =
        // -4.
        frame.fingers[0] = {0, 100 + i * 9, 200 - i * 4};
        writer.Append(frame);
    }
    // The frame count and the bytes must come from the same writer, since reading checks one
    // against the other.
    run.frames = writer.Frames();
    run.input = writer.Bytes();
    // The explicit length keeps the trailing zero byte, which shows that sections carry binary
    // data and not just text.
    run.sections = {{"run", std::string("\x01\x02\x00", 3)}, {"levels", "pace"}};
    return run;
}

TEST(InputRecordingFileTest, ARecordingReadsBackWhole) {
    const InputRecording run = Sample();
    Result<InputRecording> read = InputRecordingFile::Read(InputRecordingFile::Write(run));
    ASSERT_TRUE(read) << read.Error();
    EXPECT_EQ(read->build, run.build);
    EXPECT_EQ(read->seed, run.seed);
    EXPECT_EQ(read->settingsHash, run.settingsHash);
    EXPECT_EQ(read->startUtcTicks, run.startUtcTicks);
    EXPECT_EQ(read->screenWidth, 450);
    EXPECT_EQ(read->screenHeight, 800);
    EXPECT_EQ(read->readyFrame, 37u);
    EXPECT_EQ(read->frames, 90u);
    EXPECT_EQ(read->traceHash, run.traceHash);
    EXPECT_EQ(read->input, run.input);
    // Looking up a section gives a pointer, null for an unknown name, so it is checked before it
    // is dereferenced.
    ASSERT_NE(read->Section("run"), nullptr);
    EXPECT_EQ(*read->Section("run"), run.sections[0].second);
    EXPECT_EQ(*read->Section("levels"), "pace");
    EXPECT_EQ(read->Section("other"), nullptr);
}

TEST(InputRecordingFileTest, FilesThatAreNotWholeReplaysOfThisVersionAreRefusedWithTheReason) {
    const std::string good = InputRecordingFile::Write(Sample());
    std::string newer = good;
    newer[4] = 2; // the version's low byte
    std::string longer = good + "x";
    std::string damagedInput = good;
    // The input is at the end of the file, so changing the last byte leaves the header intact and
    // the fault is found only when the input itself is decoded.
    damagedInput.back() = '\xF7'; // the input's last byte: an unknown code
    InputRecording moreFrames = Sample();
    // The header now claims 95 frames while the bytes still hold 90, so decoding runs out.
    moreFrames.frames += 5;
    struct Case {
        const char* name;
        std::string bytes;
        const char* reason;
    };
    // The oversized case is filled with one letter and is no replay either, yet must be called too
    // large, so size is judged before content.
    const Case cases[] = {
        {"empty", "", "it is not a replay"},
        {"another kind of file", "QCLP\x01\x00", "it is not a replay"},
        {"from a newer version", newer, "it is from a newer version of the game (format 2; this one reads up to 1)"},
        {"cut short", good.substr(0, good.size() - 1), "it is truncated ("},
        {"cut in its header", good.substr(0, 8), "it is truncated"},
        {"longer than its size", longer, "it has 1 bytes beyond its end"},
        {"too large", std::string(InputRecordingFile::MaxBytes + 1, 'Q'), "it is too large"},
        {"an input that breaks", damagedInput, "its input is damaged: an unknown code"},
        {"fewer frames than it says", InputRecordingFile::Write(moreFrames),
         "its input is damaged: the input ends early"},
    };
    for (const Case& c : cases) {
        Result<InputRecording> read = InputRecordingFile::Read(c.bytes);
        ASSERT_FALSE(read) << c.name;
        // Searching backwards from position 0 matches only at the start, so this is a prefix test;
        // sizes and frame numbers that follow the reason are left open.
        EXPECT_EQ(read.Error().rfind(c.reason, 0), 0u) << c.name << ": " << read.Error();
    }
}

} // namespace
} // namespace quill
