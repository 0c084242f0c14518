/*
 * Puts a screen up in place of the settings panel and swaps the two back on closing. Open keeps
 * the panel it hid in covered and Close shows that one again, so the two calls work as a pair on
 * one instance. The list helpers keep nothing between calls, so rows fit their content only if
 * PlaceInList and SizeList get the same size, spacing and padding.
 */
#include "game/screens/ServicesScreenFlow.h"

#include "engine/core/GameObject.h"
#include "engine/ui/PanelAnimator.h"
#include "engine/ui/RectTransform.h"
#include "game/audio/SFXController.h"
#include "game/config/ScreenText.h"
#include "game/screens/UIController.h"

#include <algorithm>

namespace quill {

void ServicesScreenFlow::Open(GameObject* panel) {
    if (!panel || IsShowing(panel))
        return;
    UIController* ui = UIController::Instance;
    covered = ui && IsShowing(ui->SettingsPanel) ? ui->SettingsPanel : nullptr;
    PanelAnimator::Hide(covered);
    PanelAnimator::Show(panel);
}

void ServicesScreenFlow::Close(GameObject* panel) {
    if (!IsShowing(panel))
        return;
    if (SFXController* sfx = SFXController::Instance)
        sfx->PlayButtonClick();
    PanelAnimator::Hide(panel);
    // The pause panel comes back as it was: the game stays paused behind it.
    PanelAnimator::Show(covered);
    covered = nullptr;
}

bool ServicesScreenFlow::IsShowing(const GameObject* panel) { return UIController::IsShowing(panel); }

void ServicesScreenFlow::PlaceInList(RectTransform& item, int index, Vector2 size, float spacing, float padding) {
    // Row 2 of rows 100 high, 10 apart with padding 20 hangs at y = -(20 + 2 * 110) = -240.
    item.Place({0.5f, 1.0f}, size, {0.0f, -(padding + static_cast<float>(index) * (size.y + spacing))});
}

void ServicesScreenFlow::SizeList(RectTransform& content, int count, Vector2 size, float spacing, float padding) {
    // The last row has no gap after it, so one spacing comes off: three such rows need 40 + 330 -
    // 10 = 360. With no rows the sum can fall below zero, hence the clamp.
    const float height = 2.0f * padding + static_cast<float>(count) * (size.y + spacing) - spacing;
    content.SetSizeDelta({content.SizeDelta().x, std::max(height, 0.0f)});
}

void ServicesScreenFlow::FollowTextDirection(GameObject& row, bool& mirrored) {
    const bool rightToLeft = ScreenText::IsRightToLeft();
    if (rightToLeft == mirrored)
        return;
    // Negating twice would restore the old layout, so the flip runs only when the direction
    // differs from the one recorded.
    mirrored = rightToLeft;
    for (int i = 0; i < row.ChildCount(); ++i)
        if (auto* rect = row.Child(i)->GetComponent<RectTransform>()) {
            const Vector2 position = rect->AnchoredPosition();
            rect->SetAnchoredPosition({-position.x, position.y});
        }
}

} // namespace quill
