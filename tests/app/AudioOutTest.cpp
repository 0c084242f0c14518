// `--audio-out`: a headless run writes what the game would have played, frame for frame.
#include "engine/audio/WavFile.h"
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

// Runs the program through the shell and appends what it prints to output, with the error stream
// merged in so that failure messages can be checked too. Returns the exit code, or -1 if the pipe
// cannot be opened or the process did not exit normally.
int RunQuietly(const std::string& arguments, std::string& output) {
    const std::string command = "QUILLRUN_SETTINGS_URL= '" QUILLRUN_BINARY_PATH "' " + arguments + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return -1;
    std::array<char, 4096> buffer{};
    size_t read = 0;
    // Reads to the end before closing, since a child with a full pipe would wait for a reader.
    while ((read = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        output.append(buffer.data(), read);
    const int status = ::pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(AudioOutTest, AHeadlessRunWritesItsFramesOfAudio) {
    TempFolder folder;
    const std::string wav = (folder.Path() / "run.wav").string();
    std::string output;
    ASSERT_EQ(RunQuietly("--headless --frames 30 --seed 1 --data-dir '" + folder.Path().string() + "' --audio-out '" +
                             wav + "'",
                         output),
              0)
        << output;
    // Shows that the file is written without a real sound device.
    EXPECT_NE(output.find("Audio: the null audio device"), std::string::npos) << output;
    std::ifstream in(wav, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Result<DecodedAudio> decoded = DecodeWav(bytes);
    ASSERT_TRUE(decoded) << decoded.Error();
    EXPECT_EQ(decoded->sampleRate, 48000);
    EXPECT_EQ(decoded->channels, 2);
    // 30 game frames of 800 samples per channel make 24000, half a second at 48000 Hz.
    EXPECT_EQ(decoded->Frames(), 30u * 800u);
}

TEST(AudioOutTest, AnUnwritableFileOrAWindowedRunIsRefused) {
    TempFolder folder;
    std::string output;
    // The folder "missing" is not created, so the output file cannot be opened.
    EXPECT_EQ(RunQuietly("--headless --frames 1 --data-dir '" + folder.Path().string() + "' --audio-out '" +
                             (folder.Path() / "missing" / "run.wav").string() + "'",
                         output),
              6)
        << output;
    EXPECT_NE(output.find("Cannot write the audio output"), std::string::npos) << output;
    // RunQuietly appends, so the first run's text has to go.
    output.clear();
    EXPECT_EQ(RunQuietly("--frames 1 --audio-out run.wav", output), 2) << output;
}

} // namespace
} // namespace quill
