/*
 * Keeps the overlay's mirroring in step with the player's left-handed setting.
 */
#include "game/screens/LeftHandedLayout.h"

#include "engine/core/GameObject.h"
#include "engine/ui/LayoutMirror.h"
#include "game/persistence/AccessibilitySettings.h"

namespace quill {

void LeftHandedLayout::OnEnable() {
    Listen(AccessibilitySettings::onAccessibilityChanged, [this] { Apply(); });
    // The listener reacts only to later changes, so the present choice is applied here.
    Apply();
}

void LeftHandedLayout::Apply() {
    if (auto* mirror = GetGameObject().GetComponent<LayoutMirror>())
        mirror->SetMirrored(AccessibilitySettings::Current().LeftHandedLayout);
}

} // namespace quill
