/*
 * Exercises saving, loading and clearing of the five record files against a real folder, with the
 * log captured. Saves and clears go through SaveWriter, so a test flushes before it looks at the
 * disk, whereas a load already takes waiting work into account. A file that exists but cannot be
 * used is renamed with a time stamp and loads as nothing; if the rename fails too, saving over
 * that file is refused. Several tests fix the clock to make the stamped names predictable.
 */
#include "game/persistence/StoredDataController.h"

#include "GoldenRecords.h"
#include "engine/core/Log.h"
#include "engine/platform/Clock.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/SaveWriter.h"
#include "game/persistence/NrbfWriter.h"
#include "support/SceneFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <iostream>

#include <sys/stat.h>
#include <unistd.h>

namespace quill {
namespace {

namespace fs = std::filesystem;
using Controller = StoredDataController;

class StoredDataControllerTest : public testing::Test {
protected:
    // Runs before the fixture members are destroyed, so waiting saves are finished while the
    // test's folder is still set up.
    void TearDown() override {
        SaveWriter::Flush();
        Clock::ClearOverride();
    }

    static void Write(const fs::path& path, std::string_view bytes) {
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }

    /// The files in the data folder whose name starts with `prefix`.
    std::vector<fs::path> Files(std::string_view prefix) const {
        std::vector<fs::path> files;
        // Before the first save there may be no folder at all, and directory_iterator would throw
        // on it.
        if (!fs::exists(fixture.DataDir()))
            return files;
        for (const auto& entry : fs::directory_iterator(fixture.DataDir()))
            if (entry.path().filename().string().starts_with(prefix))
                files.push_back(entry.path());
        // Directory order is unspecified; sorting lets tests address numbered copies by index.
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
    // Five lines in total and one match per file below together mean that nothing else was logged.
    EXPECT_EQ(log.Lines().size(), 5u);
    std::string folder = fixture.DataDir().string();
    for (const char* file : {"/player.data", "/music.data", "/sfx.data", "/achievement.data", "/savedgame.data"})
        EXPECT_EQ(log.Count("Save file not found in " + folder + file), 1) << file;
}

TEST_F(StoredDataControllerTest, EachSaveReplacesTheWholeFileInAFolderForTheUserOnly) {
    ASSERT_TRUE(Controller::SavePlayerData(golden::PlayerWithProgress()));
    ASSERT_TRUE(Controller::SavePlayerData(golden::FreshPlayer()));
    // A true result from a save means it was accepted, not that it is on disk, so the bytes can be
    // read after this at the earliest.
    SaveWriter::Flush();
    EXPECT_EQ(golden::ReadFile(Controller::PlayerDataPath()), golden::FreshPlayer().Encode());
    EXPECT_EQ(Controller::LoadPlayerData(), golden::FreshPlayer());
    EXPECT_EQ(Files("").size(), 1u) << "no temporary file is left behind";

    struct stat info {};
    ASSERT_EQ(::stat(fixture.DataDir().c_str(), &info), 0);
    // The mask drops the file type bits and leaves the permissions: everything for the owner,
    // nothing for group or others.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(StoredDataControllerTest, EveryRecordLoadsBackFromItsOwnFile) {
    ASSERT_TRUE(Controller::SaveMusicData(golden::Music()));
    ASSERT_TRUE(Controller::SaveSFXData(golden::Effects()));
    ASSERT_TRUE(Controller::SaveAchievementData(golden::Achievements()));
    ASSERT_TRUE(Controller::SaveGameData(golden::SavedGameSecondSlotEmpty()));
    // No flush comes before these loads, so they must give the right record whether or not the
    // writer has got to it yet.
    EXPECT_EQ(Controller::LoadMusicData(), golden::Music());
    EXPECT_EQ(Controller::LoadSFXData(), golden::Effects());
    EXPECT_EQ(Controller::LoadAchievementData(), golden::Achievements());
    EXPECT_EQ(Controller::LoadSavedGameData(), golden::SavedGameSecondSlotEmpty());
    SaveWriter::Flush();
    EXPECT_EQ(golden::ReadFile(Controller::SavedGameDataPath()),
              golden::ReadFile(golden::SavesFolder() / "savedgame-second-slot-empty.data"));
}

TEST_F(StoredDataControllerTest, AnUnusableFileLoadsAsNoneAndIsMovedAsideBeforeTheNextSave) {
    std::string player = golden::PlayerWithProgress().Encode();
    // A well-formed stream with the right class name, so that decoding gets as far as the member's
    // type before it fails.
    NrbfClassWriter wrongType("PlayerData");
    wrongType.Add("numLives", 3.0f);
    struct Case {
        const char* name;
        std::string bytes;
        const char* reason;
    };
    // The rows fail at different stages: reading past the end, recognizing the format, finding any
    // data, matching the root class and matching a member type. The log has to name the particular
    // reason.
    const Case cases[] = {
        {"truncated", player.substr(0, 200), "unexpected end of stream"},
        {"not a stream", "hello", "not an MS-NRBF stream"},
        {"empty", "", "empty stream"},
        {"another class", golden::Music().Encode(), "the root object is a MusicData, not a PlayerData"},
        {"wrong member type", wrongType.Finish(), "PlayerData.numLives is a Single, not Int32"},
    };
    // Gives the stamp 20250607T080910.0000001Z: the round-trip text without its dashes and colons,
    // with the single tick as the last digit.
    Clock::SetOverride(
        [] { return RoundTripDate::FromParts(2025, 6, 7, 8, 9, 10, 1, RoundTripDate::KindEnum::Utc)->Ticks(); });
    fs::path path = Controller::PlayerDataPath();
    for (const Case& c : cases) {
        // The save from the previous row must be finished before the folder is emptied, or it
        // could land on top of the next damaged file. The old copy has to go as well, since its
        // name would be taken and the new one would get a suffix.
        SaveWriter::Flush();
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
        // The copy holds the damaged bytes unchanged, so whatever they contain can still be
        // recovered.
        EXPECT_EQ(golden::ReadFile(aside), c.bytes) << c.name;

        ASSERT_TRUE(Controller::SavePlayerData(golden::FreshPlayer()));
        SaveWriter::Flush();
        EXPECT_EQ(golden::ReadFile(aside), c.bytes) << c.name << ": the copy survives the next save";
    }
}

TEST_F(StoredDataControllerTest, MovingAsideNeverOverwritesAnEarlierCopy) {
    // Tick 0 is midnight on the first day of year 1, hence the 00010101T000000 in the names below.
    Clock::SetOverride([] { return int64_t(0); }); // every copy gets the same time stamp
    for (int i = 0; i < 3; ++i) {
        Write(Controller::SFXDataPath(), "damaged " + std::to_string(i));
        EXPECT_FALSE(Controller::LoadSFXData());
    }
    std::vector<fs::path> copies = Files("sfx.data.corrupt-");
    ASSERT_EQ(copies.size(), 3u);
    EXPECT_EQ(golden::ReadFile(copies[0]), "damaged 0");
    // The first copy has the plain stamped name and numbering starts at -2, so sorting puts the
    // three in the order they were made.
    EXPECT_EQ(copies[1].filename(), "sfx.data.corrupt-00010101T000000.0000000Z-2");
    EXPECT_EQ(golden::ReadFile(copies[2]), "damaged 2");
}

TEST_F(StoredDataControllerTest, ClearingDeletesOnlyTheNamedFiles) {
    ASSERT_TRUE(Controller::SavePlayerData(golden::FreshPlayer()));
    ASSERT_TRUE(Controller::SaveMusicData(golden::Music()));
    ASSERT_TRUE(Controller::SaveSFXData(golden::Effects()));
    ASSERT_TRUE(Controller::SaveAchievementData(golden::Achievements()));
    ASSERT_TRUE(Controller::SaveGameData(golden::SavedGameSecondSlotEmpty()));

    // Despite its name, this removes the player, music and effects files and leaves the
    // achievements and the saved game, which have clear calls of their own.
    Controller::ClearAllData();
    SaveWriter::Flush();
    EXPECT_FALSE(fs::exists(Controller::PlayerDataPath()));
    EXPECT_FALSE(fs::exists(Controller::MusicDataPath()));
    EXPECT_FALSE(fs::exists(Controller::SFXDataPath()));
    EXPECT_TRUE(fs::exists(Controller::AchievementDataPath()));
    EXPECT_TRUE(fs::exists(Controller::SavedGameDataPath()));

    Controller::ClearSavedGameData();
    Controller::ClearSavedGameData(); // a missing file is fine
    Controller::ClearAchievementData();
    SaveWriter::Flush();
    EXPECT_TRUE(Files("").empty());
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(StoredDataControllerTest, ASaveThatCannotBeWrittenKeepsTheOldFileAndSaysWhy) {
    ASSERT_TRUE(Controller::SaveMusicData(golden::Music()));
    SaveWriter::Flush();
    fs::create_directory(Controller::SFXDataPath()); // a folder where the file should be
    // Still true, because the write fails later, on the writer's side; the log is where the
    // failure shows.
    EXPECT_TRUE(Controller::SaveSFXData(golden::Effects()));
    SaveWriter::Flush();
    EXPECT_EQ(log.Count("Cannot write " + Controller::SFXDataPath().string()), 1);

    // Taken before the data folder changes, as this is the file that must survive.
    fs::path music = Controller::MusicDataPath();
    // A path below a regular file can never become a folder, so creating the data folder fails
    // even for root.
    DataFolder::SetPath(music / "inside-a-file");
    EXPECT_TRUE(Controller::SaveMusicData(golden::Music()));
    SaveWriter::Flush();
    EXPECT_EQ(log.Count("Cannot create the data folder"), 1);
    EXPECT_EQ(golden::ReadFile(music), golden::Music().Encode());
}

TEST_F(StoredDataControllerTest, ALoadSeesASaveThatIsStillWaitingAndSoDoesAClear) {
    // Keeps saves waiting, which makes the state between a save and its write last long enough to
    // test.
    SaveWriter::Hold(true);
    ASSERT_TRUE(Controller::SavePlayerData(golden::FreshPlayer()));
    ASSERT_TRUE(Controller::SavePlayerData(golden::PlayerWithProgress()));
    EXPECT_FALSE(fs::exists(Controller::PlayerDataPath()));
    // Of the two waiting saves the load returns the newer one, although no file exists yet.
    EXPECT_EQ(Controller::LoadPlayerData(), golden::PlayerWithProgress());

    Controller::ClearPlayerData();
    // The clear counts for loads at once: the waiting record is no longer offered and the file is
    // reported as missing.
    EXPECT_FALSE(Controller::LoadPlayerData());
    EXPECT_EQ(log.Count("Save file not found in " + Controller::PlayerDataPath().string()), 1);

    ASSERT_TRUE(Controller::SaveGameData(golden::SavedGameSecondSlotEmpty()));
    Controller::ClearSavedGameData();
    SaveWriter::Flush();
    EXPECT_TRUE(Files("").empty()) << "a clear after a waiting save leaves no file";
}

// A file that exists but cannot be read may hold all the player has: it is moved aside like an
// undecodable one, never replaced by the next save.
TEST_F(StoredDataControllerTest, AFileThatCannotBeReadIsMovedAsideAndNotOverwritten) {
    Clock::SetOverride(
        [] { return RoundTripDate::FromParts(2025, 6, 7, 8, 9, 10, 1, RoundTripDate::KindEnum::Utc)->Ticks(); });
    const fs::path path = Controller::PlayerDataPath();
    const fs::path aside = path.string() + ".corrupt-20250607T080910.0000001Z";
    const std::string progress = golden::PlayerWithProgress().Encode();
    struct Case {
        const char* name;
        std::function<void()> make;
        const char* reason;
        // Root is not bound by permission bits and would read the file normally, so that row is
        // skipped for it.
        bool needsNonRoot;
    };
    // The link points to its own name, so opening it never reaches a file. The folder holds a file
    // of its own to show that the contents move along with it.
    const Case cases[] = {
        {"a symlink loop", [&] { fs::create_symlink(path.filename(), path); }, "Too many levels of symbolic links",
         false},
        {"a folder in its place",
         [&] {
             fs::create_directories(path);
             Write(path / "keep", progress);
         },
         "not a regular file", false},
        {"no read permission",
         [&] {
             Write(path, progress);
             fs::permissions(path, fs::perms::none);
         },
         "Permission denied", true},
    };
    for (const Case& c : cases) {
        if (c.needsNonRoot && ::geteuid() == 0) {
            std::cout << "[          ] skipped \"" << c.name << "\": root reads any file\n";
            continue;
        }
        SaveWriter::Flush();
        // Removes the whole tree, since an earlier row may have left a folder with contents under
        // the aside name, which a plain remove would refuse.
        fs::remove_all(fixture.DataDir());
        fs::create_directories(fixture.DataDir());
        c.make();
        log.Clear();

        EXPECT_FALSE(Controller::LoadPlayerData()) << c.name;
        ASSERT_EQ(log.Lines().size(), 1u) << c.name;
        EXPECT_NE(log.Lines()[0].find(c.reason), std::string::npos) << log.Lines()[0];
        EXPECT_NE(log.Lines()[0].find("moved it to " + aside.string()), std::string::npos) << log.Lines()[0];

        ASSERT_TRUE(Controller::SavePlayerData(golden::FreshPlayer()));
        SaveWriter::Flush();
        EXPECT_EQ(golden::ReadFile(path), golden::FreshPlayer().Encode()) << c.name;
        // Looks at the link itself. The moved link still points to the name player.data, so
        // following it would now find the record just saved and prove nothing about the original.
        EXPECT_TRUE(fs::exists(fs::symlink_status(aside))) << c.name << ": the original is kept aside";
        if (fs::is_directory(aside)) {
            EXPECT_EQ(golden::ReadFile(aside / "keep"), progress);
        }
        // Again without following links: through the moved link this would be true, and the fresh
        // record would be compared with the old progress.
        if (fs::is_regular_file(fs::symlink_status(aside))) {
            // A rename keeps the permissions, so the copy is still unreadable until the owner is
            // given access.
            fs::permissions(aside, fs::perms::owner_read);
            EXPECT_EQ(golden::ReadFile(aside), progress);
        }
    }
}

TEST_F(StoredDataControllerTest, AnUnreadableFileThatCannotBeMovedAsideIsKeptAndNeverSavedOver) {
    Clock::SetOverride([] { return int64_t(0); });
    const fs::path path = Controller::PlayerDataPath();
    fs::create_directories(path.parent_path());
    // The link names itself, so reading fails with too many levels of links.
    fs::create_symlink(path.filename(), path); // cannot be read, by root either
    // Every name a copy could take is taken.
    const std::string base = path.string() + ".corrupt-00010101T000000.0000000Z";
    std::ofstream(base) << "earlier copy";
    // Together with the plain name this occupies 999 names, from no suffix up to -999, and the
    // controller finds none left to use.
    for (int copy = 2; copy <= 999; ++copy)
        std::ofstream(base + "-" + std::to_string(copy)) << "earlier copy";

    EXPECT_FALSE(Controller::LoadPlayerData());
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find("could not move it aside"), std::string::npos) << log.Lines()[0];
    EXPECT_NE(log.Lines()[0].find("kept as it is"), std::string::npos) << log.Lines()[0];

    // False this time, unlike a save that fails in the writer: after the failed load this file is
    // closed to saving, and the clear below leaves it alone too.
    EXPECT_FALSE(Controller::SavePlayerData(golden::FreshPlayer()));
    Controller::ClearPlayerData();
    EXPECT_TRUE(Controller::SaveMusicData(golden::Music())) << "other files are saved as usual";
    SaveWriter::Flush();
    // is_symlink examines the link without following it; fs::exists would run into the loop and
    // throw.
    EXPECT_TRUE(fs::is_symlink(path)) << "the unreadable file is still there";
    EXPECT_TRUE(fs::exists(Controller::MusicDataPath()));
    EXPECT_EQ(log.Lines().size(), 1u) << "skipped saves say nothing more";
}

} // namespace
} // namespace quill
