// PaginatedHorizontalSwipe: a paged carousel. The children of `Container` are its pages, side by
// side, each as wide as the view (Container's parent, whose HorizontalScrollbar scrolls it); a
// release snaps to a whole page, never more than one page away from the one selected, and a row
// of page buttons shows which page is selected (tapping one goes there). Each newly selected page
// is announced through the static onSelectedItem, shared by every carousel, so that the page's
// animations play: their handlers compare the index with their own page.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/math/Math.h"

#include <cstdint>
#include <vector>

namespace quill {

class Button;
class GameObject;
class HorizontalScrollbar;

class PaginatedHorizontalSwipe : public Component {
public:
    /// A different page became selected: its index.
    static inline Event<int32_t> onSelectedItem{"onSelectedItem"};

    // Set in the scene.
    GameObject* Container = nullptr;
    HorizontalScrollbar* Scrollbar = nullptr;
    /// Holds one button per page; none is allowed.
    GameObject* PaginationContainer = nullptr;
    /// Swipe distance, in scrollbar units, that moves to the neighbouring page.
    float SnapThreshold = 0.05f;
    /// The page buttons' colours, selected and not.
    Color SelectedButtonColor = Color::White();
    Color ButtonColor{1.0f, 1.0f, 1.0f, 0.35f};

    /// Moves to page `index` (the view eases there); invalid indices do nothing.
    void SnapToItem(int32_t index);
    /// Eases the scrollbar a tenth of the way toward page `index` and selects its button.
    void SnapItem(int32_t index);
    /// Gives button `index` the selected look; announces `index` when it is a new selection.
    void SelectPaginationButton(int32_t index);
    /// The scroll position lies within half a page of page `index`.
    bool ShouldSnap(int32_t index) const;

    const std::vector<float>& ItemPositions() const { return itemPositions; }
    float Distance() const { return distance; }
    float ScrollPosition() const { return scrollPosition; }
    int32_t CurrentSelectedIndex() const { return currentSelectedIndex; }

    /// Seconds after becoming active before the first page is selected.
    static constexpr float FirstSelectionDelay = 0.1f;
    /// The share of the remaining way the view eases toward its page each frame.
    static constexpr float EaseShare = 0.1f;

protected:
    void OnEnable() override;
    void Update() override;

private:
    void SetUpPages();
    void CollectPaginationButtons();
    Sequence ExecuteSelectFirstPage();
    bool IsValidPage(int32_t index) const { return index >= 0 && static_cast<size_t>(index) < itemPositions.size(); }

    std::vector<float> itemPositions;
    float distance = 1.0f;
    float scrollPosition = 0.0f;
    std::vector<Button*> paginationButtons;
    int32_t currentSelectedIndex = -1;
    // Swipes wait until the first page has been selected.
    bool ready = false;
};

} // namespace quill
