/*
 * Checks the level table: short strings such as 5,2 expand into lists of shapes, missing lists and
 * members are filled in, and levels are looked up by id. Most tests push one row through a helper
 * and compare the resulting lists by their point counts. The rest parse whole tables, to check row
 * order, the text of errors, the name a caller gives the table, and the limits on points and
 * shapes.
 */
#include "game/config/LevelConfigs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quill {
namespace {

using Type = LevelShapeTypeEnum;

// Reduces a list to its point counts, in order, so that a whole expansion can be compared with one
// vector and a failure prints both.
std::vector<int32_t> PointsOf(const std::vector<LevelShapeConfig>& shapes) {
    std::vector<int32_t> points;
    for (const LevelShapeConfig& shape : shapes)
        points.push_back(shape.Points);
    return points;
}

// The row is returned by value because the table ends with this function. If parsing fails, the
// failure is recorded and a default row comes back, so the caller's checks run on without touching
// a missing table. An ASSERT could not be used here, as it needs a function that returns void.
LevelConfig ParseRow(const std::string& rowJson) {
    auto table = LevelConfigs::Parse("[" + rowJson + "]");
    EXPECT_TRUE(table.Ok()) << table.Error();
    return table.Ok() ? table->Configs.at(0) : LevelConfig();
}

TEST(LevelConfigsTest, ShapeStringsExpandInOrderAndDeriveBossAndUnderlings) {
    // Each string is points, then count: 5,2 gives 5, 5 and 7,1 adds a 7. With no boss list, the
    // boss is one shape with the row's highest point count, 7, and its underlings are four of the
    // same.
    LevelConfig derived = ParseRow(R"({"id": 1, "s": ["5,2", "7,1"], "m": 0.25})");
    EXPECT_EQ(derived.id, 1);
    EXPECT_EQ(PointsOf(derived.StandardShapes), (std::vector<int32_t>{5, 5, 7}));
    EXPECT_EQ(derived.GetNumMaxPoints(), 7);
    EXPECT_EQ(PointsOf(derived.BossShapes), (std::vector<int32_t>{7}));
    EXPECT_EQ(PointsOf(derived.BossUnderlingShapes), (std::vector<int32_t>{7, 7, 7, 7}));
    EXPECT_FLOAT_EQ(derived.MovementSpeed, 0.25f);

    // Lists that are given replace the derived ones completely: the boss list is 3, 3, 4 although
    // the largest standard shape has 9 points. Blanks around the two integers are trimmed.
    LevelConfig given = ParseRow(R"({"id": 1, "s": ["9,1", "3,2"], "b": ["3,2", "4,1"], "bu": [" 6 , 1 "]})");
    EXPECT_EQ(PointsOf(given.StandardShapes), (std::vector<int32_t>{9, 3, 3}));
    EXPECT_EQ(given.GetNumMaxPoints(), 9) << "the largest shape, not the last";
    EXPECT_EQ(PointsOf(given.BossShapes), (std::vector<int32_t>{3, 3, 4}));
    EXPECT_EQ(PointsOf(given.BossUnderlingShapes), (std::vector<int32_t>{6}));
}

TEST(LevelConfigsTest, CountsBelowOneAddNothing) {
    // A count of 0 or -2 is valid and adds no shape, so just the 3 remains. The highest point
    // count comes from what was expanded, which is why the underlings are 3 and not 6.
    LevelConfig counts = ParseRow(R"({"id": 1, "s": ["4,0", "6,-2", "3,1"], "bu": ["8,0"]})");
    EXPECT_EQ(PointsOf(counts.StandardShapes), (std::vector<int32_t>{3}));
    EXPECT_EQ(PointsOf(counts.BossUnderlingShapes), (std::vector<int32_t>{3, 3, 3, 3}))
        << "a list that expands to nothing is derived like an absent one";
}

TEST(LevelConfigsTest, ARowOfOnlyIdAndShapesTakesTheDefaults) {
    LevelConfig row = ParseRow(R"({"id": 1, "s": ["2,1"]})");
    EXPECT_EQ(PointsOf(row.BossShapes), (std::vector<int32_t>{2}));
    EXPECT_EQ(PointsOf(row.BossUnderlingShapes), (std::vector<int32_t>{2, 2, 2, 2}));
    EXPECT_EQ(row.AllowedShapeTypes, (std::vector<Type>{Type::Open}));
    // A missing speed is 0, not an error, so code that uses the row has to cope with that value.
    EXPECT_EQ(row.MovementSpeed, 0.0f);
    // A default row has no shapes and must answer 0 and not read from an empty list. Parse itself
    // refuses such a row.
    EXPECT_EQ(LevelConfig().GetNumMaxPoints(), 0) << "a row without standard shapes";
}

TEST(LevelConfigsTest, AllowedShapeTypesKeepFirstAppearanceWithoutDuplicates) {
    struct Case {
        const char* members;
        std::vector<Type> expected;
    };
    // The string is split at commas, unknown letters are dropped, and a type is added when first
    // met. For o,c,f,c,o that gives open, closed, filled. When nothing usable is left, the result
    // is open alone, so the list is never empty in these cases.
    const Case cases[] = {
        {R"("r": "c,x,c")", {Type::Closed}},
        {R"("m": 0)", {Type::Open}},
        {R"("r": "")", {Type::Open}},
        {R"("r": "x,,y")", {Type::Open}},
        {R"("r": "f,o")", {Type::Filled, Type::Open}},
        {R"("r": "o,c,f,c,o")", {Type::Open, Type::Closed, Type::Filled}},
        // Pieces must be exactly one letter: " f" and "C" are unknown pieces.
        {R"("r": "c, f,C")", {Type::Closed}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseRow(std::string(R"({"id": 1, "s": ["3,1"], )") + c.members + "}").AllowedShapeTypes, c.expected)
            << c.members;
}

TEST(LevelConfigsTest, ObjectAndArrayRootsGiveRowsInDocumentOrder) {
    // Neither the keys z, a, m nor the ids 2, 1, 3 are sorted, so any reordering while reading
    // would show.
    auto object = LevelConfigs::Parse(
        R"({"z": {"id": 2, "s": ["3,1"]}, "a": {"id": 1, "s": ["3,1"]}, "m": {"id": 3, "s": ["3,1"]}})");
    auto array = LevelConfigs::Parse(R"([{"id": 2, "s": ["3,1"]}, {"id": 1, "s": ["3,1"]}, {"id": 3, "s": ["3,1"]}])");
    // Both tables go through the same checks, since the form of the root must make no difference
    // to the rows.
    for (const auto* table : {&object, &array}) {
        ASSERT_TRUE(table->Ok()) << table->Error();
        ASSERT_EQ((*table)->Configs.size(), 3u);
        EXPECT_EQ((*table)->Configs[0].id, 2);
        EXPECT_EQ((*table)->Configs[1].id, 1);
        EXPECT_EQ((*table)->Configs[2].id, 3);
    }
}

TEST(LevelConfigsTest, LookupTakesTheFirstMatchingRowAndHasNoFallback) {
    // Built by hand: a parsed table never repeats an id.
    LevelConfigs table;
    // Two rows share id 1, with 3 and 9 points, so the value returned tells which of them was
    // found.
    for (auto [id, points] : {std::pair{1, 3}, {2, 6}, {1, 9}}) {
        LevelConfig row;
        row.id = id;
        row.StandardShapes = {LevelShapeConfig{points}};
        table.Configs.push_back(row);
    }
    const LevelConfig* first = table.GetLevelConfigForLevelID(1);
    ASSERT_NE(first, nullptr);
    // Compares addresses: the lookup gives the row inside the table and not a copy.
    EXPECT_EQ(first, &table.Configs[0]);
    EXPECT_EQ(table.GetNumMaxPointsForLevelID(1), 3);
    EXPECT_EQ(table.GetNumMaxPointsForLevelID(2), 6);
    EXPECT_EQ(table.GetLevelConfigForLevelID(3), nullptr);
    EXPECT_EQ(table.GetLevelConfigForLevelID(-1), nullptr);
    // The two lookups differ for an unknown level: the row is null, but the point count falls back
    // to 2, the fewest points a shape may have. An empty table gives the same answer.
    EXPECT_EQ(table.GetNumMaxPointsForLevelID(3), 2);
    EXPECT_EQ(LevelConfigs().GetNumMaxPointsForLevelID(1), 2);
}

TEST(LevelConfigsTest, MalformedDocumentsFailNamingTableRowAndFault) {
    // Holds a whole document and the pieces that must all appear in its message. A row with a
    // readable id is named by position and id, as in row 1 (id 2), and one without by its position
    // alone.
    struct Case {
        const char* json;
        std::vector<std::string> fragments;
    };
    // The bad row sits behind a good one so that its position is checked too.
    const Case cases[] = {
        {R"([{"id": 1, "s": ["3,1"]}, {"id": 2, "s": ["5;2"]}])",
         {"Levels row 1 (id 2): ", "\"s\" element 0", "5;2", "not two integers"}},
        {R"([{"id": 1, "s": ["3,1"]}, {"id": 2, "s": ["5,2,1"]}])",
         {"Levels row 1 (id 2): ", "\"s\"", "not two integers"}},
        {R"([{"id": 1, "s": ["3,1"]}, {"id": 2, "s": ["3,1", "5,"]}])",
         {"row 1 (id 2)", "\"s\" element 1", "not two integers"}},
        {R"([{"id": 1, "s": ["3,1"]}, {"id": 2, "s": [",2"]}])", {"row 1 (id 2)", "not two integers"}},
        {R"([{"id": 1, "s": ["3,1"]}, {"id": 2, "s": ["5.5,2"]}])", {"row 1 (id 2)", "not two integers"}},
        {R"([{"id": 1, "s": ["3,1"]}, {"id": 2, "s": ["5 2"]}])", {"row 1 (id 2)", "not two integers"}},
        {R"([{"id": 1, "s": ["3,1"]}, {"id": 2, "s": ["5,99999999999"]}])", {"row 1 (id 2)", "not two integers"}},
        {R"([{"id": 1, "s": ["3,1"]}, {"id": 2, "s": ["3,600", "4,600"]}])", {"row 1 (id 2)", "more than 1000 shapes"}},
        {R"([{"id": 1, "s": ["3,1"]}, {"id": 2, "b": ["x"]}])",
         {"row 1 (id 2)", "\"b\" element 0", "not two integers"}},
        {R"([{"id": 1, "s": ["3,1"]}, {"id": 2, "bu": ["4"]}])",
         {"row 1 (id 2)", "\"bu\" element 0", "not two integers"}},
        {R"([{"id": 1, "s": ["3,1"]}, {"id": 2, "s": "5,2"}])", {"row 1 (id 2)", "\"s\" is not an array"}},
        {R"([{"id": 1, "s": ["3,1"]}, {"id": 2, "s": [5]}])", {"row 1 (id 2)", "\"s\" element 0 5 is not a string"}},
        {R"([{"id": 1, "s": ["3,1"]}, {"id": "2"}])", {"Levels row 1: ", "\"id\" is not a 32-bit integer"}},
        {R"([{"id": 1, "s": ["3,1"]}, {"id": 2.5}])", {"Levels row 1: ", "\"id\" is not a 32-bit integer"}},
        {R"([{"id": 1, "s": ["3,1"]}, {"id": 2, "r": ["o"]}])", {"row 1 (id 2)", "\"r\" is not a string"}},
        {R"([{"id": 1, "s": ["3,1"]}, {"id": 2, "m": "0.5"}])", {"row 1 (id 2)", "\"m\" is not a 32-bit number"}},
        {R"([{"id": 1, "s": ["3,1"]}, {"id": 2, "m": 1e300}])", {"row 1 (id 2)", "\"m\" is not a 32-bit number"}},
        {R"([{"id": 1, "s": ["3,1"]}, 3])", {"Levels row 1: ", "not a JSON object"}},
        {R"({"a": {"id": 1, "s": ["3,1"]}, "b": [1]})", {"Levels row 1: ", "not a JSON object"}},
        {R"([{"id": 1, "s": ["3,1"]}, {"id": 2})", {"Levels: ", "not valid JSON"}},
        {R"("rows")", {"Levels: ", "neither an object nor an array"}},
        {R"([])", {"Levels: ", "no rows"}},
        // Shapes the game cannot play: fewer than two points, more than 64, or none at all.
        {R"([{"id": 1, "s": ["3,1"]}, {"id": 2, "s": ["1,3"]}])",
         {"row 1 (id 2)", "\"s\" element 0 \"1,3\" has 1 points, outside 2 to 64"}},
        {R"([{"id": 1, "s": ["3,1"]}, {"id": 2, "s": ["0,1"]}])", {"row 1 (id 2)", "has 0 points"}},
        {R"([{"id": 1, "s": ["3,1"]}, {"id": 2, "s": ["-3,1"]}])", {"row 1 (id 2)", "has -3 points"}},
        {R"([{"id": 1, "s": ["3,1"]}, {"id": 2, "s": ["65,1"]}])", {"row 1 (id 2)", "has 65 points"}},
        {R"([{"id": 1, "s": ["3,1"]}, {"id": 2, "s": ["100000,1"]}])", {"row 1 (id 2)", "has 100000 points"}},
        {R"([{"id": 1, "s": ["2000000000,1"]}])", {"row 0 (id 1)", "has 2000000000 points"}},
        {R"([{"id": 1, "s": ["3,1"]}, {"id": 2, "s": ["3,1"], "b": ["1,1"]}])", {"row 1 (id 2)", "\"b\" element 0"}},
        {R"([{"id": 1, "s": ["3,1"]}, {"id": 2, "s": ["3,1"], "bu": ["99,1"]}])", {"row 1 (id 2)", "\"bu\""}},
        {R"([{"id": 1, "s": ["3,1"]}, {"id": 2}])", {"row 1 (id 2)", "\"s\" gives no standard shapes"}},
        {R"([{"id": 1, "s": ["3,1"]}, {"id": 2, "s": []}])", {"row 1 (id 2)", "no standard shapes"}},
        {R"([{"id": 1, "s": ["3,1"]}, {"id": 2, "s": ["4,0"]}])", {"row 1 (id 2)", "no standard shapes"}},
        // Rows are numbered 1 to N without gaps or repeats.
        {R"([{"id": 2, "s": ["3,1"]}])", {"row 0 (id 2)", "\"id\" 2 is out of range (the 1 rows are numbered 1 to 1"}},
        {R"([{"id": 1, "s": ["3,1"]}, {"id": 3, "s": ["3,1"]}])", {"row 1 (id 3)", "\"id\" 3 is out of range"}},
        {R"([{"id": 1, "s": ["3,1"]}, {"id": 1, "s": ["3,1"]}])", {"row 1 (id 1)", "\"id\" 1 is taken by row 0"}},
        {R"([{"id": 1, "s": ["3,1"]}, {"id": 0, "s": ["3,1"]}])", {"row 1 (id 0)", "out of range"}},
        {R"([{"id": 1, "s": ["3,1"]}, {"id": -1, "s": ["3,1"]}])", {"row 1 (id -1)", "out of range"}},
        {R"([{"id": 1, "s": ["3,1"]}, {"s": ["3,1"]}])", {"Levels row 1: ", "\"id\" is missing"}},
    };
    // A malformed string in a boss or underling list is reported even where the row has no
    // standard shapes, so the strings are checked before that rule. The shape limit is for a whole
    // list: 600 and 600 are each below 1000, but together they are refused. A point count of two
    // thousand million has to be turned down as a number, before anything is built from it.
    for (const Case& c : cases) {
        auto table = LevelConfigs::Parse(c.json);
        // Stops here if the document was accepted, as there would be no error text to search.
        ASSERT_FALSE(table.Ok()) << c.json;
        for (const std::string& fragment : c.fragments)
            EXPECT_NE(table.Error().find(fragment), std::string::npos) << c.json << " -> " << table.Error();
    }
}

TEST(LevelConfigsTest, TheCallerNamesTheTableOrLeavesItOut) {
    // The row has no id, so the message goes from the position straight to the fault. The name
    // given by the caller takes the place of the default one.
    auto named = LevelConfigs::Parse(R"([{"s": ["x"]}])", "JSON/Levels");
    ASSERT_FALSE(named.Ok());
    EXPECT_EQ(named.Error().rfind("JSON/Levels row 0: ", 0), 0u) << named.Error();
    // With an empty name the separator goes too, so the message starts with the row and not with a
    // blank or a colon.
    auto unnamed = LevelConfigs::Parse(R"([{"s": ["x"]}])", "");
    ASSERT_FALSE(unnamed.Ok());
    EXPECT_EQ(unnamed.Error().rfind("row 0: ", 0), 0u) << unnamed.Error();
    // The same holds for a fault in the document as a whole, where there is no row to name.
    auto document = LevelConfigs::Parse("[", "");
    EXPECT_EQ(document.Error().rfind("not valid JSON", 0), 0u) << document.Error();
}

TEST(LevelConfigsTest, SixtyFourPointsAndAThousandShapesAreTheLimits) {
    // Both limits are inclusive: 64 points and 1000 shapes pass, while 65 points or 1200 shapes
    // are refused in the test above. All three lists are filled at once, so the limit of 1000 is
    // for each list and not for the row.
    LevelConfig largest = ParseRow(R"({"id": 1, "s": ["64,1000"], "b": ["64,1000"], "bu": ["2,1000"]})");
    EXPECT_EQ(largest.StandardShapes.size(), 1000u);
    EXPECT_EQ(largest.GetNumMaxPoints(), 64);
}

TEST(LevelConfigsTest, ATableOfMoreThanAHundredThousandShapesIsRefused) {
    // Each row expands to 3,000 shapes: 33 rows fit, the 34th goes over.
    auto rows = [](int count) {
        std::string text = "[";
        for (int id = 1; id <= count; ++id)
            text += std::string(id > 1 ? ", " : "") + R"({"id": )" + std::to_string(id) +
                    R"(, "s": ["2,1000"], "b": ["2,1000"], "bu": ["2,1000"]})";
        return text + "]";
    };
    // 33 rows make 33 * 3000 = 99,000 shapes, and one more makes 102,000, so the limit lies
    // between the two calls.
    EXPECT_TRUE(LevelConfigs::Parse(rows(33)).Ok());
    auto over = LevelConfigs::Parse(rows(34));
    ASSERT_FALSE(over.Ok());
    // Compares the whole message. The row is counted from 0 and the id from 1, so the 34th row
    // appears as row 33 (id 34), the one that goes over the limit.
    EXPECT_EQ(over.Error(), "Levels row 33 (id 34): the table would have more than 100000 shapes");
}

} // namespace
} // namespace quill
