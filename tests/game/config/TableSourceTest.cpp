/*
 * Covers the choice between a table shipped with the game and a remote text for the same key. A
 * remote text must first pass its key's acceptance rule and then parse. Failing the rule leaves
 * the shipped table in place silently, while failing to parse also logs one line naming the key. A
 * failing shipped table is returned to the caller as an error. The biome and river documents are
 * judged by separate rules but parsed as a pair, so they stand or fall together.
 */
#include "game/config/TableSource.h"

#include "engine/core/Log.h"
#include "game/config/LevelBiomeConfigs.h"
#include "game/config/LevelConfigs.h"

#include <gtest/gtest.h>

#include <string>

namespace quill {
namespace {

using Rule = RemoteTextRule;

// Level_Biomes alone takes any non-empty text; the other three keys need at least 11 characters.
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
        // The flag matters beyond the text itself: when remote and shipped texts are equal, only
        // it shows that the choice counts as shipped.
        EXPECT_EQ(chosen.fromRemote, c.fromRemote) << "'" << c.remote << "'";
        EXPECT_EQ(chosen.text, c.fromRemote ? c.remote : shipped) << "'" << c.remote << "'";
    }
}

TEST(TableSourceTest, AnAcceptedRemoteTableIsUsed) {
    LogCapture log;
    auto table = LoadTable("Level_Configs", R"([{"id": 1, "s": ["3,1"]}])",
                           R"([{"id": 1, "s": ["3,1"]}, {"id": 2, "s": ["3,1"]}])", &LevelConfigs::Parse);
    ASSERT_TRUE(table.Ok()) << table.Error();
    EXPECT_EQ(table->Configs.size(), 2u);
    EXPECT_TRUE(log.Lines().empty());
}

// "{}" has two characters and fails the length rule, so it never reaches the parser and there is
// nothing to log.
TEST(TableSourceTest, AShortRemoteTableLeavesTheShippedOneWithoutALogLine) {
    LogCapture log;
    auto table = LoadTable("Level_Configs", R"([{"id": 1, "s": ["3,1"]}])", "{}", &LevelConfigs::Parse);
    ASSERT_TRUE(table.Ok()) << table.Error();
    EXPECT_EQ(table->Configs.size(), 1u);
    EXPECT_TRUE(log.Lines().empty());
}

// Each remote text is long enough to be tried and then fails in the parser. Rows are counted from
// 0 in the message, so the second row, with id 3, is "row 1 (id 3)".
TEST(TableSourceTest, ARejectedRemoteTableIsNamedByItsKeyInOneLine) {
    const std::string shipped = R"([{"id": 1, "s": ["3,1"]}])";
    struct Case {
        std::string remote;
        std::string expected;
    };
    const Case cases[] = {
        {R"([{"id": 1, "s": ["5;2"]}])", "Remote Level_Configs rejected: row 0 (id 1): \"s\" element 0"},
        {R"([{"id": 1, "s": ["3,1"]}, {"id": 3, "s": ["3,1"]}])",
         "Remote Level_Configs rejected: row 1 (id 3): \"id\" 3 is out of range"},
        {R"([{"id": 1, "s": ["3,1"]]])", "Remote Level_Configs rejected: not valid JSON at byte"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        auto table = LoadTable("Level_Configs", shipped, c.remote, &LevelConfigs::Parse);
        ASSERT_TRUE(table.Ok()) << table.Error();
        EXPECT_EQ(table->Configs.size(), 1u);
        ASSERT_EQ(log.Lines().size(), 1u) << c.remote;
        const std::string& line = log.Lines()[0];
        // rfind with position 0 can match only at the start, which makes this a starts-with check
        // that leaves the rest of the message free.
        EXPECT_EQ(line.rfind(c.expected, 0), 0u) << line;
        EXPECT_NE(line.find("; using the shipped table"), std::string::npos) << line;
    }
}

TEST(TableSourceTest, AFailingShippedTableIsTheCallersError) {
    LogCapture log;
    // "{}" is too short to be tried, so the error comes from the shipped text alone.
    auto table = LoadTable("Level_Configs", "[3]", "{}", &LevelConfigs::Parse);
    ASSERT_FALSE(table.Ok());
    EXPECT_EQ(table.Error().rfind("row 0: ", 0), 0u) << "the caller adds the resource: " << table.Error();
    EXPECT_TRUE(log.Lines().empty()) << "no remote text was tried";
}

// `count` plain biome rows for levels 1 to `count`.
std::string BiomeRows(int count) {
    // The "b" value "1" makes a plain level; the wormhole test further down uses "11".
    std::string rows = "[";
    for (int l = 1; l <= count; ++l)
        rows += std::string(l > 1 ? ", " : "") + R"({"l": )" + std::to_string(l) +
                R"(, "b": "1", "t": "0,0,0,0,0,0,0,0,0,0,0", "m": "0,0,0,0,0,0,0,0"})";
    return rows + "]";
}
// River entries with a depth of `depth`, to tell which river document was used.
std::string RiverRows(int count, int depth) {
    // The depth is the first number of "r" and the rest are zeros, so riverDepth alone reveals the
    // source.
    std::string rows = "[";
    for (int k = 0; k < count; ++k)
        rows += std::string(k > 0 ? ", " : "") + R"({"r": ")" + std::to_string(depth) + R"(,0,0,0,0,0,0,0,0,0,0,0,0"})";
    return rows + "]";
}

// The shipped side has one biome row and, by default, one river entry of depth 1. Each source
// carries both names: the key for log lines about remote text and the resource path for errors in
// the shipped one.
Result<LevelBiomeConfigs> LoadBiomes(const std::string& remote, const std::string& remoteRiver,
                                     const std::string& shippedRiver = RiverRows(1, 1)) {
    const std::string shipped = BiomeRows(1);
    return LoadTablePair({"Level_Biomes", "JSON/LevelBiomes", shipped, remote},
                         {"Level_Biomes_River", "JSON/LevelBiomesRiver", shippedRiver, remoteRiver},
                         &LevelBiomeConfigs::Parse);
}

// The remote river [{"r":""}] is exactly 10 characters, one too few, so the shipped depth of 1
// remains beside the remote wormhole row. The main document also shows that rows may come as
// members of an object.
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

// Both remote texts pass their rules, but row 1 has no river entry. The pair is dropped as a
// whole, so the depth goes back to 1 even though the river of depth 7 would fit a single row.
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
    // The remote main text equals the shipped one and so does not count as remote, which is why
    // the message names only the river key.
    auto riverOnly = LoadBiomes(BiomeRows(1), R"([{"r": "1,2,3"}])");
    ASSERT_TRUE(riverOnly.Ok()) << riverOnly.Error();
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].rfind("Remote Level_Biomes_River rejected: Level_Biomes row 0 (l 1): river ", 0), 0u)
        << log.Lines()[0];
}

// Neither remote text is tried: the main one equals the shipped text and "[]" is too short for a
// river. The empty shipped river is thus at fault, and the error gives its resource path, not its
// key.
TEST(TableSourceTest, AFailingShippedBiomePairNamesTheResourceAtFault) {
    LogCapture log;
    auto table = LoadBiomes(BiomeRows(1), "[]", "[]");
    ASSERT_FALSE(table.Ok());
    EXPECT_EQ(table.Error(), "JSON/LevelBiomesRiver: the table has no rows");
    EXPECT_TRUE(log.Lines().empty());
}

} // namespace
} // namespace quill
