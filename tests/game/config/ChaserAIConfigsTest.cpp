/*
 * Checks how the chaser table is read from JSON: a row's number triple becomes a speed and two
 * start delays, rows are looked up by level, and bad rows are refused with a message that says
 * where and why. Nearly all tests feed short documents to Parse and then look at the rows or at
 * the error text. One test runs the parser under a locale that writes decimals with a comma, using
 * a guard class that changes process-wide state and puts it back. That test also covers the level
 * table, whose speed is a JSON number and not part of a string.
 */
#include "game/config/ChaserAIConfigs.h"

#include "game/config/LevelConfigs.h"

#include <gtest/gtest.h>

#include <clocale>
#include <locale>
#include <string>
#include <vector>

namespace quill {
namespace {

TEST(ChaserAIConfigsTest, ReadsSpeedAndDelaysInOrder) {
    // The root is an object here, and its keys play no part: rows keep document order, so id 2
    // stays at index 0. The second string has blanks, a bare .5, a trailing 3. and extra pieces,
    // all of which are accepted.
    auto table = ChaserAIConfigs::Parse(R"({"first": {"id": 2, "c": "2.5,0.25,1e1"},
                                            "second": {"id": 1, "c": " 4 , .5 , 3. ,junk,"}})");
    ASSERT_TRUE(table.Ok()) << table.Error();
    ASSERT_EQ(table->Configs.size(), 2u);
    const ChaserAIConfig& first = table->Configs[0];
    EXPECT_EQ(first.id, 2);
    EXPECT_FLOAT_EQ(first.movementSpeed, 2.5f);
    EXPECT_FLOAT_EQ(first.minStartDelay, 0.25f);
    // 1e1 in the string: exponents are allowed.
    EXPECT_FLOAT_EQ(first.maxStartDelay, 10.0f);
    const ChaserAIConfig& second = table->Configs[1];
    EXPECT_EQ(second.id, 1);
    EXPECT_FLOAT_EQ(second.movementSpeed, 4.0f) << "blanks around a number are trimmed";
    EXPECT_FLOAT_EQ(second.minStartDelay, 0.5f);
    EXPECT_FLOAT_EQ(second.maxStartDelay, 3.0f) << "pieces after the third are not read";
}

TEST(ChaserAIConfigsTest, LookupTakesTheFirstMatchingRowAndLevelsMayBeLeftOut) {
    // Built by hand because Parse refuses a repeated id, and the rule that the first match wins
    // could not be seen otherwise.
    ChaserAIConfigs byHand; // a parsed table never repeats an id
    byHand.Configs = {ChaserAIConfig{1, 1.0f, 0.0f, 0.0f}, ChaserAIConfig{1, 9.0f, 0.0f, 0.0f}};
    ASSERT_NE(byHand.GetChaserAIConfigForLevelID(1), nullptr);
    EXPECT_FLOAT_EQ(byHand.GetChaserAIConfigForLevelID(1)->movementSpeed, 1.0f);
    EXPECT_EQ(byHand.GetChaserAIConfigForLevelID(2), nullptr);

    // Levels without a row keep the template chaser, so the table may skip numbers.
    auto table = ChaserAIConfigs::Parse(R"([{"id": 7, "c": "9,9,9"}, {"id": 2, "c": "1,0,0"}])");
    // Two rows with ids 7 and 2 are accepted, unlike in the level table, whose ids must run from 1
    // to the number of rows. A level without a row gives null, so callers have to test for it.
    ASSERT_TRUE(table.Ok()) << table.Error();
    EXPECT_EQ(table->GetChaserAIConfigForLevelID(1), nullptr);
    ASSERT_NE(table->GetChaserAIConfigForLevelID(7), nullptr);
}

TEST(ChaserAIConfigsTest, MalformedRowsFailNamingTableRowAndFault) {
    struct Case {
        const char* row;
        std::vector<std::string> fragments;
    };
    // Every fragment of a case must occur in the message. The string is split at commas and
    // counted before its pieces are read as numbers, so 1;2;3 is reported as one number, not as a
    // malformed one. 1e99 is well formed but does not fit a float.
    const Case cases[] = {
        {R"({"id": 2, "c": "1,2"})", {"ChaserAI row 1 (id 2): ", "\"c\" has 2 numbers, needs 3"}},
        {R"({"id": 2, "c": ""})", {"row 1 (id 2)", "\"c\" has 0 numbers, needs 3"}},
        {R"({"id": 2})", {"row 1 (id 2)", "\"c\" is missing"}},
        {R"({"id": 2, "c": "1;2;3"})", {"row 1 (id 2)", "\"c\" has 1 numbers"}},
        {R"({"id": 2, "c": "1,,3"})", {"row 1 (id 2)", "\"c\" number 2 \"\" is not a decimal number"}},
        {R"({"id": 2, "c": "1,2,x"})", {"row 1 (id 2)", "number 3 \"x\""}},
        {R"({"id": 2, "c": "1,2,1e99"})", {"row 1 (id 2)", "number 3"}},
        {R"({"id": 2, "c": "nan,1,2"})", {"row 1 (id 2)", "number 1"}},
        {R"({"id": 2, "c": "+1,1,2"})", {"row 1 (id 2)", "number 1"}},
        {R"({"id": 2, "c": 5})", {"row 1 (id 2)", "\"c\" is not a string"}},
        {R"({"id": "2", "c": "1,2,3"})", {"ChaserAI row 1: ", "\"id\""}},
        {R"("1,2,3")", {"ChaserAI row 1: ", "not a JSON object"}},
        // A chaser that cannot run, or a delay range that is negative or upside down.
        {R"({"id": 2, "c": "0,1,2"})", {"row 1 (id 2)", "\"c\" speed 0 is not above 0"}},
        {R"({"id": 2, "c": "-2.5,1,2"})", {"row 1 (id 2)", "\"c\" speed -2.5 is not above 0"}},
        {R"({"id": 2, "c": "1,3,2"})", {"row 1 (id 2)", "\"c\" delays 3 to 2 are not 0 <= minimum <= maximum"}},
        {R"({"id": 2, "c": "1,-1,2"})", {"row 1 (id 2)", "\"c\" delays -1 to 2"}},
        // Numbers from 1, each once.
        {R"({"c": "1,2,3"})", {"ChaserAI row 1: ", "\"id\" is missing (rows are numbered from 1, each once)"}},
        {R"({"id": 0, "c": "1,2,3"})", {"row 1 (id 0)", "\"id\" 0 is out of range"}},
        {R"({"id": 1, "c": "1,2,3"})", {"row 1 (id 1)", "\"id\" 1 is taken by row 0"}},
    };
    for (const Case& c : cases) {
        // The bad row sits behind a good one with id 1, so messages must say row 1, counted from
        // 0. The good row is also what the last case collides with.
        auto table = ChaserAIConfigs::Parse(std::string(R"([{"id": 1, "c": "1,1,1"}, )") + c.row + "]");
        ASSERT_FALSE(table.Ok()) << c.row;
        for (const std::string& fragment : c.fragments)
            EXPECT_NE(table.Error().find(fragment), std::string::npos) << c.row << " -> " << table.Error();
    }
}

// Restores the process locale however the test ends.
class CommaDecimalLocale {
public:
    // Tries several spellings, since the names of installed locales differ between systems, and
    // stops at the first that really uses a comma.
    CommaDecimalLocale() {
        // The text returned by setlocale may be overwritten by the next call, so it is copied into
        // a string before anything is changed.
        saved = std::setlocale(LC_ALL, nullptr);
        savedGlobal = std::locale();
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8", "fr_FR.utf8"}) {
            // setlocale returns null for a locale that is not installed. localeconv describes the
            // current locale, so it can be asked only after that call has succeeded.
            if (std::setlocale(LC_ALL, name) && std::localeconv()->decimal_point == std::string(",")) {
                // The std::locale constructor throws for a name it does not know. The C locale is
                // already switched by then, so the guard still counts as active.
                try {
                    std::locale::global(std::locale(name));
                } catch (const std::runtime_error&) {
                }
                active = true;
                return;
            }
        }
        // A candidate may have been set and then rejected for its decimal point, so the old locale
        // is restored here as well.
        std::setlocale(LC_ALL, saved.c_str());
    }
    // Puts back both the C locale and the C++ global one. Left changed, they would affect every
    // later test in the same process.
    ~CommaDecimalLocale() {
        std::setlocale(LC_ALL, saved.c_str());
        std::locale::global(savedGlobal);
    }
    bool Active() const { return active; }

private:
    std::string saved;
    std::locale savedGlobal;
    bool active = false;
};

TEST(ChaserAIConfigsTest, DecimalPointsReadTheSameUnderACommaDecimalLocale) {
    CommaDecimalLocale locale;
    // Without such a locale the test could show nothing, so it is reported as skipped and not as
    // passed.
    if (!locale.Active())
        GTEST_SKIP() << "no comma-decimal locale installed";
    auto chaser = ChaserAIConfigs::Parse(R"([{"id": 1, "c": "2.5,0.75,1.25"}])");
    ASSERT_TRUE(chaser.Ok()) << chaser.Error();
    // A conversion that follows the locale would stop at the point and give 2 in place of 2.5.
    EXPECT_FLOAT_EQ(chaser->Configs[0].movementSpeed, 2.5f);
    EXPECT_FLOAT_EQ(chaser->Configs[0].minStartDelay, 0.75f);
    EXPECT_FLOAT_EQ(chaser->Configs[0].maxStartDelay, 1.25f);
    EXPECT_FALSE(ChaserAIConfigs::Parse(R"([{"c": "2,5;0,75;1,25"}])").Ok())
        << "a comma is always the list separator, never a decimal separator";
    // Here the fraction is a JSON number, so this checks the number reading of the JSON parser and
    // not the splitting of a string.
    auto level = LevelConfigs::Parse(R"([{"id": 1, "s": ["3,1"], "m": 0.125}])");
    ASSERT_TRUE(level.Ok()) << level.Error();
    EXPECT_FLOAT_EQ(level->Configs[0].MovementSpeed, 0.125f);
}

} // namespace
} // namespace quill
