/*
 * Fills one leaderboard row from an entry, setting texts, rank colour and background, and skips
 * any reference the template left unset.
 */
#include "game/screens/LeaderboardItem.h"

#include "engine/services/GameServices.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/screens/ServicesScreenFlow.h"

#include <string>

namespace quill {

namespace {

constexpr size_t DayLength = 10; // "yyyy-mm-dd"

} // namespace

void LeaderboardItem::Show(const LeaderboardEntry& entry) {
    ServicesScreenFlow::FollowTextDirection(GetGameObject(), mirrored);
    if (RankText) {
        RankText->SetText(entry.rank > 0 ? std::to_string(entry.rank) : "-");
        // With TopRanks at 3, ranks 1 to 3 take TopRankColor. Rank 4 takes RankColor, and so does
        // a rank of 0 or less, which shows as a dash.
        RankText->color = entry.rank > 0 && entry.rank <= TopRanks ? TopRankColor : RankColor;
    }
    if (NameText)
        NameText->SetText(entry.userName);
    if (ValueText)
        ValueText->SetText(std::to_string(entry.value));
    if (DateText)
        DateText->SetText(DayOf(entry.date));
    if (Background) {
        Background->color = entry.isLocalPlayer ? LocalFill : Fill;
        Background->borderColor = entry.isLocalPlayer ? LocalRim : Rim;
    }
}

// substr clips the count to what the string holds, so a short or empty date comes back whole
// instead of throwing.
std::string LeaderboardItem::DayOf(const std::string& isoDate) { return isoDate.substr(0, DayLength); }

} // namespace quill
