// LayoutMirror: mirrors the horizontal layout of its object's direct children about the object's
// vertical middle: each child's anchors, pivot and anchored position on x (a fraction x becomes
// 1 − x, an offset becomes its negative). The children's own contents keep their layout, so icons
// and texts still read as they did (texts already start at the side their language starts at).
// Mirroring twice gives the layout back. For a left-handed overlay and for right-to-left rows.
#pragma once

#include "engine/core/Component.h"

namespace quill {

class RectTransform;

class LayoutMirror : public Component {
public:
    /// Mirrors or restores the children laid out now; children added later keep their layout as
    /// given (mirror them by setting the state off and on again).
    void SetMirrored(bool mirrored);
    bool IsMirrored() const { return mirrored; }

    /// Mirrors one rect's horizontal placement within its parent.
    static void MirrorHorizontally(RectTransform& rect);

private:
    bool mirrored = false;
};

} // namespace quill
