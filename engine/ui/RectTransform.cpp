/*
 * Lays out a rectangle against its parent's and maps it to the screen. Setters only mark the rect
 * dirty; GetRect first brings the ancestors up to date through ParentRect, and ComputeRect
 * resolves again when the rect is dirty or the parent's rect differs, so a change higher up needs
 * no notice to the children. VisualTransform composes the pivot scales apart from the layout.
 * ScreenRect and ScreenToLayout combine it with the canvas's scale factor, in opposite directions.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/HorizontalScrollbar.h"
#include "engine/ui/ScrollArea.h"

namespace quill {

RectTransform* ParentRectTransform(const GameObject& object) {
    // Ancestors without a RectTransform are passed over, so plain grouping objects do not
    // interrupt the layout.
    for (GameObject* above = object.Parent(); above; above = above->Parent())
        if (auto* found = above->GetComponent<RectTransform>())
            return found;
    return nullptr;
}

RectTransform* RectTransform::Create(Scene& scene, std::string name, GameObject* parent) {
    return scene.CreateObject(std::move(name), parent)->AddComponent<RectTransform>();
}

void RectTransform::SetAnchorMin(const Vector2& value) {
    anchorMin = value;
    MarkDirty();
}

void RectTransform::SetAnchorMax(const Vector2& value) {
    anchorMax = value;
    MarkDirty();
}

void RectTransform::SetAnchors(const Vector2& min, const Vector2& max) {
    anchorMin = min;
    anchorMax = max;
    MarkDirty();
}

void RectTransform::SetPivot(const Vector2& value) {
    pivot = value;
    MarkDirty();
}

void RectTransform::SetSizeDelta(const Vector2& value) {
    sizeDelta = value;
    MarkDirty();
}

void RectTransform::SetAnchoredPosition(const Vector2& value) {
    anchoredPosition = value;
    MarkDirty();
}

void RectTransform::Place(const Vector2& anchor, const Vector2& size, const Vector2& position) {
    // Sharing one value ties matching points together: anchor (1, 1) with position (−10, −10) puts
    // the rect's top right corner 10 units in from the parent's.
    anchorMin = anchorMax = pivot = anchor;
    sizeDelta = size;
    anchoredPosition = position;
    MarkDirty();
}

void RectTransform::Stretch(const UiInsets& margins) {
    anchorMin = {0.0f, 0.0f};
    anchorMax = {1.0f, 1.0f};
    // Margins of 10 left and 30 right with a centred pivot give a width delta of −40 and an x
    // position of 5 − 15 = −10. The position depends on the current pivot, so set the pivot first.
    sizeDelta = {-(margins.left + margins.right), -(margins.bottom + margins.top)};
    // The pivot sits where it would with no margins plus its share of the margins' difference.
    anchoredPosition = {margins.left * (1.0f - pivot.x) - margins.right * pivot.x,
                        margins.bottom * (1.0f - pivot.y) - margins.top * pivot.y};
    MarkDirty();
}

const RectTransform::Parts& RectTransform::GetParts() const {
    // Components are only ever added (they go with their object), so a count says it all.
    const auto& components = GetGameObject().Components();
    // The stored count starts at 0 and this component makes at least one, so the first call scans.
    if (components.size() == scannedComponents)
        return parts;
    scannedComponents = components.size();
    parts = {};
    for (const auto& component : components) {
        Component* raw = component.get();
        if (auto* canvas = dynamic_cast<Canvas*>(raw); canvas && !parts.canvas)
            parts.canvas = canvas;
        else if (auto* graphic = dynamic_cast<Graphic*>(raw))
            parts.graphics.push_back(graphic);
        else if (auto* group = dynamic_cast<CanvasGroup*>(raw))
            parts.groups.push_back(group);
        else if (dynamic_cast<ScrollArea*>(raw) || dynamic_cast<HorizontalScrollbar*>(raw))
            parts.clips = true;
    }
    return parts;
}

UiRect RectTransform::ParentRect() const {
    // The canvas object takes its rect from the canvas, which ends the climb through the parents.
    if (const Canvas* canvas = GetParts().canvas)
        return canvas->RootRect();
    if (RectTransform* parent = ParentRectTransform(GetGameObject()))
        return parent->GetRect();
    return {};
}

// The reference is to the cached member, so a later layout changes what it reads.
const UiRect& RectTransform::GetRect() { return ComputeRect(ParentRect()); }

const UiRect& RectTransform::ComputeRect(const UiRect& parentRect) {
    if (!dirty && parentRect == lastParentRect)
        return rect;
    dirty = false;
    lastParentRect = parentRect;
    const UiRect resolved = Resolve(parentRect);
    // Setting a value that resolves to the same rect keeps the version. The first layout counts
    // even if it equals the initial rect, so 0 means not laid out yet.
    if (!(resolved == rect) || layoutVersion == 0) {
        rect = resolved;
        ++layoutVersion;
    }
    return rect;
}

UiRect RectTransform::Resolve(const UiRect& parentRect) const {
    // The canvas object's rect is the root rect itself, whatever its anchors say.
    if (GetParts().canvas)
        return parentRect;
    // On x, a parent from 0 to 800 with anchors 0.25 and 0.75, size delta −20, centred pivot and
    // position 5: the span is 200 to 600, the size 380, the pivot point 405 and the left edge 405
    // − 190 = 215.
    const Vector2 anchorLow = parentRect.min + anchorMin * parentRect.size;
    const Vector2 anchorHigh = parentRect.min + anchorMax * parentRect.size;
    const Vector2 size = anchorHigh - anchorLow + sizeDelta;
    const Vector2 pivotPoint = anchorLow + (anchorHigh - anchorLow) * pivot + anchoredPosition;
    return {pivotPoint - size * pivot, size};
}

Canvas* RectTransform::GetCanvas() const { return GetGameObject().GetComponentInParent<Canvas>(); }

UiAffine RectTransform::ComposeVisual(const UiAffine& parentVisual) const {
    const Vector3& scale3 = GetTransform().LocalScale();
    const Vector2 scale(scale3.x, scale3.y);
    if (scale == Vector2(1.0f, 1.0f))
        return parentVisual;
    // With the pivot at 100 and scale 0.9 the offset is 10: 100 stays at 100, and 200 goes to 190.
    const Vector2 pivotPoint = rect.min + rect.size * pivot;
    // About the pivot: p ↦ pivot + (p − pivot) · scale.
    const UiAffine local{scale, pivotPoint * (Vector2(1.0f) - scale)};
    // The object's own scale applies first, then those of its ancestors.
    return parentVisual.After(local);
}

UiAffine RectTransform::VisualTransform() {
    // Refreshes `rect`, which ComposeVisual reads without checking for changes.
    GetRect();
    if (GetParts().canvas)
        return ComposeVisual(UiAffine{});
    RectTransform* parent = ParentRectTransform(GetGameObject());
    return ComposeVisual(parent ? parent->VisualTransform() : UiAffine{});
}

UiRect RectTransform::ScreenRect() {
    const Canvas* canvas = GetCanvas();
    if (!canvas)
        return {};
    const UiAffine toScreen = UiAffine{Vector2(canvas->ScaleFactor()), {0.0f, 0.0f}}.After(VisualTransform());
    return toScreen.Apply(GetRect());
}

Vector2 RectTransform::ScreenToLayout(const Vector2& screenPoint) {
    const Canvas* canvas = GetCanvas();
    const float scale = canvas ? canvas->ScaleFactor() : 1.0f;
    // The canvas's scale is outermost, so it is undone first: at a scale factor of 2, pixel 300
    // becomes canvas unit 150 before the local scales are inverted.
    return VisualTransform().Invert(screenPoint / scale);
}

} // namespace quill
