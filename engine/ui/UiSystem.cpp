/*
 * Routes the primary pointer to widgets once per frame and remembers whether the interface holds
 * it. The pointer callback and the query function both lead to RouteThisFrame; the first to arrive
 * does the layout, the hit test and the press, move and release handling, and later callers reuse
 * the result. The widget being pressed is kept in `press` across frames and is checked for being
 * alive before a move or release reaches it. `hovered` is an index into the tree's nodes, so it
 * belongs to the layout it was found in.
 */
#include "engine/ui/UiSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/PointerEvents.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiDrawList.h"

#include <algorithm>

namespace quill {

namespace {

UiSystem*& Installed() {
    static UiSystem* system = nullptr;
    return system;
}

/// `object` is `owner` or lies below it.
bool IsWithin(const GameObject& object, const GameObject& owner) {
    return &object == &owner || object.IsChildOf(owner);
}

} // namespace

// Whichever pointer system runs first in the frame, the interface routes before colliders are
// told of a press: the first question makes it route.
bool AnswerPointerOverInterface() {
    UiSystem* system = Installed();
    if (!system)
        return false;
    system->RouteThisFrame();
    return system->IsPointerOverInterface();
}

UiSystem::UiSystem() {
    Installed() = this;
    PointerOverInterface::SetQuery(&AnswerPointerOverInterface);
}

UiSystem::~UiSystem() {
    // A newer system may have taken the slot, and destroying the older one must not remove the
    // newer one's answer.
    if (Installed() != this)
        return;
    Installed() = nullptr;
    PointerOverInterface::SetQuery(nullptr);
}

void UiSystem::SetScreenSize(int width, int height) {
    // At least one pixel each way, so a size of 0 × 0 becomes 1 × 1 and layout is not given an
    // empty screen.
    screen = {static_cast<float>(std::max(width, 1)), static_cast<float>(std::max(height, 1))};
}

void UiSystem::Layout() { tree.Build(Canvas::Enabled(), screen, safeArea); }

GameObject* UiSystem::ObjectAt(const Vector2& screenPoint) {
    Layout();
    const int32_t index = tree.Raycast(screenPoint);
    return index >= 0 ? tree.Nodes()[static_cast<size_t>(index)].object : nullptr;
}

void UiSystem::BuildDrawList(UiDrawList& list) {
    list.Clear();
    Layout();
    tree.Emit(list);
}

void UiSystem::OnPointerEvents(Scene&) { RouteThisFrame(); }

void UiSystem::RouteThisFrame() {
    // Frames count from 1; before the first there is nothing to route.
    if (Time::frameCount() == routedFrame)
        return;
    // Marked before any handler runs, so a handler that asks whether the pointer is over the
    // interface gets an answer instead of starting the routing again.
    routedFrame = Time::frameCount();
    Layout();
    const Vector2 position = Input::pointerPosition();
    hovered = tree.Raycast(position);
    pointerOver = hovered >= 0;
    // A press that began on the interface keeps the pointer there through its release frame.
    if (!Input::GetPointer() && !Input::GetPointerUp())
        pressCaptured = false;
    if (Input::GetPointerDown()) {
        // Set from the hit test, not from whether a handler accepts: a press on a plain raycast
        // target still belongs to the interface.
        pressCaptured = pointerOver;
        BeginPress(position);
    } else if (Input::GetPointer()) {
        ContinuePress(position);
    }
    // Tested apart from the branches above, so a press that goes down and up within one frame is
    // both begun and ended in it.
    if (Input::GetPointerUp())
        EndPress(position);
}

void UiSystem::BeginPress(const Vector2& position) {
    press = {};
    // From the widget hit up through its ancestors, the first handler that accepts owns the press.
    const std::vector<UiNode>& nodes = tree.Nodes();
    for (int32_t i = hovered; i >= 0; i = nodes[static_cast<size_t>(i)].parent) {
        const UiNode& node = nodes[static_cast<size_t>(i)];
        for (const auto& component : node.object->Components()) {
            auto* handler = dynamic_cast<IUiPointerHandler*>(component.get());
            if (!handler || !component->IsActiveAndEnabled())
                continue;
            // A widget under a group that forbids interaction is still asked; it reads that from
            // the event and decides for itself whether to accept.
            if (handler->OnUiPress({position, position, node.interactable})) {
                press = {Ref<Component>(component.get()), handler, position, position};
                return;
            }
        }
    }
}

// An owner that no longer exists is dropped without a call, because the handler pointer would
// dangle. One that is merely inactive or disabled is told of the cancel first.
IUiPointerHandler* UiSystem::LivePressHandler() {
    Component* owner = press.owner.Get();
    if (owner && owner->IsActiveAndEnabled())
        return press.handler;
    if (owner)
        press.handler->OnUiCancel();
    press = {};
    return nullptr;
}

UiPointerEvent UiSystem::EventFor(const GameObject& owner, const Vector2& position) const {
    // Interaction is asked anew for each event, so it can change between the press and the
    // release.
    return {position, press.start, CanvasGroup::AllowsInteraction(owner)};
}

void UiSystem::ContinuePress(const Vector2& position) {
    IUiPointerHandler* handler = LivePressHandler();
    if (!handler || position == press.last)
        return;
    press.last = position;
    const GameObject& owner = press.owner.Get()->GetGameObject();
    if (!handler->TakesDrags()) {
        const Canvas* canvas = owner.GetComponentInParent<Canvas>();
        const float scale = canvas ? canvas->ScaleFactor() : 1.0f;
        // Dividing by the canvas scale turns pixels into canvas units: at scale 2 the default
        // threshold of 24 needs more than 48 pixels of travel. When nothing above takes the drag,
        // the press stays with this handler and the move is delivered below.
        if (Math::Distance(position, press.start) / scale > dragThreshold && PassToDragTaker(position))
            return;
    }
    handler->OnUiDrag(EventFor(owner, position));
}

bool UiSystem::PassToDragTaker(const Vector2& position) {
    GameObject& from = press.owner.Get()->GetGameObject();
    for (GameObject* object = from.Parent(); object; object = object->Parent()) {
        for (const auto& component : object->Components()) {
            auto* taker = dynamic_cast<IUiPointerHandler*>(component.get());
            if (!taker || !taker->TakesDrags() || !component->IsActiveAndEnabled())
                continue;
            // The old handler is cancelled before the new one is asked, so the two never hold the
            // press together.
            press.handler->OnUiCancel();
            const UiPointerEvent event = EventFor(*object, position);
            // If the taker declines, nobody owns the press any more; true tells ContinuePress not
            // to send the move to the cancelled handler.
            if (!taker->OnUiPress(event)) {
                press = {};
                return true;
            }
            // `press.start` stays as it was, so the taker sees the drag from where the pointer
            // went down, not from where it crossed the threshold.
            press.owner = Ref<Component>(component.get());
            press.handler = taker;
            taker->OnUiDrag(event);
            return true;
        }
        // Checked after the object's own components, so a handler on the canvas itself can take
        // the drag but nothing above it can.
        if (object->GetComponent<Canvas>())
            break;
    }
    return false;
}

void UiSystem::EndPress(const Vector2& position) {
    IUiPointerHandler* handler = LivePressHandler();
    if (!handler)
        return;
    const GameObject& owner = press.owner.Get()->GetGameObject();
    const bool over = hovered >= 0 && IsWithin(*tree.Nodes()[static_cast<size_t>(hovered)].object, owner);
    const UiPointerEvent event = EventFor(owner, position);
    // Cleared before the callback, so code run by the release finds no press held. The event and
    // `over` are worked out first because they need the owner.
    press = {};
    handler->OnUiRelease(event, over);
}

} // namespace quill
