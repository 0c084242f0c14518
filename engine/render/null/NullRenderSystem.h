// NullRenderSystem: the render backend for headless runs. It keeps no GPU state and draws
// nothing, but each frame counts what a real backend would draw, so tests can check that the
// scene shows what they expect. Depends on the render components only.
#pragma once

#include "engine/core/SceneSystem.h"

#include <cstdint>

namespace quill {

class NullRenderSystem : public SceneSystem {
public:
    /// What one frame would have drawn.
    struct FrameStats {
        int meshRenderers = 0; // with a mesh that has triangles, and a material
        int lineRenderers = 0; // with at least two positions
        int64_t triangles = 0; // of the counted mesh renderers, over all their sub-meshes
    };

    /// Counts the enabled renderers of the scene's active objects that would draw; no allocation.
    void OnRender(Scene& scene) override;
    /// The counts of the last OnRender (all zero before the first).
    const FrameStats& LastFrameStats() const { return stats; }
    /// Number of OnRender calls so far.
    uint64_t FrameCount() const { return frames; }

private:
    FrameStats stats;
    uint64_t frames = 0;
};

} // namespace quill
