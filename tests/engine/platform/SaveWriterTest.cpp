#include "engine/platform/SaveWriter.h"

#include "engine/core/Log.h"
#include "support/SceneFixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace quill {
namespace {

namespace fs = std::filesystem;
using Status = FileRead::StatusEnum;

std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

int Entries(const fs::path& folder) {
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder))
        ++entries;
    return entries;
}

class SaveWriterTest : public testing::Test {
protected:
    void SetUp() override { SaveWriter::Flush(); }
    void TearDown() override { SaveWriter::Flush(); }

    TempFolder root;
    LogCapture log;
};

TEST_F(SaveWriterTest, TheLatestRequestForAFileWinsAndReadsSeeWhatIsWaiting) {
    const fs::path folder = root.Path() / "data";
    const fs::path file = folder / "player.data";
    const uint64_t performed = SaveWriter::PerformedCount();
    SaveWriter::Hold(true);
    SaveWriter::Write(file, "first");
    SaveWriter::Write(file, "second");
    FileRead waiting = SaveWriter::Read(file, 100);
    EXPECT_EQ(waiting.Status, Status::Read);
    EXPECT_EQ(waiting.Bytes, "second");
    EXPECT_EQ(SaveWriter::Read(file, 3).Status, Status::TooLarge);
    EXPECT_FALSE(fs::exists(folder)) << "nothing is written while the writer is held";

    SaveWriter::Remove(file);
    EXPECT_EQ(SaveWriter::Read(file, 100).Status, Status::NotFound);
    SaveWriter::Write(file, "third");
    SaveWriter::Flush();

    EXPECT_EQ(SaveWriter::PerformedCount() - performed, 1u) << "one write for four requests";
    EXPECT_EQ(ReadText(file), "third");
    EXPECT_EQ(SaveWriter::Read(file, 100).Bytes, "third");
    EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_EQ(Entries(folder), 1) << "no temporary file is left behind";
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(SaveWriterTest, RequestsForSeveralFilesAreAllCarriedOut) {
    const fs::path a = root.Path() / "a.data", b = root.Path() / "b.data";
    SaveWriter::Write(a, "a");
    SaveWriter::Write(b, "b");
    SaveWriter::Remove(a);
    SaveWriter::Write(b, "b2");
    SaveWriter::Flush();
    EXPECT_FALSE(fs::exists(a));
    EXPECT_EQ(ReadText(b), "b2");
}

TEST_F(SaveWriterTest, AFailingFileIsLoggedOnceUntilItIsWrittenAgain) {
    const fs::path file = root.Path() / "sfx.data";
    fs::create_directory(file); // a folder cannot be replaced by a file
    for (int i = 0; i < 3; ++i) {
        SaveWriter::Write(file, "x");
        SaveWriter::Flush();
    }
    EXPECT_EQ(log.Count("Cannot write " + file.string()), 1);
    EXPECT_TRUE(fs::is_directory(file));

    fs::remove(file);
    SaveWriter::Write(file, "y");
    SaveWriter::Flush();
    EXPECT_EQ(ReadText(file), "y");
    fs::remove(file);
    fs::create_directory(file);
    SaveWriter::Write(file, "z");
    SaveWriter::Flush();
    EXPECT_EQ(log.Count("Cannot write " + file.string()), 2) << "a new failure after a success is told";
}

TEST_F(SaveWriterTest, AShutDownWriterStartsAgainOnTheNextRequest) {
    const fs::path file = root.Path() / "music.data";
    SaveWriter::Write(file, "before");
    SaveWriter::Shutdown();
    EXPECT_EQ(ReadText(file), "before") << "a shutdown drains the queue";
    SaveWriter::Write(file, "after");
    SaveWriter::Flush();
    EXPECT_EQ(ReadText(file), "after");
}

} // namespace
} // namespace quill
