/*
 * Turns a loaded board into a scrolling list of rows and opens the panel that holds it. Open only
 * asks the platform for its screen; Present does the drawing, taking its rows from ItemAt, which
 * keeps them in `items` for reuse by later boards. Closing goes through CloseButtonAction, called
 * directly by the button and from Update after the back key has set closeRequested.
 */
#include "game/screens/LeaderboardScreenController.h"

#include "engine/core/ActionRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/services/GameServices.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollArea.h"
#include "game/screens/LeaderboardItem.h"

#include <algorithm>

namespace quill {

void LeaderboardScreenController::Awake() {
    ActionRegistry::Bind(this, "LeaderboardScreen.Open", [this](auto) { Open(); });
    ActionRegistry::Bind(this, "LeaderboardScreen.CloseButtonAction", [this](auto) { CloseButtonAction(); });
}

void LeaderboardScreenController::OnEnable() { Listen(Input::onBack, &LeaderboardScreenController::OnBack); }

void LeaderboardScreenController::Update() {
    if (closeRequested) {
        closeRequested = false;
        CloseButtonAction();
    }
}

// Closed a frame later: the screen flow's own handler, which may run after this one, must find
// the pause panel still hidden, or it would close that too and resume the game.
void LeaderboardScreenController::OnBack() { closeRequested = IsOpen(); }

std::string LeaderboardScreenController::LeaderboardId() const {
    std::string id = leaderboardSource ? leaderboardSource() : std::string();
    return id.empty() ? DefaultLeaderboardId : id;
}

void LeaderboardScreenController::Open() { GameServices::Current().ShowLeaderboardScreen(LeaderboardId()); }

void LeaderboardScreenController::CloseButtonAction() { flow.Close(Panel); }

// Makes rows until `index` exists, so the list grows without gaps. With three rows made, index 3
// adds one, placed at position 3 and named LeaderboardItem_4. On failure nothing is appended and
// null is returned, so callers must check.
LeaderboardItem* LeaderboardScreenController::ItemAt(int index) {
    while (static_cast<int>(items.size()) <= index) {
        GameObject* row =
            ContentContainer && ItemTemplate ? GetScene().Instantiate(ItemTemplate, ContentContainer) : nullptr;
        auto* item = row ? row->GetComponent<LeaderboardItem>() : nullptr;
        if (!item) {
            Log::Error("The leaderboard screen needs a content container and a row template with a LeaderboardItem");
            return nullptr;
        }
        row->name = "LeaderboardItem_" + std::to_string(items.size() + 1);
        if (auto* rect = row->GetComponent<RectTransform>())
            ServicesScreenFlow::PlaceInList(*rect, static_cast<int>(items.size()), ItemSize, ItemSpacing,
                                            ContentPadding);
        items.push_back(item);
    }
    return items[static_cast<size_t>(index)];
}

void LeaderboardScreenController::Present(const Leaderboard& board) {
    // A board of 120 scores is cut to 100 rows here. A local player at position 110 is then not
    // among them, so localShown stays false and the separate entry can be pinned.
    const int count = std::min(static_cast<int>(board.scores.size()), MaxItems);
    int shown = 0;
    bool localShown = false;
    for (; shown < count; ++shown) {
        LeaderboardItem* item = ItemAt(shown);
        if (!item)
            break;
        // A reused row may have been hidden by an earlier, shorter board.
        item->GetGameObject().SetActive(true);
        item->Show(board.scores[static_cast<size_t>(shown)]);
        localShown = localShown || board.scores[static_cast<size_t>(shown)].isLocalPlayer;
    }
    // Rows left over from a longer board are hidden, not destroyed: after 25 rows, a board of 10
    // hides indices 10 to 24.
    for (size_t i = static_cast<size_t>(shown); i < items.size(); ++i)
        items[i]->GetGameObject().SetActive(false);
    // Sized by the rows really shown, which are fewer than `count` if ItemAt failed.
    if (auto* content = ContentContainer ? ContentContainer->GetComponent<RectTransform>() : nullptr)
        ServicesScreenFlow::SizeList(*content, shown, ItemSize, ItemSpacing, ContentPadding);
    if (ScrollView)
        ScrollView->SetScrollOffset(0.0f);
    if (EmptyText)
        EmptyText->SetActive(shown == 0);
    if (ColumnHeads)
        ServicesScreenFlow::FollowTextDirection(*ColumnHeads, headsMirrored);
    if (LocalPlayerItem) {
        const bool pinned = board.localUserEntry && !localShown;
        LocalPlayerItem->GetGameObject().SetActive(pinned);
        if (pinned)
            LocalPlayerItem->Show(*board.localUserEntry);
    }
    // Opened last, when the rows, the scroll position and the pinned entry already match the new
    // board.
    flow.Open(Panel);
}

} // namespace quill
