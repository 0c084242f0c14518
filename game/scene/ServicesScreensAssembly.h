// ServicesScreensAssembly: the game services' own screens as the game draws them: the leaderboard
// (ranked rows of rank, name, level reached and day, the local player's row lit in gold, the
// player's entry pinned below when it lies beyond the page) and the achievements (tiles with a
// title, a progress bar and the unlock day; locked ones dimmed), each a glass window with its
// header and close button in the look of level select, and the PlatformScreens that hands the
// platform's presentations to them. Rows are named "LeaderboardItem_<n>", tiles
// "AchievementItem_<n>", for scripts. Layout in the canvas's reference units (1080 × 1920).
#pragma once

#include "engine/core/ObjectTemplate.h"

namespace quill {

class GameObject;
class Scene;

namespace ServicesScreensAssembly {

/// One leaderboard row with its LeaderboardItem.
ObjectTemplate LeaderboardItemTemplate();
/// One achievement tile with its AchievementItem.
ObjectTemplate AchievementItemTemplate();

/// Builds "LeaderboardScreenPanel" and "AchievementsScreenPanel" (hidden) on the "Screens" canvas under
/// `root`, right above the pause panel they open from, with their controllers and the
/// "PlatformScreens" object. Call after ScreenTemplates::Build.
void Build(Scene& scene, GameObject* root);

} // namespace ServicesScreensAssembly
} // namespace quill
