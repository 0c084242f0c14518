// One row of the achievement key table: a key and the six platform identifiers it stands for,
// one per difficulty on Android (16-character identifiers issued by the game services) and one
// per difficulty everywhere else.
#pragma once

#include "engine/core/Result.h"
#include "engine/json/Json.h"
#include "game/frame/GameManager.h"

#include <string>

namespace quill {

struct AchievementConfig {
    std::string Key;
    std::string easyiOS;
    std::string easyAndroid;
    std::string normaliOS;
    std::string normalAndroid;
    std::string hardiOS;
    std::string hardAndroid;

    /// The identifier for GameManager's difficulty (Normal's for any but Easy and Hard, and
    /// without a GameManager) on the running platform. Inline, so that the table reader builds
    /// without the game frame (the fuzz targets).
    const std::string& GetID() const {
        const GameManager* manager = GameManager::Instance;
        return IdFor(manager ? manager->DifficultyLevel : GameManager::DifficultyEnum::Normal, IsAndroidBuild());
    }
    const std::string& IdFor(GameManager::DifficultyEnum difficulty, bool android) const;

    /// The row `row` of the table: an object with "key" and, for "easy", "normal" and "hard", an
    /// array whose first element holds the "ios" and "android" identifiers. Fails with the fault
    /// on anything else, on an identifier that is not the platform's form, and on a key the game
    /// does not report (an absent key is the empty one).
    static Result<AchievementConfig> Parse(JsonValue row);
    static constexpr bool IsAndroidBuild() {
#ifdef __ANDROID__
        return true;
#else
        return false;
#endif
    }
    /// Android: 16 letters, digits, '-' or '_'. Elsewhere: 1 to 100 letters, digits, '.', '-' or '_'.
    static bool IsAndroidIdentifier(std::string_view id);
    static bool IsTextIdentifier(std::string_view id);
};

} // namespace quill
