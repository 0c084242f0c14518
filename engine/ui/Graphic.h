// Graphic: the base of widgets that draw (Image, Text). It holds the colour, the tint that a
// Button's state lays over it, and whether it catches the pointer (a raycast target: the topmost
// one under the pointer makes "the pointer is over the interface" true and decides which widget
// the press goes to). A graphic draws only on an object with a RectTransform under a canvas.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/ui/UiTypes.h"

namespace quill {

class RectTransform;
class UiDrawList;

/// What a graphic needs to know to draw itself this frame.
struct UiDrawContext {
    /// Layout canvas units to screen pixels (canvas scale and scale animations).
    UiAffine toScreen;
    /// The product of the CanvasGroup alphas above.
    float alpha = 1.0f;
    /// Pixels outside this rect are not drawn (scroll areas clip their content).
    UiRect clip;
};

class Graphic : public Component {
public:
    /// The graphic's colour: display colour, 0..1 (interfaces do not glow).
    Color color = Color::White();
    /// Multiplied into the colour; Buttons set it for their pressed and disabled looks.
    Color tint = Color::White();
    /// Catches the pointer.
    bool raycastTarget = true;

    /// The colour drawn: colour × tint, alpha times `alpha`.
    Color DrawnColor(const Color& base, float alpha) const;
    /// Adds this graphic's quads to `list`; called by the frame's layout walk, right after `rect`
    /// (this object's) was laid out.
    virtual void Emit(UiDrawList& list, const UiDrawContext& context, RectTransform& rect) = 0;
};

} // namespace quill
