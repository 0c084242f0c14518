// The program's own save files, as a player starts it: a relative --data-dir is created in the
// working folder, and the run's last change (the level cleared just before the exit) is on disk
// once the process has ended.
#include "game/persistence/GoldenRecords.h"
#include "game/persistence/StoredRecords.h"
#include "support/SceneFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <sys/wait.h>

namespace quill {
namespace {

TEST(ProgramSaveTest, ARelativeDataFolderIsCreatedAndHoldsTheLastChangeOfTheRun) {
    TempFolder work;
    const std::string command = "cd '" + work.Path().string() +
                                "' && QUILLRUN_SETTINGS_URL= '" QUILLRUN_BINARY_PATH
                                "' --headless --autoplay --levels 1 --seed 1 --data-dir saves > output.txt 2>&1";
    const int status = std::system(command.c_str());
    const std::string output = golden::ReadFile(work.Path() / "output.txt");
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
    EXPECT_EQ(output.find("Cannot create the data folder"), std::string::npos) << output;

    auto record = PlayerData::Decode(golden::ReadFile(work.Path() / "saves" / "player.data"));
    ASSERT_TRUE(record.Ok()) << record.Error() << "\n" << output;
    EXPECT_EQ(record->completedLevels, std::vector<int32_t>{1});
}

} // namespace
} // namespace quill
