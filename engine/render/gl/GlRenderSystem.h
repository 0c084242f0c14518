// GlRenderSystem: the OpenGL backend of the render model. Every frame it gathers the scene's
// enabled renderers (GlDrawList), draws them through the main camera (with its noise shake)
// into a float framebuffer, and post-processes that into the window: bloom from the scene's
// PostProcessVolume (or the defaults here), then tone mapping. The scene's interface (UiSystem)
// is drawn last, over the tone-mapped image. Depends on the render model, the interface's draw
// list, the window's GL context and nothing of the game.
#pragma once

#include "engine/core/SceneSystem.h"
#include "engine/math/Math.h"
#include "engine/render/gl/GlDrawList.h"
#include "engine/render/gl/GlMeshCache.h"
#include "engine/render/gl/GlPostProcess.h"
#include "engine/render/gl/GlProgram.h"
#include "engine/render/gl/GlUiRenderer.h"
#include "engine/ui/UiDrawList.h"

#include <memory>
#include <vector>

namespace quill {

class Camera;
class CameraNoise;
class GlWindow;

class GlRenderSystem : public SceneSystem {
public:
    /// What the last frame cost and drew.
    struct FrameStats {
        int drawCalls = 0;
        int instancedGroups = 0;
        int instances = 0;
        /// Triangles in the piece batch (a two-sided piece counts once).
        int pieceTriangles = 0;
        int particles = 0;
        /// Triangles of the sun batches (both faces of a panel count).
        int sunTriangles = 0;
        /// Quads of the interface.
        int interfaceQuads = 0;
        /// Gathering and batching the renderers (the renderer's own work).
        double buildMilliseconds = 0.0;
        /// Issuing the GL calls up to the tone-mapped image (the driver's work included; the
        /// rasteriser may still be busy after it).
        double submitMilliseconds = 0.0;
    };

    /// Builds the shaders for `window`'s context, which must stay current and outlive the system.
    /// When that fails one line is logged and frames draw nothing (IsReady() is false).
    /// `samples` per pixel antialias the scene (thin outlines and tumbling pieces); 0 or 1 is off.
    explicit GlRenderSystem(GlWindow& window, int samples = DefaultSamples);
    static constexpr int DefaultSamples = 4;
    ~GlRenderSystem() override;

    bool IsReady() const { return ready; }
    /// Off: frames draw nothing (a minimised window shows none).
    bool enabled = true;
    /// Bloom for scenes without a PostProcessVolume.
    BloomSettings defaultBloom;

    /// Gives the main camera and the interface the drawable's size, so picking and drawing agree
    /// from the start of the frame.
    void OnInput(Scene& scene) override;
    /// Draws the frame into the window's default framebuffer (not swapped).
    void OnRender(Scene& scene) override;
    const FrameStats& LastFrameStats() const { return stats; }

    /// The display colour (channels 0..255) of a flat linear colour with nothing glowing near it.
    static Color DisplayColor(const Color& linear);
    /// The view-space shake of a camera noise at game time `time` (identity at zero amplitude).
    static Matrix4 ShakeMatrix(const CameraNoise& noise, float time);

private:
    struct FrameView {
        Matrix4 viewProjection{1.0f};
        Vector3 position{0.0f};
        Vector3 right{1, 0, 0};
        Vector3 up{0, 1, 0};
    };
    bool BuildPrograms(int samples);
    void CreateBuffers();
    BloomSettings CurrentBloom() const;
    static FrameView ViewOf(const Camera& camera);
    /// False when nothing could be drawn (no float framebuffer).
    bool Submit(const Camera* camera);
    void DrawInterface(Scene& scene);
    void DrawGroups(const FrameView& view);
    void DrawGroup(const GlDrawGroup& group, const GlMesh& mesh, size_t firstInstance);
    void DrawPieces(const FrameView& view);
    void DrawSunBatches(const FrameView& view);
    void DrawTranslucent(const FrameView& view);
    void DrawParticles(const FrameView& view);
    void SetSunUniforms(GlProgram& program, const Material& material);
    void SetTunnelUniforms(const Material& material);
    void SetFillUniforms(const Material& material);
    GlProgram* BackgroundProgram(GlShaderKind kind);
    void DrawBackground(const FrameView& view);

    GlWindow& window;
    bool ready = false;
    GlProgram glow;
    GlProgram sun;
    GlProgram sunBatch;
    GlProgram tunnel;
    GlProgram fill;
    GlProgram particle;
    GlProgram skybox;
    GlProgram terrain;
    GlProgram water;
    std::unique_ptr<GlPostProcess> post;
    std::unique_ptr<GlUiRenderer> interfaceRenderer;
    UiDrawList interfaceList;
    GlMeshCache meshes;
    GlDrawList drawList;
    std::vector<GlInstance> instanceStaging;
    uint32_t instanceBuffer = 0;
    uint32_t pieceArray = 0;
    uint32_t pieceBuffer = 0;
    uint32_t sunBatchArray = 0;
    uint32_t sunBatchBuffer = 0;
    uint32_t particleArray = 0;
    uint32_t particleCorners = 0;
    uint32_t particleBuffer = 0;
    uint64_t frame = 0;
    FrameStats stats;
};

} // namespace quill
