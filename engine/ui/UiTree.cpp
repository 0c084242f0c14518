#include "engine/ui/UiTree.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollArea.h"

#include <utility>

namespace quill {

namespace {

// Clips start unbounded; pixels never get this far.
constexpr UiRect Everywhere{{-1e9f, -1e9f}, {2e9f, 2e9f}};

} // namespace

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
        root.clip = Everywhere;
        Visit(canvas->GetGameObject(), -1, root, true);
    }
}

void UiTree::Visit(GameObject& object, int32_t parent, const Inherited& above, bool isRoot) {
    if (!object.ActiveSelf())
        return;
    // A canvas below another lays out its own tree.
    if (!isRoot && object.GetComponent<Canvas>())
        return;
    RectTransform* rect = object.GetComponent<RectTransform>();
    if (!rect) {
        // Plain objects pass their parent's layout through to their children.
        for (int i = 0; i < object.ChildCount(); ++i)
            Visit(*object.Child(i), parent, above, false);
        return;
    }
    Inherited inherited = above;
    inherited.parentRect = rect->ComputeRect(above.parentRect);
    inherited.visual = rect->ComposeVisual(above.visual);
    bool catches = false;
    const ScrollArea* clipper = nullptr;
    for (const auto& component : object.Components()) {
        Component* raw = component.get();
        if (!raw->IsEnabled())
            continue;
        if (auto* group = dynamic_cast<CanvasGroup*>(raw)) {
            inherited.alpha *= group->alpha;
            inherited.interactable = inherited.interactable && group->interactable;
            inherited.blocksRaycasts = inherited.blocksRaycasts && group->blocksRaycasts;
        } else if (auto* graphic = dynamic_cast<Graphic*>(raw)) {
            catches = catches || graphic->raycastTarget;
        } else if (auto* scroll = dynamic_cast<ScrollArea*>(raw)) {
            clipper = scroll;
        }
    }
    UiNode node;
    node.object = &object;
    node.rect = rect;
    node.parent = parent;
    node.toScreen = UiAffine{Vector2(above.canvasScale), {0.0f, 0.0f}}.After(inherited.visual);
    node.screenRect = node.toScreen.Apply(inherited.parentRect);
    node.clip = above.clip;
    node.alpha = inherited.alpha;
    node.interactable = inherited.interactable;
    node.catchesPointer = catches && inherited.blocksRaycasts;
    nodes.push_back(node);
    const auto index = static_cast<int32_t>(nodes.size() - 1);
    if (clipper)
        inherited.clip = above.clip.Intersect(node.screenRect);
    for (int i = 0; i < object.ChildCount(); ++i)
        Visit(*object.Child(i), index, inherited, false);
}

int32_t UiTree::Raycast(const Vector2& screenPoint) const {
    for (auto i = static_cast<int32_t>(nodes.size()) - 1; i >= 0; --i) {
        const UiNode& node = nodes[static_cast<size_t>(i)];
        if (node.catchesPointer && node.clip.Contains(screenPoint) && node.screenRect.Contains(screenPoint))
            return i;
    }
    return -1;
}

void UiTree::Emit(UiDrawList& list) const {
    for (const UiNode& node : nodes) {
        if (node.alpha <= 0.0f)
            continue;
        const UiDrawContext context{node.toScreen, node.alpha, node.clip};
        for (const auto& component : node.object->Components())
            if (auto* graphic = dynamic_cast<Graphic*>(component.get()); graphic && graphic->IsEnabled())
                graphic->Emit(list, context, *node.rect);
    }
}

} // namespace quill
