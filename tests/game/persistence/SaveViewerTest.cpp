/*
 * Runs the save inspector's two commands on files and checks the text, the error stream and the
 * exit code. Dump prints one file as a list of its objects, while Show takes a folder and prints
 * the save files in it by name. Output is parsed as JSON before it is checked, so layout does not
 * matter.
 */
#include "game/persistence/SaveViewer.h"

#include "GoldenRecords.h"
#include "support/SceneFixture.h"

#include <gtest/gtest.h>

#include <sstream>

namespace quill {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

TEST(SaveViewerTest, DumpPrintsEveryObjectWithReferencesResolved) {
    std::ostringstream out, err;
    ASSERT_EQ(SaveViewer::Dump(golden::SavesFolder() / "player-progress.data", out, err), SaveViewer::ExitOk);
    EXPECT_EQ(err.str(), "");
    Json dump = Json::parse(out.str());
    EXPECT_EQ(dump["rootId"], 1);
    const Json& root = dump["objects"][0];
    EXPECT_EQ(root["class"], "PlayerData");
    EXPECT_EQ(root["record"], "ClassWithMembersAndTypes");
    EXPECT_EQ(root["members"]["numLives"], 5);
    // An array member shows up as a reference with a short summary; the elements themselves are
    // printed with the object of that id, which is looked up below.
    EXPECT_EQ(root["members"]["completedLevels"], Json::parse(R"({"ref": 3, "array": "Int32[5]"})"));
    EXPECT_EQ(root["members"]["lastEarnedPowerUpPrize"]["string"], "2024-03-05T10:20:30.1234567Z");
    const Json& levels = dump["objects"][3];
    EXPECT_EQ(levels["id"], 3);
    EXPECT_EQ(levels["elements"], Json::parse("[1, 2, 3, 5, 4]"));
}

TEST(SaveViewerTest, BadFilesGiveAClearErrorAndExitCodeTwo) {
    TempFolder folder;
    std::string player = golden::PlayerWithProgress().Encode();
    std::ofstream(folder.Path() / "player.data", std::ios::binary) << player;
    // Cut off after 100 bytes, in the middle of a string, so decoding fails there before it can
    // matter that the contents are a player record.
    std::ofstream(folder.Path() / "savedgame.data", std::ios::binary) << player.substr(0, 100);

    std::ostringstream out, err;
    // One damaged file does not stop the rest: the player file is still printed and the absent
    // music file appears as null, but the exit code reports the failure.
    EXPECT_EQ(SaveViewer::Show(folder.Path(), out, err), SaveViewer::ExitBadFile);
    Json shown = Json::parse(out.str());
    EXPECT_EQ(shown["files"]["player.data"]["members"]["powerUps"], Json::parse("[1, 3, 1, 2]"));
    EXPECT_TRUE(shown["files"]["music.data"].is_null());
    EXPECT_NE(err.str().find("savedgame.data: string length 10 exceeds the 8 bytes left"), std::string::npos)
        << err.str();
    EXPECT_TRUE(fs::exists(folder.Path() / "savedgame.data")) << "the inspector only reads";

    std::ostringstream dumpOut, dumpErr;
    EXPECT_EQ(SaveViewer::Dump(folder.Path() / "savedgame.data", dumpOut, dumpErr), SaveViewer::ExitBadFile);
    EXPECT_NE(dumpErr.str().find("at offset"), std::string::npos) << dumpErr.str();
    // A failed dump leaves standard output empty instead of printing the objects read before the
    // error.
    EXPECT_EQ(dumpOut.str(), "");
    EXPECT_EQ(SaveViewer::Dump(folder.Path() / "missing", dumpOut, dumpErr), SaveViewer::ExitBadFile);
    EXPECT_EQ(SaveViewer::Show(folder.Path() / "missing", dumpOut, dumpErr), SaveViewer::ExitBadFile);
}

} // namespace
} // namespace quill
