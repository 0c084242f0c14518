/*
 * Owns the off-screen targets a frame is drawn into and the fullscreen passes that carry it to the
 * window. A frame is a pair of calls: BeginScene rebuilds the targets if the size changed and
 * binds the one to draw into, then Finish resolves the samples, runs the bloom chain and
 * composites into framebuffer 0. Between the two, the scene texture holds the image and the levels
 * hold the glow, which ends up gathered in the first level. The complete flag, set by Resize,
 * makes both calls do nothing useful but return early when the driver refuses the format.
 */
#include "engine/render/gl/GlPostProcess.h"

#include "engine/core/Log.h"
#include "engine/render/gl/GlShaderSources.h"

#include <epoxy/gl.h>

#include <algorithm>

namespace quill {

namespace {

// The chain stops before its levels get smaller than this, or after this many halvings: more
// adds reach but costs passes, and on a phone screen six levels already spread a glow widely.
constexpr int SmallestBloomSide = 8;
constexpr int MaxBloomLevels = 6;
constexpr int FirstBloomDivisor = 4;
// Half floats: colours far above 1 survive, with precision enough for smooth glows.
constexpr GLenum ColorFormat = GL_RGBA16F;
// How much of each wider level reaches the next finer one: higher spreads the glow further.
constexpr float BloomScatter = 0.7f;
// Half the width of the soft threshold's knee, as a fraction of the threshold.
constexpr float KneeFraction = 0.5f;

} // namespace

Result<std::unique_ptr<GlPostProcess>> GlPostProcess::Create(bool es, int samples) {
    using namespace GlShaderSources;
    // The constructor is private, out of make_unique's reach. If a stage fails below, the
    // destructor runs on this half-built object, which works because unset GL names are 0 and are
    // skipped.
    std::unique_ptr<GlPostProcess> self(new GlPostProcess());
    self->samples = samples;
    struct Stage {
        GlProgram* program;
        const char* name;
        std::string_view fragment;
    };
    const Stage stages[] = {{&self->prefilter, "BloomPrefilter", BloomPrefilterFragment},
                            {&self->down, "BloomDown", BloomDownFragment},
                            {&self->up, "BloomUp", BloomUpFragment},
                            {&self->composite, "Composite", CompositeFragment}};
    for (const Stage& stage : stages) {
        Result<GlProgram> built = GlProgram::Build(stage.name, FullscreenVertex, stage.fragment, es);
        if (!built)
            return Result<std::unique_ptr<GlPostProcess>>::Failure(built.Error());
        *stage.program = std::move(built.Value());
    }
    glGenVertexArrays(1, &self->emptyVertexArray);
    return self;
}

GlPostProcess::~GlPostProcess() {
    ReleaseTargets();
    if (emptyVertexArray)
        glDeleteVertexArrays(1, &emptyVertexArray);
}

// Leaves the new framebuffer bound, which Resize relies on for its completeness check. A depth of
// 0 means no depth attachment.
GlPostProcess::Target GlPostProcess::MakeTarget(int width, int height, uint32_t depth) {
    Target target;
    target.width = width;
    target.height = height;
    glGenTextures(1, &target.texture);
    glBindTexture(GL_TEXTURE_2D, target.texture);
    glTexImage2D(GL_TEXTURE_2D, 0, ColorFormat, width, height, 0, GL_RGBA, GL_HALF_FLOAT, nullptr);
    // The default minifying filter expects mipmaps, and this texture has a single level, so a
    // filter without them must be set before it can be sampled.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Blur samples beyond the border repeat the edge pixel; wrapping would bring in light from the
    // opposite side of the screen.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenFramebuffers(1, &target.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target.texture, 0);
    if (depth)
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    return target;
}

void GlPostProcess::ReleaseTarget(Target& target) {
    if (target.framebuffer)
        glDeleteFramebuffers(1, &target.framebuffer);
    if (target.texture)
        glDeleteTextures(1, &target.texture);
    target = {};
}

void GlPostProcess::ReleaseTargets() {
    ReleaseTarget(scene);
    for (Target& level : levels)
        ReleaseTarget(level);
    levels.clear();
    const uint32_t renderbuffers[] = {depthBuffer, multisampleColor};
    for (uint32_t renderbuffer : renderbuffers)
        if (renderbuffer)
            glDeleteRenderbuffers(1, &renderbuffer);
    if (multisampleFramebuffer)
        glDeleteFramebuffers(1, &multisampleFramebuffer);
    depthBuffer = multisampleColor = multisampleFramebuffer = 0;
}

// Rebuilds every target from nothing, so old texture names are invalid afterwards. The result is
// also kept in complete, which is what BeginScene and Finish read.
bool GlPostProcess::Resize(int width, int height) {
    ReleaseTargets();
    glGenRenderbuffers(1, &depthBuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer);
    if (samples > 1) {
        // Drawn multisampled, resolved into the scene texture before the post-processing.
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width, height);
        glGenRenderbuffers(1, &multisampleColor);
        glBindRenderbuffer(GL_RENDERBUFFER, multisampleColor);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, ColorFormat, width, height);
        glGenFramebuffers(1, &multisampleFramebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, multisampleFramebuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, multisampleColor);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthBuffer);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            Log::Warning("No multisampled float framebuffer; drawing without antialiasing");
            // Setting samples to 0 sends the second call down the other branch, so this recurses
            // once at most, and later resizes do not try multisampling again. The half-made
            // buffers are freed at the start of that call.
            samples = 0;
            return Resize(width, height);
        }
        // This target only receives the resolved colour; depth testing happens in the multisampled
        // framebuffer, so it needs no depth of its own.
        scene = MakeTarget(width, height, 0);
    } else {
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
        scene = MakeTarget(width, height, depthBuffer);
    }
    // Tests the scene's framebuffer, still bound from MakeTarget, so this has to come before the
    // chain's levels are made.
    complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (!complete) {
        Log::Error("The driver cannot render into a float framebuffer; nothing is drawn");
        return false;
    }
    // The chain starts at a quarter of the size: the glow is soft anyway, and on a software or
    // phone GPU a half-size pass costs as much as the rest of the chain.
    int w = std::max(width / FirstBloomDivisor, 1), h = std::max(height / FirstBloomDivisor, 1);
    // A 1920 × 1080 screen gives 480 × 270, 240 × 135, 120 × 67, 60 × 33, 30 × 16 and 15 × 8. At
    // 100 × 40 only 25 × 10 fits, and a side below 32 gives no level at all, which turns bloom off
    // in Finish.
    while (static_cast<int>(levels.size()) < MaxBloomLevels && std::min(w, h) >= SmallestBloomSide) {
        levels.push_back(MakeTarget(w, h, 0));
        w = std::max(w / 2, 1);
        h = std::max(h / 2, 1);
    }
    return true;
}

bool GlPostProcess::BeginScene(int width, int height) {
    // The size is recorded even when the driver refuses the framebuffer, so a failure is not
    // retried, or logged, every frame but only at the next change of size.
    if (width != scene.width || height != scene.height)
        Resize(width, height);
    if (!complete)
        return false;
    glBindFramebuffer(GL_FRAMEBUFFER, multisampleFramebuffer ? multisampleFramebuffer : scene.framebuffer);
    glViewport(0, 0, width, height);
    return true;
}

void GlPostProcess::Resolve() {
    if (!multisampleFramebuffer)
        return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, multisampleFramebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, scene.framebuffer);
    // Resolving samples requires source and destination rectangles of the same size. Depth is left
    // behind since the later passes do not use it.
    glBlitFramebuffer(0, 0, scene.width, scene.height, 0, 0, scene.width, scene.height, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
}

// Expects the empty vertex array to be bound. The source must not be the target's own texture, as
// reading what is being written is undefined in GL. The texel size is the source's, not the
// target's.
void GlPostProcess::DrawInto(const Target& target, GlProgram& program, uint32_t sourceTexture, int sourceWidth,
                             int sourceHeight) {
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    glViewport(0, 0, target.width, target.height);
    program.Use();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, sourceTexture);
    glUniform1i(program.Uniform("uSource"), 0);
    glUniform2f(program.Uniform("uTexel"), 1.0f / static_cast<float>(sourceWidth),
                1.0f / static_cast<float>(sourceHeight));
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

// Needs at least one level, which Finish checks: with none, levels[0] would not exist and size() -
// 1 would wrap around.
int GlPostProcess::RunBloom(const BloomSettings& bloom) {
    // Down: threshold into the first level, then halve level by level.
    prefilter.Use();
    // Uniforms go to the program in use, hence the Use above; they stay with it when DrawInto
    // selects it again. The lower bound keeps the knee above zero for a threshold of 0.
    glUniform1f(prefilter.Uniform("uThreshold"), bloom.threshold);
    glUniform1f(prefilter.Uniform("uKnee"), std::max(bloom.threshold * KneeFraction, 1e-4f));
    DrawInto(levels[0], prefilter, scene.texture, scene.width, scene.height);
    for (size_t i = 1; i < levels.size(); ++i)
        DrawInto(levels[i], down, levels[i - 1].texture, levels[i - 1].width, levels[i - 1].height);
    // Up: each smaller level, blurred, is blended into the next larger one. A blend (not a sum)
    // keeps the glow's energy the same however many levels the screen size gives.
    glEnable(GL_BLEND);
    glBlendColor(0.0f, 0.0f, 0.0f, BloomScatter);
    glBlendFunc(GL_CONSTANT_ALPHA, GL_ONE_MINUS_CONSTANT_ALPHA);
    // Runs from the smallest level up, so each source already contains all the smaller ones. With
    // three levels the first ends as 0.3 of itself, 0.21 of the second and 0.49 of the third,
    // weights that add up to 1.
    for (size_t i = levels.size() - 1; i > 0; --i)
        DrawInto(levels[i - 1], up, levels[i].texture, levels[i].width, levels[i].height);
    glDisable(GL_BLEND);
    // One threshold pass, then a pass down and a pass up for each further level: 11 draws for six
    // levels.
    return static_cast<int>(2 * levels.size() - 1);
}

int GlPostProcess::Finish(const BloomSettings& bloom) {
    if (!complete)
        return 0;
    Resolve();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    // The mask is still off on return, and glClear obeys it, so depth writes must be enabled again
    // before the next depth clear.
    glDepthMask(GL_FALSE);
    // Core profiles refuse to draw without a vertex array bound, even though these passes read no
    // vertex buffer.
    glBindVertexArray(emptyVertexArray);
    const bool bloomOn = bloom.enabled && bloom.intensity > 0.0f && !levels.empty();
    int draws = bloomOn ? RunBloom(bloom) : 0;

    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, scene.width, scene.height);
    composite.Use();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, scene.texture);
    glUniform1i(composite.Uniform("uScene"), 0);
    glActiveTexture(GL_TEXTURE1);
    // Without bloom the scene's texture stands in, so the sampler still has a valid texture, and
    // the zero intensity below cancels it.
    glBindTexture(GL_TEXTURE_2D, bloomOn ? levels[0].texture : scene.texture);
    glUniform1i(composite.Uniform("uBloom"), 1);
    glUniform1f(composite.Uniform("uBloomIntensity"), bloomOn ? bloom.intensity : 0.0f);
    glUniform1f(composite.Uniform("uExposure"), 1.0f);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    // Later texture binds that do not choose a unit, such as those in MakeTarget, then land on
    // unit 0.
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(0);
    return draws + 1;
}

} // namespace quill
