// SelectLevelController: the list of level select. Before its first frame it makes one tile per
// level offered (1 to the level controller's numMaxLevels) under ContentContainer, in a grid of
// Columns, and sizes the container to hold them. The list is long, so only the rows in view (and
// SpareRows beyond either end) are active: tiles out of view cost nothing per frame, and a tile's
// preview is drawn the first time it comes into view. Each opening scrolls to the level being
// played, or to the furthest level open.
#pragma once

#include "engine/core/Object.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/SingleInstance.h"
#include "engine/math/Math.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace quill {

class GameObject;
class ScrollArea;
class SelectLevelItem;

class SelectLevelController : public SingleInstance<SelectLevelController> {
public:
    // Set in the scene.
    /// The parent of the tiles: the scroll area's content, hung from its viewport's top.
    GameObject* ContentContainer = nullptr;
    /// A tile with a SelectLevelItem; its root must start inactive (the list shows it when in view).
    ObjectTemplate SelectLevelItemTemplate;
    /// The viewport scrolling ContentContainer; without one every tile is active.
    Ref<ScrollArea> ScrollView;
    int32_t Columns = 4;
    Vector2 ItemSize{180.0f, 210.0f};
    Vector2 ItemSpacing{20.0f, 20.0f};
    /// Room between the tiles and the container's edges.
    float ContentPadding = 20.0f;
    /// Rows kept active beyond each end of the view, so a fast fling never shows a gap.
    int32_t SpareRows = 1;
    /// More levels than this are a fault of the remote value: the list stops there.
    static constexpr int32_t MaxItems = 1000;

    /// The tiles, by level: GetItems()[i] is level i + 1.
    const std::vector<SelectLevelItem*>& GetItems() const { return items; }
    /// The tile of `levelID`; null when the list has none.
    SelectLevelItem* GetItem(int32_t levelID) const;
    /// Scrolls so that the tile of `levelID` sits mid-view (as near as the ends allow).
    void ScrollToLevel(int32_t levelID);
    /// The level a fresh opening shows: the one being played, else the furthest one open.
    int32_t FocusLevelID() const;
    /// Rows of tiles active now: (first, last); last < first when none.
    std::pair<int32_t, int32_t> LiveRows() const { return {firstLiveRow, lastLiveRow}; }

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void LateUpdate() override;

private:
    void CreateItems();
    void CheckLevelTable(int32_t numLevels) const;
    void CheckLoadedLevel() const;
    /// The tile's top-centre relative to the container's top-centre.
    Vector2 ItemPosition(int32_t index) const;
    float RowPitch() const { return ItemSize.y + ItemSpacing.y; }
    int32_t RowCount() const;
    void ShowRowsInView();
    void SetRowLive(int32_t row, bool live);

    std::vector<SelectLevelItem*> items;
    int32_t firstLiveRow = 0;
    int32_t lastLiveRow = -1;
    /// An opening not yet scrolled to its focus level.
    bool refocus = true;
};

} // namespace quill
