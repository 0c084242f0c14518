// LeaderboardItem: one row of the leaderboard screen: the rank, the player's name, the level
// reached and the day it was reached. The local player's row is lit in gold; the first three
// ranks have gold numbers. In a language written right to left the columns run from the right.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"

#include <string>

namespace quill {

class Image;
class Text;
struct LeaderboardEntry;

class LeaderboardItem : public Component {
public:
    // Set in the template.
    Ref<Text> RankText;
    Ref<Text> NameText;
    Ref<Text> ValueText;
    Ref<Text> DateText;
    Ref<Image> Background;
    Color Fill = Color::Clear();
    Color Rim = Color::Clear();
    Color LocalFill = Color::Clear();
    Color LocalRim = Color::Clear();
    Color RankColor = Color::White();
    Color TopRankColor = Color::White();
    /// Ranks up to this one have TopRankColor.
    int32_t TopRanks = 3;

    /// Shows `entry`.
    void Show(const LeaderboardEntry& entry);
    /// "2026-12-24" of "2026-12-24T03:34:43Z": the row has room for the day only.
    static std::string DayOf(const std::string& isoDate);

private:
    bool mirrored = false;
};

} // namespace quill
