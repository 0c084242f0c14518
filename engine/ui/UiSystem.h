// UiSystem: the interface's part in the frame. In the pointer phase (before colliders hear of
// the pointer) it lays the screen-space canvases out for the screen, finds the topmost widget
// under the primary pointer and routes presses, drags and releases to widgets (see UiPointer.h).
// It answers "is the pointer over the interface" for the whole frame: true when a widget that
// catches the pointer lies under it, and for the rest of a press that began on one (until the
// frame of its release), so a finger that starts on a slider never traces a shape. The render
// backend asks it for the frame's UiDrawList after the scene is drawn; headless, nothing draws but
// layout and hit tests work all the same. One UiSystem per scene; owned by the scene.
#pragma once

#include "engine/core/Object.h"
#include "engine/core/SceneSystem.h"
#include "engine/ui/UiPointer.h"
#include "engine/ui/UiTree.h"
#include "engine/ui/UiTypes.h"

#include <cstdint>

namespace quill {

class Component;
class GameObject;
class UiDrawList;

class UiSystem : public SceneSystem {
public:
    /// Installs this system's answer to PointerOverInterface (the latest system created wins).
    UiSystem();
    /// Uninstalls it, if it is still the one installed.
    ~UiSystem() override;
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    /// The screen in pixels; the GL backend sets the drawable's size every frame. Headless
    /// default: 720 × 1280, the camera's default.
    void SetScreenSize(int width, int height);
    const Vector2& ScreenSize() const { return screen; }
    /// The safe area as insets from the screen's edges in pixels (notches, rounded corners,
    /// gesture bars), set by the platform; none on desktop.
    void SetSafeArea(const UiInsets& insetsPixels) { safeArea = insetsPixels; }
    const UiInsets& SafeArea() const { return safeArea; }

    /// A press that moves this far (canvas units) becomes a drag.
    float dragThreshold = 24.0f;

    /// Routes the frame's pointer, unless a query of the installed PointerOverInterface answer
    /// (from a pointer system that ran first) already made it do so this frame.
    void OnPointerEvents(Scene& scene) override;

    /// The answer of this frame's routing (see above).
    bool IsPointerOverInterface() const { return pointerOver || pressCaptured; }
    /// Lays out every screen-space canvas for the screen now (the frame does it in the pointer
    /// phase and before drawing); hit tests and screen rects then reflect changes made since.
    void Layout();
    /// The topmost object that catches the pointer at `screenPoint` (pixels), laid out now; null
    /// when none does.
    GameObject* ObjectAt(const Vector2& screenPoint);
    /// Lays out and fills `list` with this moment's interface.
    void BuildDrawList(UiDrawList& list);

private:
    struct Press {
        Ref<Component> owner;
        IUiPointerHandler* handler = nullptr;
        Vector2 start{0.0f};
        Vector2 last{0.0f};
    };
    friend bool AnswerPointerOverInterface();
    /// Lays out and routes the pointer once per frame, whoever asks first.
    void RouteThisFrame();
    void BeginPress(const Vector2& position);
    void ContinuePress(const Vector2& position);
    void EndPress(const Vector2& position);
    /// The pressed handler, or null (and the press dropped) when it went away.
    IUiPointerHandler* LivePressHandler();
    bool PassToDragTaker(const Vector2& position);
    UiPointerEvent EventFor(const GameObject& owner, const Vector2& position) const;

    UiTree tree;
    Vector2 screen{720.0f, 1280.0f};
    UiInsets safeArea;
    Press press;
    uint64_t routedFrame = 0;
    int32_t hovered = -1;
    bool pointerOver = false;
    bool pressCaptured = false;
};

} // namespace quill
