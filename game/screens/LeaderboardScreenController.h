// LeaderboardScreenController: the game services' leaderboard screen, drawn by the game. The
// platform presents a loaded board (PlatformScreens); the screen lists its rows, best first, as
// LeaderboardItems made on first need under ContentContainer, with the local player's row lit, and
// pins the local player's entry below the list when it lies beyond the rows shown. The close
// button and the back key close it; it opens and closes through ServicesScreenFlow. Developer aid:
// "LeaderboardScreen.Open" asks the platform to show the board of LeaderboardId().
#pragma once

#include "engine/core/Object.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/SingleInstance.h"
#include "engine/math/Math.h"
#include "game/screens/ServicesScreenFlow.h"

#include <functional>
#include <string>
#include <vector>

namespace quill {

class GameObject;
class LeaderboardItem;
class ScrollArea;
struct Leaderboard;

class LeaderboardScreenController : public SingleInstance<LeaderboardScreenController> {
public:
    // Set in the scene.
    GameObject* Panel = nullptr;
    /// The parent of the rows: the scroll area's content, hung from its viewport's top.
    GameObject* ContentContainer = nullptr;
    Ref<ScrollArea> ScrollView;
    /// One row with a LeaderboardItem.
    ObjectTemplate ItemTemplate;
    /// The local player's entry when it lies beyond the rows shown; hidden otherwise.
    Ref<LeaderboardItem> LocalPlayerItem;
    /// Shown instead of the list when the board has no row.
    GameObject* EmptyText = nullptr;
    /// The heads of the rows' columns, laid out as the rows are.
    GameObject* ColumnHeads = nullptr;
    Vector2 ItemSize{840.0f, 96.0f};
    float ItemSpacing = 10.0f;
    float ContentPadding = 10.0f;
    /// The board the developer aid opens when no source is set.
    std::string DefaultLeaderboardId;
    /// More rows than this are not shown (a platform page is 25).
    static constexpr int MaxItems = 100;

    /// Where the developer aid takes the board to open (the leaderboards' controller knows the
    /// difficulty's board); none, or an empty answer: DefaultLeaderboardId.
    void SetLeaderboardSource(std::function<std::string()> source) { leaderboardSource = std::move(source); }
    std::string LeaderboardId() const;

    /// Fills the screen with `board` and opens it (already open: refreshes it).
    void Present(const Leaderboard& board);
    /// Asks the platform for its leaderboard screen on LeaderboardId().
    void Open();
    void CloseButtonAction();
    bool IsOpen() const { return ServicesScreenFlow::IsShowing(Panel); }
    /// The rows made so far, in list order (the first ones show the board).
    const std::vector<LeaderboardItem*>& Items() const { return items; }

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    void OnBack();
    LeaderboardItem* ItemAt(int index);

    std::function<std::string()> leaderboardSource;
    std::vector<LeaderboardItem*> items;
    ServicesScreenFlow flow;
    bool closeRequested = false;
    bool headsMirrored = false;
};

} // namespace quill
