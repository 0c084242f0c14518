#include "game/screens/SelectLevelController.h"

#include "engine/core/ActionRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollArea.h"
#include "game/levels/LevelController.h"
#include "game/player/Player.h"
#include "game/screens/SelectLevelItem.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace quill {

namespace {

int32_t TableRows() {
    const LevelController* levels = LevelController::Instance;
    return levels && levels->levelConfigs ? static_cast<int32_t>(levels->levelConfigs->Configs.size()) : 0;
}

} // namespace

void SelectLevelController::Awake() {
    // Every tile's button runs its own SelectLevelButtonAction; a script names the tile by level.
    ActionRegistry::Bind(this, "SelectLevelItem.SelectLevelButtonAction", [this](std::optional<int32_t> levelID) {
        if (SelectLevelItem* item = GetItem(levelID.value_or(0)))
            item->SelectLevelButtonAction();
        else
            Log::Warning("Level select has no tile for level " + std::to_string(levelID.value_or(0)));
    });
}

void SelectLevelController::OnEnable() {
    refocus = true;
    if (!items.empty())
        CheckLoadedLevel();
}

void SelectLevelController::Start() {
    CreateItems();
    CheckLoadedLevel();
}

void SelectLevelController::LateUpdate() {
    if (refocus) {
        refocus = false;
        ScrollToLevel(FocusLevelID());
    }
    ShowRowsInView();
}

// ---- The tiles --------------------------------------------------------------------------------

void SelectLevelController::CreateItems() {
    RectTransform* content = ContentContainer ? ContentContainer->GetComponent<RectTransform>() : nullptr;
    if (!content || !SelectLevelItemTemplate) {
        Log::Error("Level select needs a content container with a rect and a tile template");
        return;
    }
    int32_t numLevels = LevelController::Instance ? std::max(LevelController::Instance->GetNumLevels(), 0) : 0;
    if (numLevels > MaxItems) {
        Log::Warning("Level select offers " + std::to_string(numLevels) + " levels; it lists the first " +
                     std::to_string(MaxItems));
        numLevels = MaxItems;
    }
    CheckLevelTable(numLevels);
    items.reserve(static_cast<size_t>(numLevels));
    for (int32_t levelID = 1; levelID <= numLevels; ++levelID) {
        GameObject* tile = GetScene().Instantiate(SelectLevelItemTemplate, ContentContainer);
        auto* item = tile ? tile->GetComponent<SelectLevelItem>() : nullptr;
        auto* rect = tile ? tile->GetComponent<RectTransform>() : nullptr;
        if (!item || !rect) {
            Log::Error("The level select tile template lacks a SelectLevelItem or a rect");
            return;
        }
        // Shown by the list once in view, so its first Reset sees its level.
        tile->SetActive(false);
        item->LevelID = levelID;
        tile->name = "SelectLevelItem_" + std::to_string(levelID);
        rect->Place({0.5f, 1.0f}, ItemSize, ItemPosition(levelID - 1));
        items.push_back(item);
    }
    // Hung from the viewport's top: only the height is the list's.
    const float height = 2.0f * ContentPadding + static_cast<float>(RowCount()) * RowPitch() - ItemSpacing.y;
    content->SetSizeDelta({content->SizeDelta().x, std::max(height, 0.0f)});
}

void SelectLevelController::CheckLevelTable(int32_t numLevels) const {
    // A level without a row cannot run, so its tile stays locked whatever the profile says.
    const int32_t rows = TableRows();
    const Player* player = Player::Instance;
    const int32_t furthest = player && !player->CompletedLevels.empty() ? *player->CompletedLevels.rbegin() : 0;
    if (rows < numLevels || furthest > rows)
        Log::Warning("Level select: the level table has " + std::to_string(rows) + " rows for " +
                     std::to_string(numLevels) + " levels offered (furthest completed " + std::to_string(furthest) +
                     "); levels beyond the table stay locked");
}

void SelectLevelController::CheckLoadedLevel() const {
    const LevelController* levels = LevelController::Instance;
    if (!levels || !levels->CurrentLevel)
        return;
    const int32_t loaded = levels->currentLevelID;
    if (loaded < 1 || loaded > static_cast<int32_t>(items.size()))
        Log::Warning("Level select lists levels 1 to " + std::to_string(items.size()) + "; the level being played, " +
                     std::to_string(loaded) + ", has no tile to mark");
}

SelectLevelItem* SelectLevelController::GetItem(int32_t levelID) const {
    if (levelID < 1 || levelID > static_cast<int32_t>(items.size()))
        return nullptr;
    return items[static_cast<size_t>(levelID - 1)];
}

int32_t SelectLevelController::RowCount() const {
    const auto count = static_cast<int32_t>(items.size());
    const int32_t columns = std::max(Columns, 1);
    return (count + columns - 1) / columns;
}

Vector2 SelectLevelController::ItemPosition(int32_t index) const {
    const int32_t columns = std::max(Columns, 1);
    const float column = static_cast<float>(index % columns) - static_cast<float>(columns - 1) * 0.5f;
    const float row = static_cast<float>(index / columns);
    return {column * (ItemSize.x + ItemSpacing.x), -(ContentPadding + row * RowPitch())};
}

// ---- Scrolling ----------------------------------------------------------------------------------

int32_t SelectLevelController::FocusLevelID() const {
    const auto count = static_cast<int32_t>(items.size());
    const LevelController* levels = LevelController::Instance;
    if (levels && levels->CurrentLevel && levels->currentLevelID >= 1 && levels->currentLevelID <= count)
        return levels->currentLevelID;
    // The level after the furthest completed one within the list and the table is the furthest open.
    const int32_t last = std::min(count, TableRows());
    if (const Player* player = Player::Instance)
        for (auto it = player->CompletedLevels.rbegin(); it != player->CompletedLevels.rend(); ++it)
            if (*it >= 1 && *it <= last)
                return std::min(*it + 1, last);
    return 1;
}

void SelectLevelController::ScrollToLevel(int32_t levelID) {
    ScrollArea* view = ScrollView.Get();
    RectTransform* viewport = view ? view->GetGameObject().GetComponent<RectTransform>() : nullptr;
    if (!viewport || items.empty())
        return;
    const int32_t index = std::clamp(levelID, 1, static_cast<int32_t>(items.size())) - 1;
    const float itemMiddle = -ItemPosition(index).y + ItemSize.y * 0.5f;
    view->SetScrollOffset(itemMiddle - viewport->GetRect().size.y * 0.5f);
}

void SelectLevelController::ShowRowsInView() {
    const int32_t rows = RowCount();
    int32_t first = 0, last = rows - 1;
    if (ScrollArea* view = ScrollView.Get()) {
        const Vector2 range = view->VisibleRange();
        const float pitch = RowPitch();
        first = static_cast<int32_t>(std::floor((range.x - ContentPadding) / pitch)) - SpareRows;
        last = static_cast<int32_t>(std::floor((range.y - ContentPadding) / pitch)) + SpareRows;
        first = std::max(first, 0);
        last = std::min(last, rows - 1);
    }
    if (first == firstLiveRow && last == lastLiveRow)
        return;
    for (int32_t row = firstLiveRow; row <= lastLiveRow; ++row)
        if (row < first || row > last)
            SetRowLive(row, false);
    for (int32_t row = first; row <= last; ++row)
        if (row < firstLiveRow || row > lastLiveRow)
            SetRowLive(row, true);
    firstLiveRow = first;
    lastLiveRow = last;
}

void SelectLevelController::SetRowLive(int32_t row, bool live) {
    const int32_t columns = std::max(Columns, 1);
    const auto count = static_cast<int32_t>(items.size());
    for (int32_t index = row * columns; index < std::min((row + 1) * columns, count); ++index)
        items[static_cast<size_t>(index)]->GetGameObject().SetActive(live);
}

} // namespace quill
