#include "game/persistence/StoredDataController.h"

#include "GoldenRecords.h"
#include "engine/core/Log.h"
#include "engine/platform/Clock.h"
#include "engine/platform/DataFolder.h"
#include "game/persistence/NrbfWriter.h"
#include "support/SceneFixture.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace quill {
namespace {

namespace fs = std::filesystem;
using Controller = StoredDataController;

class StoredDataControllerTest : public testing::Test {
protected:
    void TearDown() override { Clock::ClearOverride(); }

    static void Write(const fs::path& path, std::string_view bytes) {
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }

    /// The files in the data folder whose name starts with `prefix`.
    std::vector<fs::path> Files(std::string_view prefix) const {
        std::vector<fs::path> files;
        if (!fs::exists(fixture.DataDir()))
            return files;
        for (const auto& entry : fs::directory_iterator(fixture.DataDir()))
            if (entry.path().filename().string().starts_with(prefix))
                files.push_back(entry.path());
        std::sort(files.begin(), files.end());
        return files;
    }

    SceneFixture fixture;
    LogCapture log;
};

TEST_F(StoredDataControllerTest, AFreshInstallationLoadsNothingAndLogsEachMissingFileOnce) {
    EXPECT_FALSE(Controller::LoadPlayerData());
    EXPECT_FALSE(Controller::LoadMusicData());
    EXPECT_FALSE(Controller::LoadSFXData());
    EXPECT_FALSE(Controller::LoadAchievementData());
    EXPECT_FALSE(Controller::LoadSavedGameData());
    EXPECT_EQ(log.Lines().size(), 5u);
    std::string folder = fixture.DataDir().string();
    for (const char* file : {"/player.data", "/music.data", "/sfx.data", "/achievement.data", "/savedgame.data"})
        EXPECT_EQ(log.Count("Save file not found in " + folder + file), 1) << file;
}

TEST_F(StoredDataControllerTest, EachSaveReplacesTheWholeFileInAFolderForTheUserOnly) {
    ASSERT_TRUE(Controller::SavePlayerData(golden::PlayerWithProgress()));
    ASSERT_TRUE(Controller::SavePlayerData(golden::FreshPlayer()));
    EXPECT_EQ(golden::ReadFile(Controller::PlayerDataPath()), golden::FreshPlayer().Encode());
    EXPECT_EQ(Controller::LoadPlayerData(), golden::FreshPlayer());
    EXPECT_EQ(Files("").size(), 1u) << "no temporary file is left behind";

    struct stat info {};
    ASSERT_EQ(::stat(fixture.DataDir().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(StoredDataControllerTest, EveryRecordLoadsBackFromItsOwnFile) {
    ASSERT_TRUE(Controller::SaveMusicData(golden::Music()));
    ASSERT_TRUE(Controller::SaveSFXData(golden::Effects()));
    ASSERT_TRUE(Controller::SaveAchievementData(golden::Achievements()));
    ASSERT_TRUE(Controller::SaveGameData(golden::SavedGameSecondSlotEmpty()));
    EXPECT_EQ(Controller::LoadMusicData(), golden::Music());
    EXPECT_EQ(Controller::LoadSFXData(), golden::Effects());
    EXPECT_EQ(Controller::LoadAchievementData(), golden::Achievements());
    EXPECT_EQ(Controller::LoadSavedGameData(), golden::SavedGameSecondSlotEmpty());
    EXPECT_EQ(golden::ReadFile(Controller::SavedGameDataPath()),
              golden::ReadFile(golden::SavesFolder() / "savedgame-second-slot-empty.data"));
}

TEST_F(StoredDataControllerTest, AnUnusableFileLoadsAsNoneAndIsMovedAsideBeforeTheNextSave) {
    std::string player = golden::PlayerWithProgress().Encode();
    NrbfClassWriter wrongType("PlayerData");
    wrongType.Add("numLives", 3.0f);
    struct Case {
        const char* name;
        std::string bytes;
        const char* reason;
    };
    const Case cases[] = {
        {"truncated", player.substr(0, 200), "unexpected end of stream"},
        {"not a stream", "hello", "not an MS-NRBF stream"},
        {"empty", "", "empty stream"},
        {"another class", golden::Music().Encode(), "the root object is a MusicData, not a PlayerData"},
        {"wrong member type", wrongType.Finish(), "PlayerData.numLives is a Single, not Int32"},
    };
    Clock::SetOverride(
        [] { return RoundTripDate::FromParts(2025, 6, 7, 8, 9, 10, 1, RoundTripDate::KindEnum::Utc)->Ticks(); });
    fs::path path = Controller::PlayerDataPath();
    for (const Case& c : cases) {
        for (const fs::path& file : Files(""))
            fs::remove(file);
        log.Clear();
        Write(path, c.bytes);

        EXPECT_FALSE(Controller::LoadPlayerData()) << c.name;
        ASSERT_EQ(log.Lines().size(), 1u) << c.name;
        EXPECT_NE(log.Lines()[0].find(c.reason), std::string::npos) << log.Lines()[0];
        fs::path aside = path.string() + ".corrupt-20250607T080910.0000001Z";
        EXPECT_NE(log.Lines()[0].find("moved it to " + aside.string()), std::string::npos) << log.Lines()[0];
        EXPECT_FALSE(fs::exists(path)) << c.name;
        EXPECT_EQ(golden::ReadFile(aside), c.bytes) << c.name;

        ASSERT_TRUE(Controller::SavePlayerData(golden::FreshPlayer()));
        EXPECT_EQ(golden::ReadFile(aside), c.bytes) << c.name << ": the copy survives the next save";
    }
}

TEST_F(StoredDataControllerTest, MovingAsideNeverOverwritesAnEarlierCopy) {
    Clock::SetOverride([] { return int64_t(0); }); // every copy gets the same time stamp
    for (int i = 0; i < 3; ++i) {
        Write(Controller::SFXDataPath(), "damaged " + std::to_string(i));
        EXPECT_FALSE(Controller::LoadSFXData());
    }
    std::vector<fs::path> copies = Files("sfx.data.corrupt-");
    ASSERT_EQ(copies.size(), 3u);
    EXPECT_EQ(golden::ReadFile(copies[0]), "damaged 0");
    EXPECT_EQ(copies[1].filename(), "sfx.data.corrupt-00010101T000000.0000000Z-2");
    EXPECT_EQ(golden::ReadFile(copies[2]), "damaged 2");
}

TEST_F(StoredDataControllerTest, ClearingDeletesOnlyTheNamedFiles) {
    ASSERT_TRUE(Controller::SavePlayerData(golden::FreshPlayer()));
    ASSERT_TRUE(Controller::SaveMusicData(golden::Music()));
    ASSERT_TRUE(Controller::SaveSFXData(golden::Effects()));
    ASSERT_TRUE(Controller::SaveAchievementData(golden::Achievements()));
    ASSERT_TRUE(Controller::SaveGameData(golden::SavedGameSecondSlotEmpty()));

    Controller::ClearAllData();
    EXPECT_FALSE(fs::exists(Controller::PlayerDataPath()));
    EXPECT_FALSE(fs::exists(Controller::MusicDataPath()));
    EXPECT_FALSE(fs::exists(Controller::SFXDataPath()));
    EXPECT_TRUE(fs::exists(Controller::AchievementDataPath()));
    EXPECT_TRUE(fs::exists(Controller::SavedGameDataPath()));

    Controller::ClearSavedGameData();
    Controller::ClearSavedGameData(); // a missing file is fine
    Controller::ClearAchievementData();
    EXPECT_TRUE(Files("").empty());
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(StoredDataControllerTest, ASaveThatCannotBeWrittenKeepsTheOldFileAndSaysWhy) {
    ASSERT_TRUE(Controller::SaveMusicData(golden::Music()));
    fs::create_directory(Controller::SFXDataPath()); // a folder where the file should be
    EXPECT_FALSE(Controller::SaveSFXData(golden::Effects()));
    EXPECT_EQ(log.Count("Cannot write " + Controller::SFXDataPath().string()), 1);

    DataFolder::SetPath(Controller::MusicDataPath() / "inside-a-file");
    EXPECT_FALSE(Controller::SaveMusicData(golden::Music()));
    EXPECT_EQ(log.Count("Cannot create the data folder"), 1);
}

} // namespace
} // namespace quill
