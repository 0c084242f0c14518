// UiTree: one frame's view of the screen-space canvases, flattened in drawing order (canvases by
// sort order, then each hierarchy depth first in child order, parents before children). Each node
// is an active object with a RectTransform, with what it inherits from above: its map to screen
// pixels, its clip, its alpha and whether groups above let it be used or hit. Hit tests walk the
// nodes back to front; drawing walks them front to back. Storage is reused from frame to frame.
#pragma once

#include "engine/ui/UiTypes.h"

#include <cstdint>
#include <vector>

namespace quill {

class Canvas;
class GameObject;
class RectTransform;
class UiDrawList;

struct UiNode {
    GameObject* object = nullptr;
    RectTransform* rect = nullptr;
    /// The nearest node above in the same canvas; −1 for a canvas's own node.
    int32_t parent = -1;
    /// Layout canvas units to screen pixels.
    UiAffine toScreen;
    /// The rect as drawn, in pixels.
    UiRect screenRect;
    /// Only pixels inside this rect are drawn or hit.
    UiRect clip;
    float alpha = 1.0f;
    /// Every CanvasGroup above (and on it) lets its widgets be used.
    bool interactable = true;
    /// An enabled graphic on it catches the pointer, and every group above lets the pointer in.
    bool catchesPointer = false;
};

class UiTree {
public:
    /// Lays out and flattens `canvases` (screen-space ones only) for a screen of `screenPixels`
    /// with the safe area `safeArea` (pixels).
    void Build(const std::vector<Canvas*>& canvases, const Vector2& screenPixels, const UiInsets& safeArea);
    const std::vector<UiNode>& Nodes() const { return nodes; }
    /// The index of the topmost node catching the pointer at `screenPoint`, or −1.
    int32_t Raycast(const Vector2& screenPoint) const;
    /// Adds the graphics of every node, in order, to `list`.
    void Emit(UiDrawList& list) const;

private:
    struct Inherited {
        UiRect parentRect;
        UiAffine visual;
        float canvasScale = 1.0f;
        UiRect clip;
        float alpha = 1.0f;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    void Visit(GameObject& object, int32_t parent, const Inherited& above, bool isRoot);
    /// Folds the rect's groups into `inherited`; true when a graphic on it catches the pointer.
    static bool ReadParts(const RectTransform& rect, Inherited& inherited);

    std::vector<UiNode> nodes;
    std::vector<Canvas*> order;
};

} // namespace quill
