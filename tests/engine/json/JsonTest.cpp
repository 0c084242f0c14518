/*
 * Checks how JsonDocument parses text and how its values are read back. Parse returns a result
 * whose Ok() has to be tested before the document is used; on failure Error() holds the message.
 * Reads start at Root() and can be chained, because a missing member or a read of the wrong type
 * yields an absent value or empty text instead of an error. The later tests cover the nesting
 * limit and who owns the tree once it is taken.
 */
#include "engine/json/Json.h"

#include <gtest/gtest.h>

#include <string>

namespace quill {
namespace {

TEST(JsonTest, MembersAndElementsKeepDocumentOrder) {
    // The keys are not in alphabetical order, so a container that sorts them would fail.
    auto doc = JsonDocument::Parse(R"({"z": 1, "a": [3, 2, 1], "m": "x"})");
    ASSERT_TRUE(doc.Ok());
    auto members = doc->Root().Members();
    ASSERT_EQ(members.size(), 3u);
    EXPECT_EQ(members[0].first, "z");
    EXPECT_EQ(members[1].first, "a");
    EXPECT_EQ(members[2].first, "m");
    auto elements = doc->Root().Get("a").Entries();
    ASSERT_EQ(elements.size(), 3u);
    EXPECT_EQ(elements[0].AsInt(), 3);
    EXPECT_EQ(elements[2].AsInt(), 1);
}

TEST(JsonTest, TextOfAValueAndUnquotedText) {
    auto doc = JsonDocument::Parse(R"({"c": "3.5,1,2", "n": 7, "o": {"k": [1, 2]}})");
    ASSERT_TRUE(doc.Ok());
    // Text() gives the value as JSON, so a string keeps its quotes.
    EXPECT_EQ(doc->Root().Get("c").Text(), "\"3.5,1,2\"");
    EXPECT_EQ(doc->Root().Get("c").TextUnquoted(), "3.5,1,2");
    EXPECT_EQ(doc->Root().Get("n").TextUnquoted(), "7");
    // The value is written out afresh, not cut from the source: the spaces of the input are gone.
    EXPECT_EQ(doc->Root().Get("o").Text(), R"({"k":[1,2]})");
    EXPECT_EQ(doc->Root().Get("missing").Text(), "");
}

TEST(JsonTest, TypedReadsRefuseOtherTypes) {
    auto doc = JsonDocument::Parse(R"({"s": "5", "f": 2.5, "i": 4, "big": 9999999999, "b": true})");
    ASSERT_TRUE(doc.Ok());
    auto root = doc->Root();
    // Nothing is converted: "5" stays a string, 2.5 is not truncated, and 9999999999 is above
    // 2147483647, the largest 32-bit int.
    EXPECT_FALSE(root.Get("s").AsInt().has_value());
    EXPECT_FALSE(root.Get("f").AsInt().has_value());
    EXPECT_FALSE(root.Get("big").AsInt().has_value());
    EXPECT_EQ(root.Get("i").AsInt(), 4);
    EXPECT_DOUBLE_EQ(*root.Get("f").AsNumber(), 2.5);
    EXPECT_FALSE(root.Get("b").AsNumber().has_value());
    EXPECT_EQ(root.Get("b").AsBool(), true);
    // Looking up a key in a number, or an index in an object, gives an absent value.
    EXPECT_FALSE(root.Get("i").Get("x").IsPresent());
    EXPECT_FALSE(root.At(0).IsPresent());
}

TEST(JsonTest, MalformedTextIsAFailureWithAnOffset) {
    auto doc = JsonDocument::Parse(R"({"a": [1, 2})");
    ASSERT_FALSE(doc.Ok());
    EXPECT_NE(doc.Error().find("byte"), std::string::npos) << doc.Error();
    EXPECT_FALSE(JsonDocument::Parse("").Ok());
}

// `depth` arrays nested in one another inside an object: {"a":[[...]]}, the object counting as one.
std::string Nested(int depth) {
    // The depth must be at least 1, since depth - 1 becomes an unsigned length. Nested(3) gives
    // {"a":[[]]}.
    return "{\"a\":" + std::string(static_cast<size_t>(depth - 1), '[') +
           std::string(static_cast<size_t>(depth - 1), ']') + "}";
}

TEST(JsonTest, DocumentsNestedDeeperThanTheLimitAreRefused) {
    struct Case {
        std::string text;
        bool accepted;
    };
    const Case cases[] = {
        {Nested(JsonDocument::MaxDepth), true},
        {Nested(JsonDocument::MaxDepth + 1), false},
        // What crashed the settings fetch: 120 KB, far under the size limit.
        {Nested(60000), false},
        // Brackets inside strings, escaped quotes included, are text.
        {R"({"a": "[[[[\"{{{{", "b": ["]]]]"]})", true},
        {"[" + std::string(100, '"') + "]", false}, // unbalanced quotes: bad JSON, not a depth
        {R"({"a": ")" + std::string(100, '[') + R"("})", true},
    };
    for (const Case& c : cases) {
        auto doc = JsonDocument::Parse(c.text);
        EXPECT_EQ(doc.Ok(), c.accepted) << c.text.substr(0, 80) << " -> " << doc.Error();
    }
    auto deep = JsonDocument::Parse(Nested(60000));
    // The object is level 1 and its first bracket sits at byte 5. Brackets at bytes 5 to 67 reach
    // level 64, so the one at byte 68 is the first too many.
    EXPECT_EQ(deep.Error(), "nested deeper than 64 levels at byte 68");
}

TEST(JsonTest, TakingTheRootMovesTheTreeOut) {
    auto doc = JsonDocument::Parse(R"({"k": [1, 2]})");
    ASSERT_TRUE(doc.Ok());
    // Copying the document shares its tree, so taking the root from the copy must leave doc
    // intact.
    JsonDocument shared = *doc;
    nlohmann::ordered_json copied = std::move(shared).TakeRoot();
    EXPECT_EQ(copied.dump(), R"({"k":[1,2]})");
    EXPECT_TRUE(doc->Root().IsObject()) << "a shared tree is copied, not taken from its other owner";
    nlohmann::ordered_json taken = std::move(*doc).TakeRoot();
    EXPECT_EQ(taken.dump(), R"({"k":[1,2]})");
    EXPECT_FALSE(doc->Root().IsPresent());
}

} // namespace
} // namespace quill
