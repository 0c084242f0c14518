// RectTransform: the rectangle of an interface object, beside its Transform. It is laid out
// against the parent's rectangle (the nearest ancestor with a RectTransform, or the canvas's root
// rect for the canvas object itself), in canvas units:
//   anchors   where the rect's corners hang in the parent, as fractions (min = max: one point)
//   sizeDelta the size beyond the anchors' span (with one-point anchors: the size itself)
//   anchoredPosition  the pivot's offset from its anchor point
//   pivot     the fixed point of the rect, as a fraction of its size (scale animations turn
//             about it too)
// The rect is cached and recomputed only when one of these or the parent's rect changes. The
// Transform's local scale (x, y) scales the object and its subtree about the pivot when drawn and
// hit-tested (button presses, panels appearing) without changing any layout; the Transform's
// position and rotation are not used by the interface.
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/UiTypes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace quill {

class Canvas;
class CanvasGroup;
class Graphic;
class Scene;

class RectTransform : public Component {
public:
    /// A new active object named `name` under `parent` with a RectTransform (centred, 100 × 100).
    static RectTransform* Create(Scene& scene, std::string name, GameObject* parent);

    const Vector2& AnchorMin() const { return anchorMin; }
    const Vector2& AnchorMax() const { return anchorMax; }
    const Vector2& Pivot() const { return pivot; }
    const Vector2& SizeDelta() const { return sizeDelta; }
    const Vector2& AnchoredPosition() const { return anchoredPosition; }
    void SetAnchorMin(const Vector2& value);
    void SetAnchorMax(const Vector2& value);
    void SetAnchors(const Vector2& min, const Vector2& max);
    void SetPivot(const Vector2& value);
    void SetSizeDelta(const Vector2& value);
    void SetAnchoredPosition(const Vector2& value);

    /// One-point anchors at `anchor` with the pivot there too, a fixed `size`, the pivot moved by
    /// `position` (Place({0.5, 0.5}, {300, 100}) centres a 300 × 100 rect in its parent).
    void Place(const Vector2& anchor, const Vector2& size, const Vector2& position = {0.0f, 0.0f});
    /// Anchors at the parent's corners: the rect fills the parent less `margins`.
    void Stretch(const UiInsets& margins = {});

    /// The laid-out rect in canvas units, before scale animations.
    const UiRect& GetRect();
    /// The same, laid out against `parentRect` (UiSystem's walk passes each parent's rect down).
    const UiRect& ComputeRect(const UiRect& parentRect);
    /// Changes whenever the laid-out rect comes out different; stays while nothing moved.
    uint64_t LayoutVersion() const { return layoutVersion; }

    /// The rect as last laid out (by GetRect or the frame's layout), without checking for changes.
    const UiRect& LaidOutRect() const { return rect; }

    /// The interface components on this object, in component order: found once, and again only
    /// when components have been added (the frame's layout walks these, not the components).
    struct Parts {
        Canvas* canvas = nullptr;
        std::vector<Graphic*> graphics;
        std::vector<CanvasGroup*> groups;
        /// A scroll area or a horizontal scroll view clips the children.
        bool clips = false;
    };
    const Parts& GetParts() const;

    /// The canvas this rect belongs to (on this object or the nearest ancestor), or null.
    Canvas* GetCanvas() const;
    /// Layout space to drawn canvas units: the local scales of this object and its ancestors,
    /// each about its pivot.
    UiAffine VisualTransform();
    /// This object's scale about its pivot composed under `parentVisual` (the parent's
    /// VisualTransform), with the rect as last laid out.
    UiAffine ComposeVisual(const UiAffine& parentVisual) const;
    /// The rect as drawn, in screen pixels (bottom-left origin); zero without a canvas.
    UiRect ScreenRect();
    /// A screen point in this rect's layout space (canvas units), undoing the canvas's scale and
    /// every scale animation above.
    Vector2 ScreenToLayout(const Vector2& screenPoint);

private:
    void MarkDirty() { dirty = true; }
    UiRect ParentRect() const;
    UiRect Resolve(const UiRect& parentRect) const;

    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 sizeDelta{100.0f, 100.0f};
    Vector2 anchoredPosition{0.0f, 0.0f};
    UiRect rect;
    UiRect lastParentRect;
    mutable Parts parts;
    mutable size_t scannedComponents = 0;
    uint64_t layoutVersion = 0;
    bool dirty = true;
};

/// The nearest RectTransform above `object` (not its own), or null.
RectTransform* ParentRectTransform(const GameObject& object);

} // namespace quill
