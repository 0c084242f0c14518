/*
 * Flips the x layout of the object's direct children in place when the flag changes. The flip is
 * its own inverse, so one pass serves both mirroring and restoring.
 */
#include "engine/ui/LayoutMirror.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace quill {

void LayoutMirror::SetMirrored(bool value) {
    // A repeated value must stop here, since another pass would undo the mirroring.
    if (value == mirrored)
        return;
    mirrored = value;
    GameObject& object = GetGameObject();
    for (int i = 0; i < object.ChildCount(); ++i)
        if (RectTransform* rect = object.Child(i)->GetComponent<RectTransform>())
            MirrorHorizontally(*rect);
}

void LayoutMirror::MirrorHorizontally(RectTransform& rect) {
    const Vector2 min = rect.AnchorMin(), max = rect.AnchorMax();
    // The anchors trade places, so a stretched rect keeps min below max.
    rect.SetAnchors({1.0f - max.x, min.y}, {1.0f - min.x, max.y});
    rect.SetPivot({1.0f - rect.Pivot().x, rect.Pivot().y});
    rect.SetAnchoredPosition({-rect.AnchoredPosition().x, rect.AnchoredPosition().y});
}

} // namespace quill
