#include "game/screens/AchievementItem.h"

#include "engine/services/GameServices.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/config/ScreenText.h"
#include "game/screens/LeaderboardItem.h"
#include "game/screens/ServicesScreenFlow.h"

#include <algorithm>
#include <cmath>

namespace quill {

namespace {

// A space and a left-to-right mark: after Arabic text the day's digits would otherwise count as
// Arabic numbers, and its hyphens would read right to left ("24-12-2026").
constexpr const char* LeftToRightMark = " \u200E";

// Another platform may report anything: a NaN or out-of-range share shows as the nearest sense.
double Clamped(double percent) { return std::isnan(percent) ? 0.0 : std::clamp(percent, 0.0, 100.0); }

} // namespace

bool AchievementItem::IsUnlocked(const AchievementState& state) { return Clamped(state.percentCompleted) >= 100.0; }

std::string AchievementItem::PercentOf(double percent) {
    return std::to_string(static_cast<int>(std::floor(Clamped(percent)))) + "%";
}

void AchievementItem::Show(const std::string& title, const AchievementState& state) {
    const bool unlocked = IsUnlocked(state);
    const double percent = Clamped(state.percentCompleted);
    ServicesScreenFlow::FollowTextDirection(GetGameObject(), mirrored);
    if (TitleText)
        TitleText->SetText(title);
    if (PercentText)
        PercentText->SetText(PercentOf(percent));
    if (DateText)
        DateText->SetText(unlocked && !state.unlockedDate.empty()
                              ? ScreenText::Get("achievements_unlocked") + LeftToRightMark +
                                    LeaderboardItem::DayOf(state.unlockedDate)
                              : std::string());
    if (ProgressFill) {
        ProgressFill->fillAmount = static_cast<float>(percent / 100.0);
        ProgressFill->color = unlocked ? UnlockedBarColor : BarColor;
        ProgressFill->fillOrigin = mirrored ? 1 : 0;
    }
    if (Background)
        Background->borderColor = unlocked ? UnlockedRim : Rim;
    if (Group)
        Group->alpha = unlocked ? 1.0f : LockedAlpha;
}

} // namespace quill
