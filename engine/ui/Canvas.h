// The interface layer (engine/ui): a retained widget tree made of scene objects. A Canvas is the
// root; every widget object below it carries a RectTransform (its rectangle, laid out in canvas
// units against its parent's) and widget components: Image and Text draw, Button, Slider and
// ScrollArea take the pointer, CanvasGroup fades and blocks a subtree, PanelAnimator shows and
// hides panels. UiSystem lays the canvases out for the screen, routes the pointer to widgets
// before colliders see it, answers "is the pointer over the interface", and builds the frame's
// UiDrawList, which a render backend draws after the 3D scene's post-processing. Draw order is
// hierarchy order. Depends on engine/core, engine/input, engine/physics (the pointer-over hook)
// and engine/text's layout contract; nothing here draws or includes a graphics API.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/EnabledList.h"
#include "engine/ui/UiTypes.h"

#include <cstdint>
#include <vector>

namespace quill {

class Camera;

/// The root of a widget tree. A screen-space canvas (no worldCamera) lays its tree out in a
/// reference resolution scaled to the screen and is drawn over the scene.
class Canvas : public Component {
public:
    enum class ScaleModeEnum : int32_t {
        /// The scale that keeps the whole reference visible: width or height, whichever is tighter.
        FitReference = 0,
        MatchWidth = 1,
        MatchHeight = 2,
    };

    ~Canvas() override;

    /// The camera a world-space canvas renders and hit-tests through; null for screen space.
    /// World-space canvases are laid out but neither drawn nor hit-tested by the overlay.
    Camera* worldCamera = nullptr;
    /// The layout's design size in canvas units (a portrait phone by default).
    Vector2 referenceResolution{1080.0f, 1920.0f};
    ScaleModeEnum scaleMode = ScaleModeEnum::FitReference;
    /// Children lay out inside the screen's safe area (and the scale fits the reference into it);
    /// off: the whole screen (backgrounds that run under a notch).
    bool respectSafeArea = true;
    /// Canvases draw in ascending order (then in the order they were enabled); higher ones get
    /// the pointer first.
    int32_t sortOrder = 0;

    bool IsScreenSpace() const { return worldCamera == nullptr; }

    /// The screen in pixels and the safe area's insets from its edges in pixels. UiSystem sets
    /// them every frame; before that a canvas assumes the headless screen (720 × 1280, no insets).
    void SetScreen(const Vector2& screenPixels, const UiInsets& safeAreaPixels);
    const Vector2& ScreenSize() const { return screen; }
    const UiInsets& SafeArea() const { return safeArea; }

    /// Pixels per canvas unit (1 when the screen or the reference has no area).
    float ScaleFactor() const;
    /// The whole screen in canvas units, from (0, 0).
    UiRect ScreenRect() const;
    /// The rectangle the canvas's children lay out in: the safe area (or the whole screen), in
    /// canvas units.
    UiRect RootRect() const;
    Vector2 CanvasToScreen(const Vector2& canvasPoint) const { return canvasPoint * ScaleFactor(); }
    Vector2 ScreenToCanvas(const Vector2& screenPoint) const { return screenPoint / ScaleFactor(); }

    /// Every enabled canvas of an active object, of every scene, in the order they were enabled.
    static const std::vector<Canvas*>& Enabled();

protected:
    /// A canvas's object needs a RectTransform (its rect is the root rect); one is added if missing.
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Vector2 screen{720.0f, 1280.0f};
    UiInsets safeArea;
    bool listed = false;
};

} // namespace quill
