// The player's last runs: a new run drops the oldest beyond twenty, damaged files are skipped
// with one line, and the fastest clear of each level and the best run are found among them.
#include "game/replay/ReplayLibrary.h"

#include "engine/core/Log.h"
#include "engine/input/InputRecordingFile.h"
#include "engine/platform/SaveWriter.h"
#include "support/SceneFixture.h"

#include <gtest/gtest.h>

#include <fstream>

namespace quill {
namespace {

std::string ReplayWith(const std::vector<LevelPace>& levels) {
    InputRecording run;
    run.build = "test";
    run.sections.emplace_back(GhostPaceSection::Name, GhostPaceSection::Write(levels));
    return InputRecordingFile::Write(run);
}

LevelPace Clear(int32_t level, uint32_t ms) {
    LevelPace pace;
    pace.levelId = level;
    pace.clearMs = ms;
    pace.shapes.push_back({0, 1, 0, 100, {200, 300}});
    return pace;
}

TEST(ReplayLibraryTest, KeepingARunDropsTheOldestBeyondTwenty) {
    TempFolder folder;
    for (int i = 0; i < 25; ++i) { // each run's file is on disk before the next run ends
        ReplayLibrary::Keep(folder.Path(), ReplayLibrary::FileNameFor(638'400'000'000'000'000 + i * 10'000'000, i),
                            ReplayWith({}));
        SaveWriter::Flush();
    }
    std::vector<std::filesystem::path> kept = ReplayLibrary::List(folder.Path());
    ASSERT_EQ(kept.size(), ReplayLibrary::KeptRuns);
    // Names sort by time: the first five are gone.
    EXPECT_EQ(kept.front().filename().string(), ReplayLibrary::FileNameFor(638'400'000'050'000'000, 5));
    EXPECT_EQ(kept.back().filename().string(), ReplayLibrary::FileNameFor(638'400'000'240'000'000, 24));
    EXPECT_EQ(ReplayLibrary::FileNameFor(638'400'000'000'000'000, 7), "20240104T212000.0000000Z-7.qreplay");
}

TEST(ReplayLibraryTest, DamagedRunsAreSkippedWithOneLineAndTheBestAreFound) {
    TempFolder folder;
    const auto name = [](int i) { return ReplayLibrary::FileNameFor(638'400'000'000'000'000 + i * 10'000'000, 1); };
    ReplayLibrary::Keep(folder.Path(), name(0), ReplayWith({Clear(1, 9000), Clear(2, 20000)}));
    ReplayLibrary::Keep(folder.Path(), name(1), ReplayWith({Clear(1, 7000)}));
    ReplayLibrary::Keep(folder.Path(), name(2), ReplayWith({Clear(1, 8000), Clear(2, 18000)}));
    ReplayLibrary::Keep(folder.Path(), name(3), "QRPL not a replay");
    SaveWriter::Flush();
    LogCapture log;
    const std::vector<ReplayLibrary::KeptRun> runs = ReplayLibrary::Load(folder.Path());
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(log.Count("skipped"), 1) << (log.Lines().empty() ? "" : log.Lines()[0]);

    const auto fastest = ReplayLibrary::FastestClears(runs);
    ASSERT_EQ(fastest.size(), 2u);
    EXPECT_EQ(fastest.at(1)->clearMs, 7000u);
    EXPECT_EQ(fastest.at(2)->clearMs, 18000u);

    // The best run cleared the highest level, the fastest of those that did.
    const LevelPace* clear = nullptr;
    const ReplayLibrary::KeptRun* best = ReplayLibrary::BestRun(runs, &clear);
    ASSERT_NE(best, nullptr);
    EXPECT_EQ(best->path.filename().string(), name(2));
    EXPECT_EQ(clear->levelId, 2);
    EXPECT_EQ(ReplayLibrary::BestRun({}), nullptr);
}

} // namespace
} // namespace quill
