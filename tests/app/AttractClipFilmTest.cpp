// Making the house clip: `--record-clip` films the same bytes every time on one build (no clock,
// no data folder, no remote values reach it), and the file it writes is a clip of the clip's
// seconds. The test films 3 s (the sun's thousand panels make a 15 s film slow under the sanitizers).
#include "engine/render/ClipFile.h"
#include "support/SceneFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>

namespace quill {
namespace {

std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

std::string Film(const TempFolder& work, const std::string& name) {
    const std::string command = "cd '" + work.Path().string() + "' && QUILLRUN_SETTINGS_URL=file:///nowhere '" +
                                QUILLRUN_BINARY_PATH "' --headless --record-clip " + name + " --clip-seconds 3 > " +
                                name + ".log 2>&1";
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << ReadBytes(work.Path() / (name + ".log"));
    return ReadBytes(work.Path() / name);
}

TEST(AttractClipFilmTest, TwoFilmsOfTheClipAreTheSameBytesAndAClipOfItsSeconds) {
    TempFolder work;
    const std::string first = Film(work, "first.qclip");
    ASSERT_FALSE(first.empty());
    EXPECT_TRUE(first == Film(work, "second.qclip")) << "the same build films the same clip";

    Result<ClipRecording> clip = ClipFile::Read(first);
    ASSERT_TRUE(clip) << clip.Error();
    EXPECT_FLOAT_EQ(clip->Seconds(), 3.0f);
    EXPECT_GT(clip->BusiestFrame(), 2u) << "more than the sun";
}

} // namespace
} // namespace quill
