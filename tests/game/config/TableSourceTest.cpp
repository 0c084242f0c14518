#include "game/config/TableSource.h"

#include "engine/core/Log.h"
#include "game/config/LevelBiomeConfigs.h"
#include "game/config/LevelConfigs.h"

#include <gtest/gtest.h>

#include <string>

namespace quill {
namespace {

using Rule = RemoteTextRule;

TEST(TableSourceTest, EachKeyHasItsAcceptanceRule) {
    EXPECT_EQ(RemoteTextRuleForKey("Level_Configs"), Rule::LongerThanTenCharacters);
    EXPECT_EQ(RemoteTextRuleForKey("ChaserAI_Configs"), Rule::LongerThanTenCharacters);
    EXPECT_EQ(RemoteTextRuleForKey("Level_Biomes_River"), Rule::LongerThanTenCharacters);
    EXPECT_EQ(RemoteTextRuleForKey("Level_Biomes"), Rule::NonEmpty);
}

TEST(TableSourceTest, RemoteTextReplacesTheShippedOneOnlyWhenItPassesTheRule) {
    const std::string shipped = R"([{"id": 1, "s": ["3,1"]}])";
    struct Case {
        std::string remote;
        Rule rule;
        bool fromRemote;
    };
    const Case cases[] = {
        {"{}", Rule::LongerThanTenCharacters, false},
        {"[        ]", Rule::LongerThanTenCharacters, false}, // exactly 10
        {"[         ]", Rule::LongerThanTenCharacters, true}, // 11
        // Seven characters in twelve bytes: characters are counted, not bytes.
        {"\"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\"", Rule::LongerThanTenCharacters, false},
        {"", Rule::LongerThanTenCharacters, false},
        {"[]", Rule::NonEmpty, true},
        {"", Rule::NonEmpty, false},
        // The service hands back the default for an absent key: that is not a remote table.
        {shipped, Rule::LongerThanTenCharacters, false},
        {shipped, Rule::NonEmpty, false},
    };
    for (const Case& c : cases) {
        TableText chosen = ChooseTableText(shipped, c.remote, c.rule);
        EXPECT_EQ(chosen.fromRemote, c.fromRemote) << "'" << c.remote << "'";
        EXPECT_EQ(chosen.text, c.fromRemote ? c.remote : shipped) << "'" << c.remote << "'";
    }
}

auto ParseLevels = [](std::string_view text) { return LevelConfigs::Parse(text, "Level_Configs"); };

TEST(TableSourceTest, AnAcceptedRemoteTableIsUsed) {
    LogCapture log;
    auto table = LoadTable("Level_Configs", R"([{"id": 1}])", R"([{"id": 1}, {"id": 2}])", ParseLevels);
    ASSERT_TRUE(table.Ok()) << table.Error();
    EXPECT_EQ(table->Configs.size(), 2u);
    EXPECT_TRUE(log.Lines().empty());
}

TEST(TableSourceTest, AShortRemoteTableLeavesTheShippedOneWithoutALogLine) {
    LogCapture log;
    auto table = LoadTable("Level_Configs", R"([{"id": 1}])", "{}", ParseLevels);
    ASSERT_TRUE(table.Ok()) << table.Error();
    EXPECT_EQ(table->Configs.size(), 1u);
    EXPECT_TRUE(log.Lines().empty());
}

TEST(TableSourceTest, AMalformedRemoteTableIsRejectedWithOneLine) {
    LogCapture log;
    auto table = LoadTable("Level_Configs", R"([{"id": 1}])", R"([{"id": 1, "s": ["5;2"]}])", ParseLevels);
    ASSERT_TRUE(table.Ok()) << table.Error();
    EXPECT_EQ(table->Configs.size(), 1u);
    ASSERT_EQ(log.Lines().size(), 1u);
    const std::string& line = log.Lines()[0];
    EXPECT_EQ(line.rfind("Remote Level_Configs rejected: Level_Configs row 0 (id 1): \"s\" element 0", 0), 0u) << line;
    EXPECT_NE(line.find("; using the shipped table"), std::string::npos) << line;
}

TEST(TableSourceTest, AFailingShippedTableIsTheCallersError) {
    LogCapture log;
    auto table = LoadTable("Level_Configs", "[3]", "{}", ParseLevels);
    ASSERT_FALSE(table.Ok());
    EXPECT_NE(table.Error().find("Level_Configs row 0"), std::string::npos) << table.Error();
    EXPECT_TRUE(log.Lines().empty()) << "no remote text was tried";
}

// `count` plain biome rows for levels 1 to `count`.
std::string BiomeRows(int count) {
    std::string rows = "[";
    for (int l = 1; l <= count; ++l)
        rows += std::string(l > 1 ? ", " : "") + R"({"l": )" + std::to_string(l) +
                R"(, "b": "1", "t": "0,0,0,0,0,0,0,0,0,0,0", "m": "0,0,0,0,0,0,0,0"})";
    return rows + "]";
}
// River entries with a depth of `depth`, to tell which river document was used.
std::string RiverRows(int count, int depth) {
    std::string rows = "[";
    for (int k = 0; k < count; ++k)
        rows += std::string(k > 0 ? ", " : "") + R"({"r": ")" + std::to_string(depth) + R"(,0,0,0,0,0,0,0,0,0,0,0,0"})";
    return rows + "]";
}

auto ParseBiomes = [](std::string_view text, std::string_view river) {
    return LevelBiomeConfigs::Parse(text, river, "Level_Biomes", "Level_Biomes_River");
};

Result<LevelBiomeConfigs> LoadBiomes(const std::string& remote, const std::string& remoteRiver) {
    return LoadTablePair("Level_Biomes", BiomeRows(1), remote, "Level_Biomes_River", RiverRows(1, 1), remoteRiver,
                         ParseBiomes);
}

TEST(TableSourceTest, BiomeDocumentsFollowTheirOwnRules) {
    LogCapture log;
    // A short but non-empty main document replaces the shipped one; a short river does not.
    auto shortMain = LoadBiomes(R"({"a": {"l": 1, "b": "11", "t": "0,0,0,0,0,0,0,0,0,0,0", "m": "0,0,0,0,0,0,0,0"}})",
                                R"([{"r":""}])");
    ASSERT_TRUE(shortMain.Ok()) << shortMain.Error();
    EXPECT_TRUE(shortMain->Configs[0].IsWormhole());
    EXPECT_FLOAT_EQ(shortMain->Configs[0].riverDepth, 1.0f);

    auto remoteRiver = LoadBiomes(BiomeRows(1), RiverRows(1, 7));
    ASSERT_TRUE(remoteRiver.Ok()) << remoteRiver.Error();
    EXPECT_FLOAT_EQ(remoteRiver->Configs[0].riverDepth, 7.0f);
    EXPECT_TRUE(log.Lines().empty());
}

TEST(TableSourceTest, ARemoteBiomeDocumentThatDoesNotFitFallsBackToTheShippedPair) {
    LogCapture log;
    // Two remote rows against the one shipped river entry, and a remote river that is fine alone.
    auto table = LoadBiomes(BiomeRows(2), RiverRows(1, 7));
    ASSERT_TRUE(table.Ok()) << table.Error();
    ASSERT_EQ(table->Configs.size(), 1u);
    EXPECT_FLOAT_EQ(table->Configs[0].riverDepth, 1.0f);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].rfind("Remote Level_Biomes and Level_Biomes_River rejected: Level_Biomes row 1 (l 2): "
                                   "Level_Biomes_River has no entry 1",
                                   0),
              0u)
        << log.Lines()[0];

    log.Clear();
    auto riverOnly = LoadBiomes(BiomeRows(1), R"([{"r": "1,2,3"}])");
    ASSERT_TRUE(riverOnly.Ok()) << riverOnly.Error();
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].rfind("Remote Level_Biomes_River rejected: ", 0), 0u) << log.Lines()[0];
}

} // namespace
} // namespace quill
