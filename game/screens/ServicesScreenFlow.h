// ServicesScreenFlow: how the game services' two screens (the leaderboard and the achievements)
// open and close, and how they lay out their lists. They open from the pause panel in its place:
// it hides while they show and comes back when they close, so that the back key, which closes the
// top panel of the screen flow, reaches them first (their controllers close on it one frame
// later, when the screen flow has found nothing else to close). Opened elsewhere (a developer
// aid, from the main menu) they cover nothing and give nothing back.
#pragma once

#include "engine/math/Math.h"

namespace quill {

class GameObject;
class RectTransform;

class ServicesScreenFlow {
public:
    /// Shows `panel` (nothing when it is showing already) in place of the pause panel if that
    /// shows.
    void Open(GameObject* panel);
    /// Hides `panel` and brings back what it covered; plays the button click.
    void Close(GameObject* panel);
    /// `panel` is active and not on its way out.
    static bool IsShowing(const GameObject* panel);

    /// Hangs `item` from its list's top at place `index`: rows of `size`, `spacing` apart,
    /// `padding` below the top.
    static void PlaceInList(RectTransform& item, int index, Vector2 size, float spacing, float padding);
    /// Sizes `content` (hung from its viewport's top) to hold `count` rows.
    static void SizeList(RectTransform& content, int count, Vector2 size, float spacing, float padding);
    /// Lays the direct children of `row` out mirrored (x negated) when the player's language is
    /// written right to left, as they were built otherwise; `mirrored` keeps which way they lie.
    static void FollowTextDirection(GameObject& row, bool& mirrored);

private:
    GameObject* covered = nullptr;
};

} // namespace quill
