// An offscreen GL window for render tests. When the machine cannot make a GL context the test
// is skipped with the reason, never passed silently.
#pragma once

#include "engine/render/gl/GlWindow.h"

#include <gtest/gtest.h>

#include <memory>

namespace quill {

/// Opens an offscreen window of `width` × `height` pixels; null (and the reason recorded for
/// GTEST_SKIP) when no context can be made.
inline std::unique_ptr<GlWindow> OpenTestWindow(int width, int height, std::string& whyNot, bool preferEs = false) {
    WindowOptions options;
    options.width = width;
    options.height = height;
    options.offscreen = true;
    options.vsync = false;
    options.preferEs = preferEs;
    Result<std::unique_ptr<GlWindow>> opened = GlWindow::Open(options);
    if (!opened) {
        whyNot = "no OpenGL context on this machine (" + opened.Error() + ")";
        return nullptr;
    }
    return std::move(opened.Value());
}

/// An offscreen OpenGL ES 3.0 window; null (and the reason) when there is no context or the
/// driver offers only desktop OpenGL.
inline std::unique_ptr<GlWindow> OpenEsTestWindow(int width, int height, std::string& whyNot) {
    std::unique_ptr<GlWindow> window = OpenTestWindow(width, height, whyNot, true);
    if (window && !window->IsEs()) {
        whyNot = "the driver offers no OpenGL ES 3.0 context";
        return nullptr;
    }
    return window;
}

} // namespace quill
