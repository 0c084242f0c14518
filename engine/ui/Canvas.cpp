/*
 * Works out how many pixels a canvas unit takes, and from that the screen and root rectangles in
 * canvas units. The results are computed on each call from the screen, insets and settings, so
 * changes take effect without a refresh. Enabled canvases register themselves in one shared list.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace quill {

namespace {

// Built on first use, so it does not depend on the order in which static objects are initialised.
EnabledList<Canvas>& Listed() {
    static EnabledList<Canvas> list{"enabled canvases"};
    return list;
}

} // namespace

// Keeps the shared list from holding a dangling pointer if the canvas is still listed.
Canvas::~Canvas() { Listed().Remove(this, listed); }

const std::vector<Canvas*>& Canvas::Enabled() { return Listed().Items(); }

void Canvas::Awake() {
    if (!GetGameObject().GetComponent<RectTransform>())
        GetGameObject().AddComponent<RectTransform>();
}

void Canvas::OnEnable() { Listed().Add(this, listed); }

void Canvas::OnDisable() { Listed().Remove(this, listed); }

void Canvas::SetScreen(const Vector2& screenPixels, const UiInsets& safeAreaPixels) {
    screen = glm::max(screenPixels, Vector2(0.0f));
    safeArea = safeAreaPixels;
}

float Canvas::ScaleFactor() const {
    const UiRect area = respectSafeArea ? safeArea.Apply({{0.0f, 0.0f}, screen}) : UiRect{{0.0f, 0.0f}, screen};
    // Besides guarding the divisions below, this keeps the result above zero for the callers that
    // divide by it.
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f || area.size.x <= 0.0f || area.size.y <= 0.0f)
        return 1.0f;
    // For a 1080 × 1920 reference and a 1080 × 2400 area the ratios are 1.0 and 1.25; fitting
    // takes 1.0.
    const float byWidth = area.size.x / referenceResolution.x;
    const float byHeight = area.size.y / referenceResolution.y;
    switch (scaleMode) {
    case ScaleModeEnum::MatchWidth: return byWidth;
    case ScaleModeEnum::MatchHeight: return byHeight;
    case ScaleModeEnum::FitReference: break;
    }
    return std::min(byWidth, byHeight);
}

UiRect Canvas::ScreenRect() const { return {{0.0f, 0.0f}, screen / ScaleFactor()}; }

UiRect Canvas::RootRect() const {
    const float scale = ScaleFactor();
    const UiRect pixels = respectSafeArea ? safeArea.Apply({{0.0f, 0.0f}, screen}) : UiRect{{0.0f, 0.0f}, screen};
    return {pixels.min / scale, pixels.size / scale};
}

} // namespace quill
