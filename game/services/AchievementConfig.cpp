/*
 * Turns one JSON row into a checked AchievementConfig and picks an identifier from it by
 * difficulty and platform. Parse checks the key first, then runs ReadColumn over the three
 * difficulties, and stops at the first fault. The row is therefore accepted whole or refused with
 * a single message, which the caller gets in the Result; nothing is logged here.
 */
#include "game/services/AchievementConfig.h"

#include "game/config/TableParsing.h"
#include "game/services/AchievementKeys.h"

#include <algorithm>
#include <array>

namespace quill {

namespace {

// An exact length, while the text limit below is an upper bound.
constexpr size_t AndroidIdentifierLength = 16;
constexpr size_t MaxTextIdentifierLength = 100;

// Compares with fixed ASCII ranges, so the locale has no say and accented letters are refused.
bool IsIdentifierCharacter(char c, bool allowDot) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
           (allowDot && c == '.');
}

// Pointers to members let ReadColumn fill any of the three identifier pairs with the same code.
struct DifficultyColumns {
    const char* name;
    std::string AchievementConfig::*text;
    std::string AchievementConfig::*android;
};

constexpr std::array<DifficultyColumns, 3> Columns{{
    {"easy", &AchievementConfig::easyiOS, &AchievementConfig::easyAndroid},
    {"normal", &AchievementConfig::normaliOS, &AchievementConfig::normalAndroid},
    {"hard", &AchievementConfig::hardiOS, &AchievementConfig::hardAndroid},
}};

// The two identifiers of one difficulty, or the fault.
std::string ReadColumn(JsonValue row, const DifficultyColumns& column, AchievementConfig& config) {
    // Elements after the first are ignored.
    const JsonValue ids = row.Get(column.name).At(0);
    if (!ids.IsObject())
        return std::string("\"") + column.name + "\" is not an array starting with an object";
    const std::optional<std::string> text = ids.Get("ios").AsString();
    const std::optional<std::string> android = ids.Get("android").AsString();
    if (!text || !AchievementConfig::IsTextIdentifier(*text))
        return std::string("\"") + column.name +
               "\" has no usable \"ios\" identifier: " + TableParsing::Excerpt(ids.Get("ios"));
    if (!android || !AchievementConfig::IsAndroidIdentifier(*android))
        return std::string("\"") + column.name +
               "\" has no usable \"android\" identifier: " + TableParsing::Excerpt(ids.Get("android"));
    // Written only after both identifiers passed, so a failed column leaves its two fields empty.
    config.*column.text = *text;
    config.*column.android = *android;
    return {};
}

} // namespace

const std::string& AchievementConfig::IdFor(GameManager::DifficultyEnum difficulty, bool android) const {
    switch (difficulty) {
    case GameManager::DifficultyEnum::Easy: return android ? easyAndroid : easyiOS;
    case GameManager::DifficultyEnum::Hard: return android ? hardAndroid : hardiOS;
    default: return android ? normalAndroid : normaliOS;
    }
}

Result<AchievementConfig> AchievementConfig::Parse(JsonValue row) {
    using Parsed = Result<AchievementConfig>;
    if (!row.IsObject())
        return Parsed::Failure("not an object: " + TableParsing::Excerpt(row));
    AchievementConfig config;
    const JsonValue key = row.Get("key");
    if (!key.IsPresent())
        return Parsed::Failure("no \"key\"");
    if (!key.IsString())
        return Parsed::Failure("\"key\" is not a string: " + TableParsing::Excerpt(key));
    config.Key = *key.AsString();
    if (!AchievementKeys::IsKnown(config.Key))
        return Parsed::Failure("unknown key " + TableParsing::Excerpt(key));
    // One bad identifier costs the whole row: with "easy" and "normal" good and "hard" bad, the
    // result is a failure, not a config with two usable difficulties.
    for (const DifficultyColumns& column : Columns)
        if (std::string fault = ReadColumn(row, column, config); !fault.empty())
            return Parsed::Failure(std::move(fault));
    return config;
}

bool AchievementConfig::IsAndroidIdentifier(std::string_view id) {
    return id.size() == AndroidIdentifierLength &&
           std::all_of(id.begin(), id.end(), [](char c) { return IsIdentifierCharacter(c, false); });
}

bool AchievementConfig::IsTextIdentifier(std::string_view id) {
    // The emptiness test is needed because all_of is true for an empty range. An identifier such
    // as "a.b" passes here but fails the Android form, both for its dot and for its length of 3.
    return !id.empty() && id.size() <= MaxTextIdentifierLength &&
           std::all_of(id.begin(), id.end(), [](char c) { return IsIdentifierCharacter(c, true); });
}

} // namespace quill
