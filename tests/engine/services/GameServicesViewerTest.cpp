// What quillrun-services prints: the profile, each board's rows, the achievements and the last
// analytics lines of a data folder; that show only reads; and set-name.
#include "engine/services/GameServicesViewer.h"

#include "engine/services/GameServicesStore.h"
#include "support/SceneFixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace quill {
namespace {

namespace fs = std::filesystem;

// The file name is the one the viewer looks for in a data folder. The clock always gives tick 0,
// which is printed as 0001-01-01T00:00:00Z, so the expected dates are fixed.
GameServicesStore::Options InFolder(const fs::path& folder) {
    GameServicesStore::Options options;
    options.file = folder / GameServicesStore::FileName;
    options.defaultUserName = "Ada";
    options.clock = [] { return int64_t{0}; };
    return options;
}

struct Printed {
    int exitCode;
    std::string out;
    std::string err;
};

Printed Show(const fs::path& folder) {
    std::ostringstream out, err;
    const int exitCode = GameServicesViewer::Show(folder, out, err);
    return {exitCode, out.str(), err.str()};
}

TEST(GameServicesViewerTest, ShowPrintsTheProfileTheBoardsTheAchievementsAndTheLastAnalyticsLines) {
    TempFolder folder;
    {
        // The block closes the store before the viewer opens the same file. Bea's 30 beats Ada's
        // 12, which puts Ada in second place.
        GameServicesStore store(InFolder(folder.Path()));
        ASSERT_TRUE(store.ReportScore("normal", 12));
        ASSERT_TRUE(store.ReportRivalScore("Bea", "normal", 30));
        ASSERT_TRUE(store.ReportProgress("game_completed", 100.0));
        ASSERT_TRUE(store.ReportProgress("shape_completed_10", 40.0));
    }
    fs::create_directories(GameServicesViewer::AnalyticsLog(folder.Path()).parent_path());
    {
        std::ofstream log(GameServicesViewer::AnalyticsLog(folder.Path()));
        // These 30 lines and the one with the bell make 31. The last 20 are therefore seq 12 to 30
        // plus the bell line, and seq 11 is the first one left out.
        for (int i = 1; i <= 30; ++i)
            log << R"({"name":"level_start","seq":)" << i << "}\n";
        // The control byte comes out as a question mark, so that printing a log can't send control
        // codes to the terminal.
        log << "bell\x07\n";
    }
    Printed shown = Show(folder.Path());
    EXPECT_EQ(shown.exitCode, 0) << shown.err;
    for (const char* expected : {"User name: Ada", "Leaderboard normal (best 2):", "    1  Bea", "    2  Ada",
                                 "      12  0001-01-01T00:00:00Z  (you)", "Achievements (2):", "game_completed",
                                 "100.0%  unlocked 0001-01-01T00:00:00Z", " 40.0%", "Analytics: the last 20 lines of",
                                 R"("seq":12})", R"("seq":30})", "bell?"})
        EXPECT_NE(shown.out.find(expected), std::string::npos) << expected << "\n" << shown.out;
    EXPECT_EQ(shown.out.find(R"("seq":11})"), std::string::npos) << "only the last 20 lines";
}

TEST(GameServicesViewerTest, ShowSaysWhatIsMissingAndOnlyReadsAnUnusableFile) {
    TempFolder folder;
    Printed empty = Show(folder.Path());
    EXPECT_EQ(empty.exitCode, 0);
    EXPECT_NE(empty.out.find("Game services: no database at"), std::string::npos) << empty.out;
    EXPECT_NE(empty.out.find("Analytics: no log at"), std::string::npos) << empty.out;
    EXPECT_FALSE(fs::exists(folder.Path() / GameServicesStore::FileName)) << "show makes nothing";

    const fs::path file = folder.Path() / GameServicesStore::FileName;
    // The temporary stream closes here, so the viewer finds the complete bad file.
    std::ofstream(file) << "not a database";
    Printed bad = Show(folder.Path());
    EXPECT_EQ(bad.exitCode, GameServicesViewer::ExitBadFile);
    EXPECT_NE(bad.err.find("cannot be opened"), std::string::npos) << bad.err;
    // Counts the folder's entries: the bad file must still be the only one.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator()), 1)
        << "nothing moved aside or added";
}

TEST(GameServicesViewerTest, SetNameRenamesTheProfileAsTheGameWould) {
    TempFolder folder;
    std::ostringstream out, err;
    // The folder is empty, so the name is stored without a game having run first. Spaces at the
    // ends are removed and runs inside shrink to one.
    EXPECT_EQ(GameServicesViewer::SetName(folder.Path(), "  Grace   Hopper ", out, err), 0) << err.str();
    EXPECT_EQ(out.str(), "User name: Grace Hopper\n");
    // A name of control characters alone is refused, and the Show below proves that the earlier
    // name stays. The text in out was compared before this call because the stream keeps growing.
    EXPECT_EQ(GameServicesViewer::SetName(folder.Path(), "\x01\x02", out, err), GameServicesViewer::ExitBadFile);
    EXPECT_NE(Show(folder.Path()).out.find("User name: Grace Hopper"), std::string::npos);
}

} // namespace
} // namespace quill
