/*
 * Flattens the hierarchies of the given canvases into one node list that hit testing and drawing
 * both read. Build orders the canvases and starts the recursive Visit at each; Visit appends a
 * node, then passes its children the inherited state with that node's layout, groups and clip
 * folded in. A parent is appended before its children, so its index is always the smaller. Nodes
 * hold plain pointers to scene objects, so Build has to run again once objects are removed.
 */
#include "engine/ui/UiTree.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

#include <utility>

namespace quill {

void UiTree::Build(const std::vector<Canvas*>& canvases, const Vector2& screenPixels, const UiInsets& safeArea) {
    nodes.clear();
    order.clear();
    for (Canvas* canvas : canvases)
        if (canvas->IsScreenSpace())
            order.push_back(canvas);
    // An insertion sort: stable (canvases of one sort order keep the order they were enabled in)
    // and, unlike std::stable_sort, without a temporary buffer on the heap every frame.
    for (size_t i = 1; i < order.size(); ++i)
        for (size_t j = i; j > 0 && order[j - 1]->sortOrder > order[j]->sortOrder; --j)
            std::swap(order[j - 1], order[j]);
    for (Canvas* canvas : order) {
        canvas->SetScreen(screenPixels, safeArea);
        Inherited root;
        root.parentRect = canvas->RootRect();
        root.canvasScale = canvas->ScaleFactor();
        root.clip = UiRect::Unbounded();
        Visit(canvas->GetGameObject(), -1, root, true);
    }
}

void UiTree::Visit(GameObject& object, int32_t parent, const Inherited& above, bool isRoot) {
    // An inactive object takes its whole subtree out of both drawing and hit testing.
    if (!object.ActiveSelf())
        return;
    RectTransform* rect = object.GetComponent<RectTransform>();
    if (!rect) {
        // Plain objects pass their parent's layout through to their children.
        for (int i = 0; i < object.ChildCount(); ++i)
            Visit(*object.Child(i), parent, above, false);
        return;
    }
    // A canvas below another lays out its own tree.
    if (!isRoot && rect->GetParts().canvas)
        return;
    Inherited inherited = above;
    inherited.parentRect = rect->ComputeRect(above.parentRect);
    inherited.visual = rect->ComposeVisual(above.visual);
    const bool catches = ReadParts(*rect, inherited);
    UiNode node;
    node.object = &object;
    node.rect = rect;
    node.parent = parent;
    // The visual map works in canvas units and is applied first, the canvas scale last: with scale
    // 2 and a visual offset of 10, a point at 5 lands on pixel 2 · (5 + 10) = 30.
    node.toScreen = UiAffine{Vector2(above.canvasScale), {0.0f, 0.0f}}.After(inherited.visual);
    node.screenRect = node.toScreen.Apply(inherited.parentRect);
    // The clip from above, not the node's own: an object that clips narrows the area of its
    // children and is itself drawn and hit in full.
    node.clip = above.clip;
    node.alpha = inherited.alpha;
    node.interactable = inherited.interactable;
    node.catchesPointer = catches && inherited.blocksRaycasts;
    nodes.push_back(node);
    // Children get an index rather than a reference, since appending them can move the vector's
    // storage.
    const auto index = static_cast<int32_t>(nodes.size() - 1);
    if (rect->GetParts().clips)
        inherited.clip = above.clip.Intersect(node.screenRect);
    for (int i = 0; i < object.ChildCount(); ++i)
        Visit(*object.Child(i), index, inherited, false);
}

bool UiTree::ReadParts(const RectTransform& rect, Inherited& inherited) {
    const RectTransform::Parts& parts = rect.GetParts();
    for (const CanvasGroup* group : parts.groups) {
        if (!group->IsEnabled())
            continue;
        // Alphas multiply, so two groups at 0.5 give 0.25. The flags combine with "and", so a
        // group further down cannot switch back on what one above switched off.
        inherited.alpha *= group->alpha;
        inherited.interactable = inherited.interactable && group->interactable;
        inherited.blocksRaycasts = inherited.blocksRaycasts && group->blocksRaycasts;
    }
    bool catches = false;
    for (const Graphic* graphic : parts.graphics)
        catches = catches || (graphic->IsEnabled() && graphic->raycastTarget);
    return catches;
}

int32_t UiTree::Raycast(const Vector2& screenPoint) const {
    // The node drawn last lies on top, so the first hit from the end wins. The signed index lets
    // the loop stop at −1, also when there are no nodes.
    for (auto i = static_cast<int32_t>(nodes.size()) - 1; i >= 0; --i) {
        const UiNode& node = nodes[static_cast<size_t>(i)];
        // Alpha is not consulted: a widget faded to 0 still catches the pointer unless a group
        // stops raycasts.
        if (node.catchesPointer && node.clip.Contains(screenPoint) && node.screenRect.Contains(screenPoint))
            return i;
    }
    return -1;
}

void UiTree::Emit(UiDrawList& list) const {
    for (const UiNode& node : nodes) {
        // An alpha of 0 was already multiplied into the nodes below, so they are skipped in their
        // own turn.
        if (node.alpha <= 0.0f)
            continue;
        const UiDrawContext context{node.toScreen, node.alpha, node.clip};
        for (Graphic* graphic : node.rect->GetParts().graphics)
            if (graphic->IsEnabled())
                graphic->Emit(list, context, *node.rect);
    }
}

} // namespace quill
