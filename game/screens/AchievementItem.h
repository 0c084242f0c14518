// AchievementItem: one tile of the achievements screen: the achievement's title, a bar filled to
// its progress with the percentage beside it, and the day it was unlocked. A locked achievement's
// tile is dimmed; an unlocked one has a gold rim and a gold bar. In a language written right to
// left the tile is laid out from the right and its bar fills from there.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"

#include <string>

namespace quill {

class CanvasGroup;
class Image;
class Text;
struct AchievementState;

class AchievementItem : public Component {
public:
    // Set in the template.
    Ref<Text> TitleText;
    Ref<Text> PercentText;
    /// "Unlocked 2026-12-24"; empty while locked.
    Ref<Text> DateText;
    /// A horizontal fill.
    Ref<Image> ProgressFill;
    Ref<Image> Background;
    Ref<CanvasGroup> Group;
    Color Rim = Color::Clear();
    Color UnlockedRim = Color::Clear();
    Color BarColor = Color::White();
    Color UnlockedBarColor = Color::White();
    /// The tile's opacity while locked.
    float LockedAlpha = 0.5f;

    /// Shows `state` under `title`.
    void Show(const std::string& title, const AchievementState& state);
    /// Unlocked: at 100 %.
    static bool IsUnlocked(const AchievementState& state);
    /// "40%": whole percents, rounded down so that 99.6 % never reads as done.
    static std::string PercentOf(double percent);

private:
    bool mirrored = false;
};

} // namespace quill
