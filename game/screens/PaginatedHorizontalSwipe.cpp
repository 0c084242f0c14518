#include "game/screens/PaginatedHorizontalSwipe.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/HorizontalScrollbar.h"
#include "engine/ui/RectTransform.h"

#include <cmath>

namespace quill {

void PaginatedHorizontalSwipe::OnEnable() {
    SetUpPages();
    CollectPaginationButtons();
    // Every opening starts over on the first page, so its animation plays again.
    currentSelectedIndex = -1;
    scrollPosition = 0.0f;
    ready = false;
    if (Scrollbar)
        Scrollbar->SetValue(0.0f);
    StartSequence(ExecuteSelectFirstPage());
}

void PaginatedHorizontalSwipe::SetUpPages() {
    itemPositions.clear();
    if (!Container)
        return;
    const int32_t count = Container->ChildCount();
    // A single page sits at 0; two or more spread over the scrollbar's 0..1.
    distance = count > 1 ? 1.0f / static_cast<float>(count - 1) : 1.0f;
    for (int32_t i = 0; i < count; ++i)
        itemPositions.push_back(distance * static_cast<float>(i));
    // The container spans one view per page and each page fills one view: by anchors, so the
    // pages keep filling the view whatever the screen's size.
    if (auto* strip = Container->GetComponent<RectTransform>(); strip && count > 0) {
        strip->SetAnchors({0.0f, 0.0f}, {static_cast<float>(count), 1.0f});
        strip->SetPivot({0.0f, 0.5f});
        strip->SetSizeDelta({0.0f, 0.0f});
        strip->SetAnchoredPosition({0.0f, 0.0f});
    }
    for (int32_t i = 0; i < count; ++i) {
        auto* page = Container->Child(i)->GetComponent<RectTransform>();
        if (!page)
            continue;
        const float share = 1.0f / static_cast<float>(count);
        page->SetAnchors({share * static_cast<float>(i), 0.0f}, {share * static_cast<float>(i + 1), 1.0f});
        page->SetSizeDelta({0.0f, 0.0f});
        page->SetAnchoredPosition({0.0f, 0.0f});
    }
}

void PaginatedHorizontalSwipe::CollectPaginationButtons() {
    paginationButtons.clear();
    if (!PaginationContainer)
        return;
    for (int32_t i = 0; i < PaginationContainer->ChildCount(); ++i) {
        auto* button = PaginationContainer->Child(i)->GetComponent<Button>();
        if (!button)
            continue;
        const auto page = static_cast<int32_t>(paginationButtons.size());
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener([this, page] { SnapToItem(page); });
        button->normalColor = ButtonColor;
        paginationButtons.push_back(button);
    }
}

Sequence PaginatedHorizontalSwipe::ExecuteSelectFirstPage() {
    co_await Wait(FirstSelectionDelay);
    ready = true;
    SnapToItem(0);
}

void PaginatedHorizontalSwipe::Update() {
    if (!ready || !Scrollbar)
        return;
    // 1. While a finger is down the view follows it, and nothing snaps.
    if (Input::GetPointer()) {
        scrollPosition = Scrollbar->Value();
        return;
    }
    // 2. A release far enough from the selected page moves one page that way, however far it went.
    if (IsValidPage(currentSelectedIndex)) {
        const float offset = scrollPosition - itemPositions[static_cast<size_t>(currentSelectedIndex)];
        if (std::abs(offset) >= SnapThreshold)
            SnapToItem(currentSelectedIndex + (offset > 0.0f ? 1 : -1));
    }
    // 3. The view eases toward the page the scroll position is nearest.
    for (size_t i = 0; i < itemPositions.size(); ++i)
        if (ShouldSnap(static_cast<int32_t>(i)))
            SnapItem(static_cast<int32_t>(i));
}

void PaginatedHorizontalSwipe::SnapToItem(int32_t index) {
    if (!IsValidPage(index))
        return;
    scrollPosition = itemPositions[static_cast<size_t>(index)];
    SelectPaginationButton(index);
}

void PaginatedHorizontalSwipe::SnapItem(int32_t index) {
    if (!IsValidPage(index))
        return;
    if (Scrollbar)
        Scrollbar->SetValue(Math::Lerp(Scrollbar->Value(), itemPositions[static_cast<size_t>(index)], EaseShare));
    SelectPaginationButton(index);
}

void PaginatedHorizontalSwipe::SelectPaginationButton(int32_t index) {
    if (index >= 0 && static_cast<size_t>(index) < paginationButtons.size())
        for (size_t i = 0; i < paginationButtons.size(); ++i)
            paginationButtons[i]->normalColor = static_cast<int32_t>(i) == index ? SelectedButtonColor : ButtonColor;
    if (index == currentSelectedIndex)
        return;
    currentSelectedIndex = index;
    onSelectedItem.Raise(index);
}

bool PaginatedHorizontalSwipe::ShouldSnap(int32_t index) const {
    if (!IsValidPage(index))
        return false;
    const float position = itemPositions[static_cast<size_t>(index)];
    return scrollPosition > position - distance * 0.5f && scrollPosition < position + distance * 0.5f;
}

} // namespace quill
