// AchievementsScreenController: the game services' achievements screen, drawn by the game. The
// platform presents its achievements' states (PlatformScreens); the screen lists one tile
// (AchievementItem, made on first need under ContentContainer) per entry of the catalogue the
// scene gives (each achievement of the current difficulty, in order, with its shown title), with
// the platform's progress merged in (none: 0 %). Without a catalogue it lists the platform's
// states, titled by TitleForKey(id), the furthest first. The close button and the back key close it; it opens and
// closes through ServicesScreenFlow. Developer aid: "AchievementsScreen.Open".
#pragma once

#include "engine/core/Object.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/SingleInstance.h"
#include "engine/math/Math.h"
#include "engine/services/GameServices.h"
#include "game/screens/ServicesScreenFlow.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace quill {

class AchievementItem;
class GameObject;
class ScrollArea;

/// One achievement the screen lists: the platform's identifier and the title it shows.
struct AchievementTile {
    std::string id;
    std::string title;
};

class AchievementsScreenController : public SingleInstance<AchievementsScreenController> {
public:
    // Set in the scene.
    GameObject* Panel = nullptr;
    /// The parent of the tiles: the scroll area's content, hung from its viewport's top.
    GameObject* ContentContainer = nullptr;
    Ref<ScrollArea> ScrollView;
    /// One tile with an AchievementItem.
    ObjectTemplate ItemTemplate;
    /// Shown instead of the list when there is nothing to list.
    GameObject* EmptyText = nullptr;
    Vector2 ItemSize{840.0f, 170.0f};
    float ItemSpacing = 14.0f;
    float ContentPadding = 10.0f;
    /// More tiles than this are not shown.
    static constexpr int MaxItems = 200;

    /// What the screen lists, asked at every presentation; empty: the platform's states.
    void SetCatalogue(std::function<std::vector<AchievementTile>()> source) { catalogue = std::move(source); }
    /// The tiles for `states`: the catalogue's with the states merged in, or the states'.
    std::vector<std::pair<AchievementTile, AchievementState>> Merge(const std::vector<AchievementState>& states) const;
    /// The title of an achievement key of the game's table ("shape_completed_100" → "Complete 100
    /// shapes", in the player's language); another text comes back as it is.
    static std::string TitleForKey(std::string_view key);

    /// Fills the screen with `states` and opens it (already open: refreshes it).
    void Present(const std::vector<AchievementState>& states);
    /// Asks the platform for its achievements screen.
    void Open();
    void CloseButtonAction();
    bool IsOpen() const { return ServicesScreenFlow::IsShowing(Panel); }
    /// The tiles made so far, in list order (the first ones show the list).
    const std::vector<AchievementItem*>& Items() const { return items; }

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    void OnBack();
    AchievementItem* ItemAt(int index);

    std::function<std::vector<AchievementTile>()> catalogue;
    std::vector<AchievementItem*> items;
    ServicesScreenFlow flow;
    bool closeRequested = false;
};

} // namespace quill
