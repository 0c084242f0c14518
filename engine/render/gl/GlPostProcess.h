// GlPostProcess: the scene's float framebuffer (multisampled, then resolved) and what turns it
// into the displayed image: a bloom (the bright parts, blurred through a chain of ever smaller
// copies and blended back) and the tone mapping into the window's framebuffer.
#pragma once

#include "engine/core/Result.h"
#include "engine/render/gl/GlProgram.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace quill {

struct BloomSettings {
    bool enabled = true;
    float intensity = 3.0f;
    float threshold = 1.0f;
};

class GlPostProcess {
public:
    /// Builds the post-processing shaders; fails with the driver's reason. With `samples` above 1
    /// the scene is drawn multisampled (antialiased) when the driver can.
    static Result<std::unique_ptr<GlPostProcess>> Create(bool es, int samples);
    ~GlPostProcess();
    GlPostProcess(const GlPostProcess&) = delete;
    GlPostProcess& operator=(const GlPostProcess&) = delete;

    /// Sizes the float framebuffer (and the bloom chain) to `width` × `height` and binds it for
    /// the scene's draws. False when the driver cannot render into float colour.
    bool BeginScene(int width, int height);
    /// Bloom and tone mapping into the default framebuffer; returns the draw calls made.
    int Finish(const BloomSettings& bloom);
    /// Samples per pixel of the scene (0: not multisampled).
    int Samples() const { return samples; }
    /// Levels of the bloom chain at the current size.
    int BloomLevels() const { return static_cast<int>(levels.size()); }

private:
    struct Target {
        uint32_t framebuffer = 0;
        uint32_t texture = 0;
        int width = 0;
        int height = 0;
    };
    GlPostProcess() = default;
    bool Resize(int width, int height);
    void ReleaseTargets();
    void Resolve();
    static Target MakeTarget(int width, int height, uint32_t depthBuffer);
    static void ReleaseTarget(Target& target);
    int RunBloom(const BloomSettings& bloom);
    void DrawInto(const Target& target, GlProgram& program, uint32_t sourceTexture, int sourceWidth, int sourceHeight);

    GlProgram prefilter;
    GlProgram down;
    GlProgram up;
    GlProgram composite;
    uint32_t emptyVertexArray = 0;
    Target scene;
    uint32_t depthBuffer = 0;
    uint32_t multisampleFramebuffer = 0;
    uint32_t multisampleColor = 0;
    int samples = 0;
    std::vector<Target> levels;
    bool complete = false;
};

} // namespace quill
