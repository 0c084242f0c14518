/*
 * Checks how the biome table is put together from two JSON documents, a main one with terrain and
 * mountain numbers and a second one with river numbers, joined by position. The constants hold one
 * valid number list for each group, and small helpers wrap them into rows, so that a test changes
 * just the part it is about. Valid input is compared field by field, with colours converted from
 * hue, saturation and value. Bad input is checked through the error text, which has to name the
 * table, the row and the fault.
 */
#include "game/config/LevelBiomeConfigs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Called from outside namespace quill, so ToString must be found through the enum's class.
std::string BiomeName(quill::LevelBiomeConfig::LevelBiomeTypeEnum type) { return ToString(type); }

} // namespace

namespace quill {
namespace {

using Type = LevelBiomeConfig::LevelBiomeTypeEnum;

// Terrain 200°/80 %/50 %, a white grid, a green haze; strength 0.5, noise scale 0.02.
const std::string T = "200,80,50,0,0,100,120,100,40,0.5,0.02";
// Strength and noise scale, then the six gradient locations, which must lie from 0 to 1.
const std::string M = "1.5,0.03,0.1,0.2,0.3,0.4,0.5,0.6";
// Depth, water height, winding; a 150 % grey river and a 150 % green highlight; four locations.
const std::string R = "-2,0.25,3,0,0,150,120,100,150,0.1,0.2,0.3,0.4";

// The first argument is pasted in as raw JSON members, so a case can leave out the level or the
// biome or give them a wrong type. The number lists are put between quotes here.
std::string MainRow(const std::string& lAndB, const std::string& t = T, const std::string& m = M) {
    return "{" + lAndB + R"(, "t": ")" + t + R"(", "m": ")" + m + "\"}";
}
std::string RiverRow(const std::string& r = R) { return R"({"r": ")" + r + "\"}"; }

// Compares within 0.00001 because the expected channels are worked out by another route than the
// converted ones, and rounding may differ in the last digits.
void ExpectColor(const Color& actual, float r, float g, float b, float a) {
    EXPECT_NEAR(actual.r, r, 1e-5f);
    EXPECT_NEAR(actual.g, g, 1e-5f);
    EXPECT_NEAR(actual.b, b, 1e-5f);
    EXPECT_NEAR(actual.a, a, 1e-5f);
}

TEST(LevelBiomeConfigsTest, BuildsEachFieldFromItsNumber) {
    // The number lists hold mostly distinct values, so two fields read from swapped positions
    // would show up below.
    auto table = LevelBiomeConfigs::Parse("[" + MainRow(R"("l": 1, "b": "2")") + "]", "[" + RiverRow() + "]");
    ASSERT_TRUE(table.Ok()) << table.Error();
    const LevelBiomeConfig& row = table->Configs.at(0);
    EXPECT_EQ(row.id, 1);
    EXPECT_EQ(row.LevelBiomeType, Type::Grassland);
    EXPECT_FLOAT_EQ(row.terrainStrength, 0.5f);
    EXPECT_FLOAT_EQ(row.terrainNoiseScale, 0.02f);
    EXPECT_FLOAT_EQ(row.mountainStrength, 1.5f);
    EXPECT_FLOAT_EQ(row.mountainNoiseScale, 0.03f);
    const float gradient[] = {row.mountainGradientLocation1, row.mountainGradientLocation2,
                              row.mountainGradientLocation3, row.mountainGradientLocation4,
                              row.mountainGradientLocation5, row.mountainGradientLocation6};
    // The locations in the list rise by 0.1, so index i must hold 0.1 * (i + 1): the third is 0.3.
    // The float comparison allows for the rounding of that product.
    for (int i = 0; i < 6; ++i)
        EXPECT_FLOAT_EQ(gradient[i], 0.1f * static_cast<float>(i + 1)) << "gradient location " << i + 1;
    // The first river number is negative, and the depth keeps its sign.
    EXPECT_FLOAT_EQ(row.riverDepth, -2.0f);
    EXPECT_FLOAT_EQ(row.riverWaterHeight, 0.25f);
    EXPECT_FLOAT_EQ(row.riverWindingStrength, 3.0f);
    EXPECT_FLOAT_EQ(row.riverLocation1, 0.1f);
    EXPECT_FLOAT_EQ(row.riverLocation2, 0.2f);
    EXPECT_FLOAT_EQ(row.riverLocation3, 0.3f);
    EXPECT_FLOAT_EQ(row.riverLocation4, 0.4f);
}

TEST(LevelBiomeConfigsTest, ColoursAreHueDegreesAndPercentsAllowingGlow) {
    auto table = LevelBiomeConfigs::Parse("[" + MainRow(R"("l": 1, "b": "0")") + "]", "[" + RiverRow() + "]");
    ASSERT_TRUE(table.Ok()) << table.Error();
    const LevelBiomeConfig& row = table->Configs.at(0);
    // Hue 200° lies in the cyan-to-blue sector: (v(1-s), v(1-s·f), v) with f = 1/3.
    ExpectColor(row.terrainColor, 0.1f, 0.5f * (1.0f - 0.8f / 3.0f), 0.5f, 1.0f);
    // Saturation 0 makes the hue irrelevant: full value gives white.
    ExpectColor(row.gridColor, 1.0f, 1.0f, 1.0f, 1.0f);
    // Hue 120 at full saturation leaves green alone, with the value 40 % as 0.4. The list has no
    // number for the alpha of 0.1; it is the same for any row, while the other colours get 1.
    ExpectColor(row.fogColor, 0.0f, 0.4f, 0.0f, 0.1f);
    // A value of 150 % becomes 1.5 and is not cut to 1, so a river can be brighter than white.
    ExpectColor(row.riverColor, 1.5f, 1.5f, 1.5f, 1.0f);
    ExpectColor(row.riverHighlightColor, 0.0f, 1.5f, 0.0f, 1.0f);
}

TEST(LevelBiomeConfigsTest, BiomeTypeIsAnIntegerStringOrNumberAndElevenToTwentyAreWormholes) {
    struct Case {
        const char* b;
        Type expected;
        bool wormhole;
        const char* name;
    };
    // The first member is raw JSON, so quoted and bare numbers are both tried. Blanks inside the
    // string are trimmed, and 20.0 passes because it is whole, while 2.5 is refused in a later
    // test. The values 10, 11 and 20 lie at the edges of the wormhole range.
    const Case cases[] = {
        {R"("0")", Type::Grid, false, "Grid"},
        {R"("10")", Type::Rainbow, false, "Rainbow"},
        {"11", Type::Wormhole, true, "Wormhole"},
        {R"(" 16 ")", Type::SquareWormhole, true, "SquareWormhole"},
        {"20.0", Type::HexagonFissure, true, "HexagonFissure"},
    };
    for (const Case& c : cases) {
        auto table = LevelBiomeConfigs::Parse("[" + MainRow(std::string(R"("l": 1, "b": )") + c.b) + "]",
                                              "[" + RiverRow() + "]");
        ASSERT_TRUE(table.Ok()) << c.b << " -> " << table.Error();
        const LevelBiomeConfig& row = table->Configs.at(0);
        EXPECT_EQ(row.LevelBiomeType, c.expected) << c.b;
        EXPECT_EQ(row.IsWormhole(), c.wormhole) << c.b;
        // Goes through the helper outside the namespace, which compiles only if argument-dependent
        // lookup finds ToString.
        EXPECT_EQ(BiomeName(row.LevelBiomeType), c.name);
    }
    // 21 is one past the last type: the name function answers with a question mark for a value it
    // does not know.
    EXPECT_EQ(BiomeName(static_cast<Type>(21)), "?");
}

TEST(LevelBiomeConfigsTest, AScratchRowIsAllZero) {
    // A default-constructed row must be usable as a blank, so its fields have to be initialised
    // and not left undefined.
    LevelBiomeConfig scratch;
    EXPECT_EQ(scratch.id, 0);
    EXPECT_EQ(scratch.LevelBiomeType, Type::Grid);
    EXPECT_FALSE(scratch.IsWormhole());
    // Zero includes the alpha, so a blank colour is fully transparent and not opaque black.
    for (const Color* color : {&scratch.terrainColor, &scratch.gridColor, &scratch.fogColor, &scratch.riverColor,
                               &scratch.riverHighlightColor})
        ExpectColor(*color, 0, 0, 0, 0);
    EXPECT_EQ(scratch.terrainStrength, 0.0f);
    EXPECT_EQ(scratch.riverLocation4, 0.0f);
}

TEST(LevelBiomeConfigsTest, RowsLineUpByPositionAndTheFirstMatchingLevelWins) {
    // The levels stand in the order 2, 3, 1 under keys a, b, c, so neither the level nor the key
    // agrees with the position, and matching by either of them would give other river depths.
    std::string main = "{\"a\": " + MainRow(R"("l": 2, "b": "1")") + ", \"b\": " + MainRow(R"("l": 3, "b": "2")") +
                       ", \"c\": " + MainRow(R"("l": 1, "b": "3")") + "}";
    // Taking the text from the first comma on drops the depth, and the new digit takes its place:
    // the entries have depths 1, 2, 3 and 4 and are otherwise equal.
    std::string river = "[" + RiverRow("1" + R.substr(R.find(','))) + ", " + RiverRow("2" + R.substr(R.find(','))) +
                        ", " + RiverRow("3" + R.substr(R.find(','))) + ", " + RiverRow("4" + R.substr(R.find(','))) +
                        "]";
    auto table = LevelBiomeConfigs::Parse(main, river);
    ASSERT_TRUE(table.Ok()) << table.Error();
    ASSERT_EQ(table->Configs.size(), 3u) << "extra river entries are ignored";
    EXPECT_EQ(table->Configs[1].id, 3);
    // Row 1 is level 3 and takes river entry 1, whose depth is 2. Matching by level would have
    // given another entry.
    EXPECT_FLOAT_EQ(table->Configs[1].riverDepth, 2.0f);
    EXPECT_FLOAT_EQ(table->Configs[2].riverDepth, 3.0f);
    // The result points into the table itself, so it is good only as long as the table is neither
    // destroyed nor has its rows moved.
    EXPECT_EQ(table->GetLevelBiomeConfigForLevelID(1), &table->Configs[2]);
    // The fourth river entry does not create a level: rows come from the main document alone.
    EXPECT_EQ(table->GetLevelBiomeConfigForLevelID(4), nullptr);

    LevelBiomeConfigs byHand; // a parsed table never repeats a level
    // Three blank rows with the levels 1, 2, 1, so that two rows match and the earlier one must be
    // returned.
    byHand.Configs.resize(3);
    byHand.Configs[0].id = 1;
    byHand.Configs[1].id = 2;
    byHand.Configs[2].id = 1;
    EXPECT_EQ(byHand.GetLevelBiomeConfigForLevelID(1), &byHand.Configs[0]);
}

TEST(LevelBiomeConfigsTest, GetIdReadsLOrGivesMinusOne) {
    auto document = JsonDocument::Parse(R"([{"l": 7}, {}, {"l": "7"}])");
    ASSERT_TRUE(document.Ok());
    EXPECT_EQ(LevelBiomeConfig::GetId(document->Root().At(0)), 7);
    EXPECT_EQ(LevelBiomeConfig::GetId(document->Root().At(1)), -1);
    // The text 7 is not converted to a number here, so it counts as no level at all and gives -1,
    // although the biome member accepts both forms.
    EXPECT_EQ(LevelBiomeConfig::GetId(document->Root().At(2)), -1);
}

TEST(LevelBiomeConfigsTest, MalformedDocumentsFailNamingTableRowAndFault) {
    const std::string good = MainRow(R"("l": 1, "b": "1")");
    // Cutting at the last comma removes exactly one number, which leaves each of the three lists
    // one short of what it needs.
    const std::string t10 = T.substr(0, T.rfind(','));
    const std::string m7 = M.substr(0, M.rfind(','));
    const std::string r12 = R.substr(0, R.rfind(','));
    struct Case {
        std::string main;
        std::string river;
        std::vector<std::string> fragments;
    };
    // Each case gives the second main row, the second river entry and the text to look for. An
    // empty river string means that there is no second entry at all, which is a different fault
    // from an entry without its numbers. Limits are tried just outside the range, such as a
    // saturation of 101 or a water height of 1.25, and messages give the number's position in the
    // list, counted from 1.
    const Case cases[] = {
        {MainRow(R"("l": 2, "b": "1")"),
         "",
         {"LevelBiomes row 1 (l 2): ", "LevelBiomesRiver has no entry 1 (it has 1)"}},
        {MainRow(R"("l": 2, "b": "1")", t10), RiverRow(), {"row 1 (l 2)", "\"t\" has 10 numbers, needs 11"}},
        {R"({"l": 2, "b": "1", "m": ")" + M + "\"}", RiverRow(), {"row 1 (l 2)", "\"t\" is missing, needs 11"}},
        {MainRow(R"("l": 2, "b": "1")", "1,2,3,4,5,6,7,8,9,10,eleven"), RiverRow(), {"row 1 (l 2)", "\"t\" number 11"}},
        {MainRow(R"("l": 2, "b": "1")", T, m7), RiverRow(), {"row 1 (l 2)", "\"m\" has 7 numbers, needs 8"}},
        {R"({"l": 2, "b": "1", "t": ")" + T + "\"}", RiverRow(), {"row 1 (l 2)", "\"m\" is missing, needs 8"}},
        {R"({"l": 2, "b": "1", "t": ")" + T + R"(", "m": 5})", RiverRow(), {"row 1 (l 2)", "\"m\" is not a string"}},
        {MainRow(R"("l": 2, "b": "1")"), RiverRow(r12), {"row 1 (l 2)", "river \"r\" has 12 numbers, needs 13"}},
        {MainRow(R"("l": 2, "b": "1")"), "{}", {"row 1 (l 2)", "river \"r\" is missing"}},
        {MainRow(R"("l": 2, "b": "1")"), R"({"r": [1, 2]})", {"row 1 (l 2)", "river \"r\" is not a string"}},
        {MainRow(R"("l": 2, "b": "1")"), "7", {"row 1 (l 2)", "river entry is not a JSON object"}},
        {MainRow(R"("l": 2, "b": "21")"), RiverRow(), {"row 1 (l 2)", "\"b\" 21 is not a biome type"}},
        {MainRow(R"("l": 2, "b": -1)"), RiverRow(), {"row 1 (l 2)", "\"b\" -1 is not a biome type"}},
        {MainRow(R"("l": 2, "b": "x")"), RiverRow(), {"row 1 (l 2)", "\"b\" is not an integer"}},
        {MainRow(R"("l": 2, "b": 2.5)"), RiverRow(), {"row 1 (l 2)", "\"b\" is not an integer"}},
        {MainRow(R"("l": 2, "b": true)"), RiverRow(), {"row 1 (l 2)", "\"b\" is not an integer"}},
        {MainRow(R"("l": 2)"), RiverRow(), {"row 1 (l 2)", "\"b\" is missing"}},
        {MainRow(R"("l": "2", "b": "1")"), RiverRow(), {"LevelBiomes row 1: ", "\"l\" is not a 32-bit integer"}},
        {"[]", RiverRow(), {"LevelBiomes row 1: ", "not a JSON object"}},
        // Numbers the colour conversion and the ground cannot take.
        {MainRow(R"("l": 2, "b": "1")", "400,80,50,0,0,100,120,100,40,0.5,0.02"),
         RiverRow(),
         {"row 1 (l 2)", "\"t\" number 1 (hue) 400 is outside 0 to 360"}},
        {MainRow(R"("l": 2, "b": "1")", "200,80,50,0,101,100,120,100,40,0.5,0.02"),
         RiverRow(),
         {"row 1 (l 2)", "\"t\" number 5 (saturation) 101"}},
        {MainRow(R"("l": 2, "b": "1")", "200,80,50,0,0,100,120,100,1e30,0.5,0.02"),
         RiverRow(),
         {"row 1 (l 2)", "\"t\" number 9 (value) 1e+30 is outside 0 to 1000"}},
        {MainRow(R"("l": 2, "b": "1")", "-1,80,50,0,0,100,120,100,40,0.5,0.02"),
         RiverRow(),
         {"\"t\" number 1 (hue) -1"}},
        // A hue this large would overflow the colour conversion's integer sector.
        {MainRow(R"("l": 2, "b": "1")", "1e38,80,50,0,0,100,120,100,40,0.5,0.02"), RiverRow(), {"(hue) 1e+38"}},
        {MainRow(R"("l": 2, "b": "1")", T, "1.5,0.03,0.1,0.2,0.3,0.4,0.5,1.5"),
         RiverRow(),
         {"row 1 (l 2)", "\"m\" number 8 (position) 1.5 is outside 0 to 1"}},
        {MainRow(R"("l": 2, "b": "1")"),
         RiverRow("-2,1.25,3,0,0,150,120,100,150,0.1,0.2,0.3,0.4"),
         {"row 1 (l 2)", "river \"r\" number 2 (water height) 1.25"}},
        {MainRow(R"("l": 2, "b": "1")"),
         RiverRow("-2,0.25,3,0,0,150,120,100,1500,0.1,0.2,0.3,0.4"),
         {"row 1 (l 2)", "river \"r\" number 9 (value) 1500"}},
        {MainRow(R"("l": 2, "b": "1")"),
         RiverRow("-2,0.25,3,0,0,150,120,100,150,0.1,0.2,0.3,-0.4"),
         {"row 1 (l 2)", "river \"r\" number 13 (position) -0.4"}},
        // Levels 1 to N, each once.
        {MainRow(R"("l": 3, "b": "1")"), RiverRow(), {"row 1 (l 3)", "\"l\" 3 is out of range (the 2 rows"}},
        {MainRow(R"("l": 1, "b": "1")"), RiverRow(), {"row 1 (l 1)", "\"l\" 1 is taken by row 0"}},
        {MainRow(R"("b": "1")"), RiverRow(), {"LevelBiomes row 1: ", "\"l\" is missing"}},
    };
    for (const Case& c : cases) {
        // The first river entry is valid and belongs to the good first row, so the fault can only
        // come from the second row or its own river entry.
        std::string river = "[" + RiverRow() + (c.river.empty() ? "" : ", " + c.river) + "]";
        auto table = LevelBiomeConfigs::Parse("[" + good + ", " + c.main + "]", river);
        ASSERT_FALSE(table.Ok()) << c.main << " / " << c.river;
        // Checks for parts of the message and not the whole, so its wording can change between
        // them.
        for (const std::string& fragment : c.fragments)
            EXPECT_NE(table.Error().find(fragment), std::string::npos) << c.main << " -> " << table.Error();
    }
}

TEST(LevelBiomeConfigsTest, BadDocumentsFailNamingTheirTable) {
    const std::string main = "[" + MainRow(R"("l": 1, "b": "1")") + "]";
    const std::string river = "[" + RiverRow() + "]";
    struct Case {
        std::string main;
        std::string river;
        std::string expected;
    };
    // One document is valid in each case, so the name at the start of the message shows which of
    // the two was refused. A root that is valid JSON but neither an object nor an array is a fault
    // of its own, as is an empty table.
    const Case cases[] = {
        {"[", river, "LevelBiomes: not valid JSON"},          {main, "[{", "LevelBiomesRiver: not valid JSON"},
        {"\"x\"", river, "LevelBiomes: the root is neither"}, {main, "3", "LevelBiomesRiver: the root is neither"},
        {"{}", river, "LevelBiomes: the table has no rows"},
    };
    for (const Case& c : cases) {
        auto table = LevelBiomeConfigs::Parse(c.main, c.river);
        ASSERT_FALSE(table.Ok()) << c.expected;
        // rfind with a start of 0 can match at the very beginning only, so this tests that the
        // message starts with the text.
        EXPECT_EQ(table.Error().rfind(c.expected, 0), 0u) << table.Error();
    }
}

} // namespace
} // namespace quill
