// quillrun --screenshot: an offscreen run that writes the last frame as a PNG of the asked size;
// and the usage errors of the window options.
#include "support/SceneFixture.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>

namespace quill {
namespace {

// The exit code that makes the picture test skip itself and not fail on a machine that cannot open
// a graphics context.
constexpr int NoWindowExitCode = 4;

// Gives the exit code alone, as the output is thrown away; -1 means that the command did not end
// normally.
int RunQuillrun(const std::string& arguments) {
    const std::string command = "'" QUILLRUN_BINARY_PATH "' " + arguments + " > /dev/null 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Reads four bytes with the highest first, as PNG stores its numbers: 00 00 00 40 gives 64. The
// caller makes sure that at + 4 lies within the bytes. The cast keeps a byte of 0x80 or more from
// being widened as a negative number.
uint32_t BigEndian(const std::string& bytes, size_t at) {
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i)
        value = (value << 8) | static_cast<uint8_t>(bytes[at + i]);
    return value;
}

TEST(ScreenshotTest, AnOffscreenRunWritesItsLastFrameAsAPngOfTheAskedSize) {
    TempFolder folder;
    const std::string file = (folder.Path() / "shot.png").string();
    const int exitCode = RunQuillrun("--screenshot '" + file + "' --frames 3 --size 64x96 --seed 2 --data-dir '" +
                                     folder.Path().string() + "'");
    if (exitCode == NoWindowExitCode)
        GTEST_SKIP() << "no OpenGL context on this machine";
    ASSERT_EQ(exitCode, 0);
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The 8-byte signature and the 25-byte header chunk make 33 bytes; a real picture has more
    // after them, and the reads below stay in range.
    ASSERT_GT(bytes.size(), 33u);
    EXPECT_EQ(bytes.substr(1, 3), "PNG");
    EXPECT_EQ(bytes.substr(12, 4), "IHDR");
    // The header chunk's data starts at byte 16 with the width, followed by the height at byte 20.
    EXPECT_EQ(BigEndian(bytes, 16), 64u);
    EXPECT_EQ(BigEndian(bytes, 20), 96u);
}

TEST(ScreenshotTest, BadSizesAndAScreenshotWithoutAWindowAreUsageErrors) {
    // In turn: too small, no height, one part too many, and a picture asked of a run that draws
    // none.
    for (const char* arguments : {"--size 10x10", "--size 64", "--size 64x96x2", "--screenshot a.png --headless"})
        EXPECT_EQ(RunQuillrun(arguments), 2) << arguments;
}

} // namespace
} // namespace quill
