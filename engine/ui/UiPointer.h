// How UiSystem hands the primary pointer to widgets. A press goes to the topmost raycast target
// under the pointer; from that object up the hierarchy, the first component that is an
// IUiPointerHandler and accepts the press owns it until release: it hears every move while held
// and the release. A press that moves beyond the drag threshold on a handler that does not take
// drags (a button in a list) is cancelled and passed to the nearest handler above that does (the
// list's scroll area). Everything runs in the pointer phase of the frame, on the main thread.
#pragma once

#include "engine/math/Math.h"

namespace quill {

struct UiPointerEvent {
    /// The pointer now and where the press began, in screen pixels (bottom-left origin).
    Vector2 position{0.0f, 0.0f};
    Vector2 pressPosition{0.0f, 0.0f};
    /// Every CanvasGroup above the handler lets its widgets be used.
    bool groupsInteractable = true;
};

class IUiPointerHandler {
public:
    virtual ~IUiPointerHandler() = default;
    /// The pointer went down on this widget (or passed to it by a drag); false declines, and the
    /// search goes on up the hierarchy.
    virtual bool OnUiPress(const UiPointerEvent& event) = 0;
    /// The pointer moved while this widget owned the press.
    virtual void OnUiDrag(const UiPointerEvent&) {}
    /// The pointer went up; `over` is true when the topmost target under it is this widget's
    /// object or one of its children.
    virtual void OnUiRelease(const UiPointerEvent&, bool /*over*/) {}
    /// The press was taken away (passed to a scroll area, or the widget went inactive).
    virtual void OnUiCancel() {}
    /// Keeps presses that turn into drags.
    virtual bool TakesDrags() const { return false; }
};

/// Components on a Slider's object that implement this hear when a drag of the slider ends (the
/// pointer was released after pressing the slider).
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag() = 0;
};

} // namespace quill
