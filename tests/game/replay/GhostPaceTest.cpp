// The pace of a cleared level: where a ghost is at each moment of a shape, and the section that
// keeps the paces in a replay, which reads back as written or is refused when damaged.
#include "game/replay/GhostPace.h"

#include <gtest/gtest.h>

namespace quill {
namespace {

TEST(GhostPaceTest, AGhostMovesFromTheEntryCornerByCornerAtTheRecordedTimes) {
    ShapePace pace;
    pace.enterMs = 1000;
    pace.cornerMs = {1500, 1500, 3000};
    struct Case {
        float ms;
        float corners;
    };
    const Case cases[] = {
        {0.0f, 0.0f},    {1000.0f, 0.0f}, // before the finger entered, nothing
        {1250.0f, 0.5f}, {1500.0f, 2.0f}, // two corners reached in the same moment
        {2250.0f, 2.5f}, {3000.0f, 3.0f}, {99999.0f, 3.0f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(pace.CornersAt(c.ms), c.corners) << c.ms << " ms";
    EXPECT_FLOAT_EQ(ShapePace{}.CornersAt(5000.0f), 0.0f);
}

TEST(GhostPaceTest, TheSectionReadsBackAsWrittenAndRefusesDamage) {
    LevelPace level{3, 2, 41250, 9001, 1, {}};
    level.shapes.push_back({0, 1, 0, 800, {1200, 1900, 2400}});
    level.shapes.push_back({0, 1, 1, 300, {700, 1000}});
    level.shapes.push_back({3, 2, 0, 1500, {2500, 4000, 5200, 6100}});
    const std::vector<LevelPace> levels{level, LevelPace{4, 1, 1, 2, 0, {}}};
    const std::string bytes = GhostPaceSection::Write(levels);
    Result<std::vector<LevelPace>> read = GhostPaceSection::Read(bytes);
    ASSERT_TRUE(read) << read.Error();
    ASSERT_EQ(read->size(), 2u);
    const LevelPace& back = (*read)[0];
    EXPECT_EQ(back.levelId, 3);
    EXPECT_EQ(back.difficulty, 2);
    EXPECT_EQ(back.clearMs, 41250u);
    EXPECT_EQ(back.loadFrame, 9001u);
    EXPECT_EQ(back.livesLost, 1);
    ASSERT_EQ(back.shapes.size(), 3u);
    const ShapePace* boss = back.Find(3, 2, 0);
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(boss->enterMs, 1500u);
    EXPECT_EQ(boss->cornerMs, (std::vector<uint32_t>{2500, 4000, 5200, 6100}));
    EXPECT_EQ(back.Find(0, 1, 1)->cornerMs, (std::vector<uint32_t>{700, 1000}));
    EXPECT_EQ(back.Find(0, 2, 0), nullptr);

    EXPECT_FALSE(GhostPaceSection::Read(bytes.substr(0, bytes.size() - 1)));
    EXPECT_FALSE(GhostPaceSection::Read(bytes + "x"));
    EXPECT_FALSE(GhostPaceSection::Read("\xFF\xFF\xFF\xFF\x0F"));
}

} // namespace
} // namespace quill
