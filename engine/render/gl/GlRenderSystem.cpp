/*
 * Draws a scene's frame with OpenGL in a fixed order: background, opaque groups, sun batches,
 * loose pieces, translucent fills, particles, then post-processing and the interface. OnRender
 * first gathers everything into the draw list, and the draw methods then only read it. Instanced
 * groups share one buffer that DrawGroups fills and DrawTranslucent reads again, so DrawGroups has
 * to run first and both must count instances alike. Each pass relies on the depth, culling and
 * blending state that Submit sets, and puts back what it changes. Nothing is drawn unless the
 * constructor built every program and helper.
 */
#include "engine/render/gl/GlRenderSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PostProcessVolume.h"
#include "engine/render/gl/GlFillShaders.h"
#include "engine/render/gl/GlShaderSources.h"
#include "engine/render/gl/GlTerrainShaders.h"
#include "engine/render/gl/GlWindow.h"
#include "engine/render/gl/GlWormholeShaders.h"
#include "engine/ui/UiSystem.h"

#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <chrono>
#include <cmath>
#include <span>

namespace quill {

namespace {

using namespace GlShaderSources;
namespace Background = GlTerrainShaders;

// GPU copies of meshes not drawn for this many frames are freed (checked as often).
constexpr uint64_t MeshCollectFrames = 120;

// The shake at amplitude gain 1: how far the view slides (world units at the shapes' plane) and
// turns, and how fast the noise runs at frequency gain 1.
constexpr float ShakeDistance = 0.06f;
constexpr float ShakeRollDegrees = 0.5f;
// At frequency gain 1 the slowest sine gets 9 radians per second of game time, one swing in about
// 0.7 seconds.
constexpr float ShakeRate = 9.0f;

// A smooth, aperiodic wobble in about −1..1: three incommensurate sines.
float Wobble(float t) {
    // The weights 0.6, 0.3 and 0.1 add up to 1, which bounds the result. The phase offsets make
    // the value at t = 0 about 0.31, not zero.
    return 0.6f * std::sin(t) + 0.3f * std::sin(2.17f * t + 1.3f) + 0.1f * std::sin(4.73f * t + 2.9f);
}

double MillisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

float Filmic(float x) {
    // Negative light counts as black. Large inputs approach 2.51 / 2.43, about 1.03, so the upper
    // clamp is what holds bright colours at 1; an input of 1 gives about 0.80.
    x = std::max(x, 0.0f);
    return std::clamp((x * (2.51f * x + 0.03f)) / (x * (2.43f * x + 0.59f) + 0.14f), 0.0f, 1.0f);
}

// Points the per-instance attributes of the bound vertex array at one group's range of the bound
// array buffer. Both must be bound beforehand, because glVertexAttribPointer records the buffer
// bound at the time of the call.
void PointInstanceSlots(size_t firstInstance, GLuint divisor) {
    const auto stride = static_cast<GLsizei>(sizeof(GlInstance));
    // The group's start is put into the attribute offsets, as the instanced draw calls used here
    // take no first instance: with firstInstance 3, instance 0 of the draw reads the fourth
    // GlInstance.
    const size_t base = firstInstance * sizeof(GlInstance);
    // A mat4 attribute takes four consecutive slots, one vec4 column each.
    for (int column = 0; column < 4; ++column) {
        const GLuint slot = static_cast<GLuint>(ModelSlot + column);
        glEnableVertexAttribArray(slot);
        glVertexAttribPointer(slot, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(base + offsetof(GlInstance, model) + column * 4 * sizeof(float)));
        // A divisor of 1 moves to the next value once per instance instead of once per vertex.
        glVertexAttribDivisor(slot, divisor);
    }
    glEnableVertexAttribArray(MainColorSlot);
    glVertexAttribPointer(MainColorSlot, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(base + offsetof(GlInstance, mainColor)));
    glVertexAttribDivisor(MainColorSlot, divisor);
    glEnableVertexAttribArray(GlowColorSlot);
    glVertexAttribPointer(GlowColorSlot, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(base + offsetof(GlInstance, glowColor)));
    glVertexAttribDivisor(GlowColorSlot, divisor);
}

void SetViewUniforms(GlProgram& program, const Matrix4& viewProjection, const Vector3& cameraPosition) {
    // glUniform calls write to the program in use, so callers call Use() first. The values stay in
    // the program until they are set again.
    glUniformMatrix4fv(program.Uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform3f(program.Uniform("uCameraPosition"), cameraPosition.x, cameraPosition.y, cameraPosition.z);
}

void SetColor(GlProgram& program, const char* uniform, const Color& color) {
    glUniform4f(program.Uniform(uniform), color.r, color.g, color.b, color.a);
}

// Streams `bytes` into `buffer`, letting the driver keep the previous frame's contents for draws
// still in flight.
void Stream(GLuint buffer, const void* data, size_t bytes) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    // The null upload gives the buffer fresh storage under the same name, so the copy below need
    // not wait for the GPU. Attribute pointers already recorded for this buffer stay valid.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), nullptr, GL_STREAM_DRAW);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), data, GL_STREAM_DRAW);
}

// Hands a material's named properties to the uniforms that stand for them.
void SetUniforms(GlProgram& program, const Material& material, std::span<const Background::UniformBinding> bindings) {
    // The binding's type picks both the material getter and the GL call, and it must match the
    // type declared in the shader, or GL rejects the write. A uniform the shader lacks has
    // location −1, which GL ignores.
    for (const Background::UniformBinding& binding : bindings) {
        const int location = program.Uniform(binding.uniform);
        switch (binding.type) {
        case Background::UniformType::Float: glUniform1f(location, material.GetFloat(binding.property)); break;
        case Background::UniformType::Int: glUniform1i(location, material.GetInt(binding.property)); break;
        case Background::UniformType::Color: {
            const Color c = material.GetColor(binding.property);
            glUniform4f(location, c.r, c.g, c.b, c.a);
            break;
        }
        case Background::UniformType::Vector: {
            const Vector4 v = material.GetVector(binding.property);
            glUniform4f(location, v.x, v.y, v.z, v.w);
            break;
        }
        }
    }
}

std::span<const Background::UniformBinding> BindingsOf(GlShaderKind kind) {
    switch (kind) {
    case GlShaderKind::Skybox: return Background::SkyUniforms;
    case GlShaderKind::Terrain: return Background::TerrainUniforms;
    case GlShaderKind::Water: return Background::WaterUniforms;
    // Other kinds get an empty span, for which SetUniforms does nothing.
    default: return {};
    }
}

} // namespace

GlRenderSystem::GlRenderSystem(GlWindow& window, int samples) : window(window) {
    // Buffers are made only after every program and helper was built. On failure their names stay
    // 0, and `ready` keeps OnRender away from the null `post` and `interfaceRenderer`.
    ready = BuildPrograms(samples);
    if (ready)
        CreateBuffers();
}

GlRenderSystem::~GlRenderSystem() {
    // Names still at 0 were never generated and are skipped. The programs, post-processor and
    // interface renderer are members and are destroyed after this body, so the context must stay
    // current until then too.
    const GLuint buffers[] = {instanceBuffer, pieceBuffer, sunBatchBuffer, particleCorners, particleBuffer};
    for (GLuint buffer : buffers)
        if (buffer)
            glDeleteBuffers(1, &buffer);
    const GLuint arrays[] = {pieceArray, sunBatchArray, particleArray};
    for (GLuint array : arrays)
        if (array)
            glDeleteVertexArrays(1, &array);
}

bool GlRenderSystem::BuildPrograms(int samples) {
    const bool es = window.IsEs();
    // These joined texts are named locals because Stage holds its fragment as a view: a temporary
    // would be gone before the loop compiles it.
    const std::string skyFragment = std::string(Background::Noise) + std::string(Background::SkyFragmentBody);
    const std::string waterFragment = std::string(Background::Noise) + std::string(Background::WaterFragmentBody);
    const std::string terrainFragment = std::string(Background::RiverBed) + std::string(Background::TerrainFragment);
    struct Stage {
        GlProgram* program;
        const char* name;
        std::string vertex;
        std::string_view fragment;
    };
    // Sun and SunBatch share one fragment text and differ in how vertices arrive, so
    // SetSunUniforms can serve both. The tunnel and fill vertex texts get a UV input declared in
    // front of them.
    const Stage stages[] = {
        {&glow, "UnlitGlow", MeshVertexSource(GlowVertex), GlowFragment},
        {&sun, "Sun", MeshVertexSource(SunVertex), SunFragment},
        {&sunBatch, "SunBatch", SunBatchVertexSource(), SunFragment},
        {&tunnel, "WormholeTunnel",
         MeshVertexSource("layout(location = " + std::to_string(UvSlot) + ") in vec2 aUv;\n" +
                          std::string(GlWormholeShaders::TunnelVertex)),
         GlWormholeShaders::TunnelFragment},
        {&fill, "ShapeFill",
         MeshVertexSource("layout(location = " + std::to_string(UvSlot) + ") in vec2 aUv;\n" +
                          std::string(GlFillShaders::FillVertex)),
         GlFillShaders::FillFragment},
        {&particle, "Particles", ParticleVertexSource(ParticleVertex), ParticleFragment},
        {&skybox, "Skybox", Background::BackgroundVertexSource(Background::SkyVertexBody), skyFragment},
        {&terrain, "Terrain",
         Background::BackgroundVertexSource(std::string(Background::Noise) + std::string(Background::RiverBed) +
                                            std::string(Background::TerrainVertexBody)),
         terrainFragment},
        {&water, "Water", Background::BackgroundVertexSource(Background::WaterVertexBody), waterFragment}};
    for (const Stage& stage : stages) {
        Result<GlProgram> built = GlProgram::Build(stage.name, stage.vertex, stage.fragment, es);
        // The first failure ends the build. Programs already moved into their members stay there
        // unused and are released with the system.
        if (!built) {
            Log::Error("Renderer off: " + built.Error());
            return false;
        }
        *stage.program = std::move(built.Value());
    }
    Result<std::unique_ptr<GlPostProcess>> built = GlPostProcess::Create(es, samples);
    if (!built) {
        Log::Error("Renderer off: " + built.Error());
        return false;
    }
    post = std::move(built.Value());
    Result<std::unique_ptr<GlUiRenderer>> interfaceBuilt = GlUiRenderer::Create(es);
    if (!interfaceBuilt) {
        Log::Error("Renderer off: " + interfaceBuilt.Error());
        return false;
    }
    interfaceRenderer = std::move(interfaceBuilt.Value());
    return true;
}

void GlRenderSystem::CreateBuffers() {
    glGenBuffers(1, &instanceBuffer);

    // Pieces: world-space vertices with their colours; the model slots stay constant (identity).
    glGenVertexArrays(1, &pieceArray);
    glGenBuffers(1, &pieceBuffer);
    glBindVertexArray(pieceArray);
    // The buffer has to be bound before the pointers are set, since each pointer remembers it.
    // DrawPieces later refills this same buffer and only needs to bind the array.
    glBindBuffer(GL_ARRAY_BUFFER, pieceBuffer);
    const auto stride = static_cast<GLsizei>(sizeof(GlPieceVertex));
    const struct {
        int slot;
        int size;
        size_t offset;
    } pieceSlots[] = {{PositionSlot, 3, offsetof(GlPieceVertex, position)},
                      {NormalSlot, 3, offsetof(GlPieceVertex, normal)},
                      {MainColorSlot, 4, offsetof(GlPieceVertex, mainColor)},
                      {GlowColorSlot, 4, offsetof(GlPieceVertex, glowColor)}};
    // No divisor is set, so the colours advance per vertex here, while mesh draws read the same
    // colour slots per instance.
    for (const auto& slot : pieceSlots) {
        glEnableVertexAttribArray(static_cast<GLuint>(slot.slot));
        glVertexAttribPointer(static_cast<GLuint>(slot.slot), slot.size, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(slot.offset));
    }

    // Sun panels: world-space vertices with what the sun's shading needs of their panel.
    glGenVertexArrays(1, &sunBatchArray);
    glGenBuffers(1, &sunBatchBuffer);
    glBindVertexArray(sunBatchArray);
    glBindBuffer(GL_ARRAY_BUFFER, sunBatchBuffer);
    const auto sunStride = static_cast<GLsizei>(sizeof(GlSunVertex));
    const struct {
        int slot;
        size_t offset;
    } sunSlots[] = {{PositionSlot, offsetof(GlSunVertex, position)},
                    {NormalSlot, offsetof(GlSunVertex, normal)},
                    {SunObjectSlot, offsetof(GlSunVertex, object)},
                    {SunOutwardSlot, offsetof(GlSunVertex, outward)}};
    for (const auto& slot : sunSlots) {
        glEnableVertexAttribArray(static_cast<GLuint>(slot.slot));
        glVertexAttribPointer(static_cast<GLuint>(slot.slot), 3, GL_FLOAT, GL_FALSE, sunStride,
                              reinterpret_cast<void*>(slot.offset));
    }

    // Particles: one square, instanced per particle.
    const float corners[] = {-1.0f, -1.0f, 1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f};
    glGenVertexArrays(1, &particleArray);
    glGenBuffers(1, &particleCorners);
    glGenBuffers(1, &particleBuffer);
    glBindVertexArray(particleArray);
    glBindBuffer(GL_ARRAY_BUFFER, particleCorners);
    glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(ParticleCornerSlot);
    glVertexAttribPointer(ParticleCornerSlot, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    // The corner pointer above keeps its own buffer, so binding another one now affects only the
    // slots that follow.
    glBindBuffer(GL_ARRAY_BUFFER, particleBuffer);
    const auto particleStride = static_cast<GLsizei>(sizeof(GlParticle));
    const struct {
        GLuint slot;
        int size;
        size_t offset;
    } particleSlots[] = {{ParticleCentreSizeSlot, 4, offsetof(GlParticle, centreSize)},
                         {ParticleColorSlot, 4, offsetof(GlParticle, color)},
                         {ParticleLifeSlot, 1, offsetof(GlParticle, life)}};
    for (const auto& slot : particleSlots) {
        glEnableVertexAttribArray(slot.slot);
        glVertexAttribPointer(slot.slot, slot.size, GL_FLOAT, GL_FALSE, particleStride,
                              reinterpret_cast<void*>(slot.offset));
        // Centre, size, colour and life advance once per particle, while the corner slot keeps
        // divisor 0 and runs through all four corners for each.
        glVertexAttribDivisor(slot.slot, 1);
    }
    // Unbinding keeps later attribute calls from changing the particle array by accident.
    glBindVertexArray(0);
}

void GlRenderSystem::OnInput(Scene& scene) {
    if (Camera* camera = Camera::Main())
        camera->SetPixelSize(window.DrawableWidth(), window.DrawableHeight());
    if (UiSystem* ui = scene.GetSystem<UiSystem>())
        ui->SetScreenSize(window.DrawableWidth(), window.DrawableHeight());
}

void GlRenderSystem::OnRender(Scene& scene) {
    // Frames are counted even while drawing is off, so a mesh's age runs on through a disabled
    // stretch.
    ++frame;
    // Leaving here keeps the stats of the last frame that got further.
    if (!ready || !enabled)
        return;
    stats = {};
    auto start = std::chrono::steady_clock::now();
    drawList.Build(scene);
    stats.buildMilliseconds = MillisecondsSince(start);

    // The second timing spans the scene passes, post-processing, the interface and any mesh
    // collection.
    start = std::chrono::steady_clock::now();
    Camera* camera = Camera::Main();
    if (camera)
        camera->SetPixelSize(window.DrawableWidth(), window.DrawableHeight());
    // The interface goes over the finished image, so it is left out when the scene could not be
    // started. Without a camera Submit still clears and finishes, and the interface still shows.
    if (Submit(camera))
        DrawInterface(scene);
    // Runs after the draws, so meshes requested in this frame already carry its number. With 120
    // it can fall on frames 120, 240 and so on, and is passed over if that frame was not rendered.
    if (frame % MeshCollectFrames == 0)
        meshes.Collect(frame, MeshCollectFrames);
    stats.submitMilliseconds = MillisecondsSince(start);
    stats.instancedGroups = static_cast<int>(drawList.GroupCount());
    stats.instances = static_cast<int>(drawList.InstanceCount());
    stats.pieceTriangles = static_cast<int>(drawList.PieceVertices().size() / 3);
    stats.particles = static_cast<int>(drawList.Particles().size());
}

BloomSettings GlRenderSystem::CurrentBloom() const {
    const PostProcessVolume* volume = PostProcessVolume::Current();
    if (!volume)
        return defaultBloom;
    return {volume->bloom.active, volume->bloom.intensity, volume->bloom.threshold};
}

Matrix4 GlRenderSystem::ShakeMatrix(const CameraNoise& noise, float time) {
    // A gain of zero or below gives the exact identity. A frequency gain of zero does not: it
    // freezes the wobble at t = 0, which leaves a small constant offset.
    if (noise.amplitudeGain <= 0.0f)
        return Matrix4(1.0f);
    const float t = time * ShakeRate * std::max(noise.frequencyGain, 0.0f);
    const float amplitude = noise.amplitudeGain;
    // The added 17.7, and 31.1 for the roll, read the same wobble at distant points, so the two
    // axes and the roll do not move in step. At gain 1 the slide stays within 0.06 per axis, at
    // gain 2 within 0.12.
    const Vector3 slide(ShakeDistance * amplitude * Wobble(t), ShakeDistance * amplitude * Wobble(t + 17.7f), 0.0f);
    const float roll = ShakeRollDegrees * amplitude * Wobble(0.8f * t + 31.1f) * Math::Deg2Rad;
    // The matrix turns first and slides second, so the roll is about the view's own axis and does
    // not swing the slide around.
    return glm::rotate(glm::translate(Matrix4(1.0f), slide), roll, Vector3(0.0f, 0.0f, 1.0f));
}

GlRenderSystem::FrameView GlRenderSystem::ViewOf(const Camera& camera) {
    Matrix4 view = camera.ViewMatrix();
    // Multiplying from the left applies the shake after the world-to-view step, in the camera's
    // own axes.
    if (const auto* noise = camera.GetGameObject().GetComponent<CameraNoise>())
        view = ShakeMatrix(*noise, Time::time()) * view;
    FrameView frameView;
    frameView.viewProjection = camera.ProjectionMatrix() * view;
    // The camera's axes after the shake: the rows of the view's rotation.
    frameView.right = Vector3(view[0][0], view[1][0], view[2][0]);
    frameView.up = Vector3(view[0][1], view[1][1], view[2][1]);
    // The position is the transform's own, without the shake's slide.
    frameView.position = camera.GetTransform().Position();
    return frameView;
}

bool GlRenderSystem::Submit(const Camera* camera) {
    // Size and target are settled before the clear, which would otherwise hit whatever framebuffer
    // was bound.
    if (!post->BeginScene(window.DrawableWidth(), window.DrawableHeight()))
        return false;
    const Color background = camera ? camera->backgroundColor : Color::Black();
    glClearColor(background.r, background.g, background.b, background.a);
    // glClear obeys the depth mask, so depth would not be cleared if writing were off.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (camera) {
        const FrameView view = ViewOf(*camera);
        // State shared by the passes below. A pass that turns off culling, depth writes or
        // blending differently must restore it before it returns, as the next one does not set it
        // again.
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        // Meshes are wound clockwise seen from outside; the view keeps that handedness on screen.
        glEnable(GL_CULL_FACE);
        glFrontFace(GL_CW);
        glCullFace(GL_BACK);
        DrawGroups(view);
        DrawSunBatches(view);
        DrawPieces(view);
        DrawTranslucent(view);
        DrawParticles(view);
    }
    // Bloom and tone mapping run even for an empty scene, which is how the cleared background
    // reaches the window.
    stats.drawCalls += post->Finish(CurrentBloom());
    return true;
}

void GlRenderSystem::DrawInterface(Scene& scene) {
    UiSystem* ui = scene.GetSystem<UiSystem>();
    if (!ui)
        return;
    // The size is set before the list is built, so layout and drawing use the same drawable even
    // if it changed since OnInput.
    ui->SetScreenSize(window.DrawableWidth(), window.DrawableHeight());
    ui->BuildDrawList(interfaceList);
    stats.interfaceQuads = static_cast<int>(interfaceList.QuadCount());
    stats.drawCalls += interfaceRenderer->Draw(interfaceList, window.DrawableWidth(), window.DrawableHeight());
}

void GlRenderSystem::DrawGroups(const FrameView& view) {
    // One upload for every group's instances; each draw then reads its own range.
    instanceStaging.clear();
    for (size_t i = 0; i < drawList.GroupCount(); ++i) {
        const auto& instances = drawList.Groups()[i].instances;
        instanceStaging.insert(instanceStaging.end(), instances.begin(), instances.end());
    }
    // Without instances there is no background either, as it comes from groups too. Sun batches,
    // pieces and particles use their own buffers and still draw.
    if (instanceStaging.empty())
        return;
    Stream(instanceBuffer, instanceStaging.data(), instanceStaging.size() * sizeof(GlInstance));

    // Has to follow the upload, since it reads the instance buffer, and precede the other groups,
    // since it ends by clearing depth.
    DrawBackground(view);
    // View uniforms are set once per program here. DrawGroup then switches between the three
    // programs without setting them again.
    glow.Use();
    SetViewUniforms(glow, view.viewProjection, view.position);
    sun.Use();
    SetViewUniforms(sun, view.viewProjection, view.position);
    tunnel.Use();
    SetViewUniforms(tunnel, view.viewProjection, view.position);
    size_t firstInstance = 0;
    for (size_t i = 0; i < drawList.GroupCount(); ++i) {
        const GlDrawGroup& group = drawList.Groups()[i];
        if (!IsBackground(group.kind) && !IsTranslucent(group.kind))
            if (const GlMesh* mesh = meshes.Get(group.mesh, frame))
                DrawGroup(group, *mesh, firstInstance);
        // Advances for skipped groups as well, because their instances were uploaded too: groups
        // of 3, 5 and 2 start at 0, 3 and 8, whether or not the second is drawn here.
        firstInstance += group.instances.size();
    }
    glBindVertexArray(0);
}

GlProgram* GlRenderSystem::BackgroundProgram(GlShaderKind kind) {
    switch (kind) {
    case GlShaderKind::Skybox: return &skybox;
    case GlShaderKind::Terrain: return &terrain;
    case GlShaderKind::Water: return &water;
    default: return nullptr;
    }
}

void GlRenderSystem::DrawBackground(const FrameView& view) {
    // Ground, water, then the sky (with its stars) behind them, each kind in turn: drawn last
    // and depth-tested, the sky is not shaded where the ground covers it (half the screen in a
    // level). Then the depth is cleared, so that every shape, trail, sun and spark is drawn over
    // the ground however high its hills rise (the ground lies below and behind all of them, so
    // nothing that should hide is lost).
    bool drewAny = false;
    glDisable(GL_CULL_FACE);
    for (GlShaderKind kind : {GlShaderKind::Terrain, GlShaderKind::Water, GlShaderKind::Skybox}) {
        // The pointer is not null for the three kinds in this list; BackgroundProgram returns null
        // for the others.
        GlProgram& program = *BackgroundProgram(kind);
        const bool sky = kind == GlShaderKind::Skybox;
        size_t firstInstance = 0;
        for (size_t i = 0; i < drawList.GroupCount(); ++i) {
            const GlDrawGroup& group = drawList.Groups()[i];
            // A group of another kind or without a material gives null before the mesh cache is
            // asked.
            const GlMesh* mesh = group.kind == kind && group.material ? meshes.Get(group.mesh, frame) : nullptr;
            if (mesh) {
                program.Use();
                SetViewUniforms(program, view.viewProjection, view.position);
                SetUniforms(program, *group.material, BindingsOf(kind));
                // The sky lies behind everything.
                glDepthMask(sky ? GL_FALSE : GL_TRUE);
                glBindVertexArray(mesh->vertexArray);
                glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
                PointInstanceSlots(firstInstance, 1);
                glDrawElementsInstanced(GL_TRIANGLES, mesh->indexCount, GL_UNSIGNED_INT, nullptr,
                                        static_cast<GLsizei>(group.instances.size()));
                ++stats.drawCalls;
                drewAny = true;
            }
            // Each kind walks all groups again from zero, and counts those it does not draw, to
            // keep in step with the upload order.
            firstInstance += group.instances.size();
        }
    }
    // Writing must be on again before the clear below, since the sky pass may have left it off and
    // the clear would then do nothing.
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    if (drewAny)
        glClear(GL_DEPTH_BUFFER_BIT);
}

// Draws one group's instances with the program its kind asks for. View uniforms must already be
// set, and firstInstance must be the group's place in the shared upload.
void GlRenderSystem::DrawGroup(const GlDrawGroup& group, const GlMesh& mesh, size_t firstInstance) {
    if (group.kind == GlShaderKind::Sun && group.material) {
        sun.Use();
        // Back faces stay culled: a panel carries its own inward-facing copy, which shows the
        // shell's inside through a gap (dimmed or not by the shader), so one of the two
        // coincident triangles is drawn, never both.
        SetSunUniforms(sun, *group.material);
    } else if (group.kind == GlShaderKind::WormholeTunnel && group.material) {
        tunnel.Use();
        SetTunnelUniforms(*group.material);
        // A tunnel is seen from inside.
        glDisable(GL_CULL_FACE);
    } else {
        // Also the fallback for a sun or tunnel group without a material: it is drawn with its
        // instance colours alone.
        glow.Use();
    }
    glBindVertexArray(mesh.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    PointInstanceSlots(firstInstance, 1);
    glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(group.instances.size()));
    // Undoes the tunnel's change, and does no harm for the other kinds.
    glEnable(GL_CULL_FACE);
    ++stats.drawCalls;
}

// Takes the program as a parameter because single suns and sun batches use different ones with the
// same uniform names. The given program must be in use.
void GlRenderSystem::SetSunUniforms(GlProgram& program, const Material& material) {
    SetColor(program, "uMainColor", material.GetColor("MainColor"));
    SetColor(program, "uSecondaryColor",
             material.HasProperty("SecondaryColor") ? material.GetColor("SecondaryColor")
                                                    : material.GetColor("MainColor"));
    SetColor(program, "uGlowColor", material.GetColor("GlowColor"));
    glUniform1f(program.Uniform("uFresnelPower"), material.GetFloat("FresnelPower"));
    glUniform1f(program.Uniform("uRotation"), material.GetFloat("Rotation"));
    glUniform1i(program.Uniform("uDimBackFace"), material.GetInt("DimBackFace"));
}

void GlRenderSystem::DrawSunBatches(const FrameView& view) {
    if (drawList.SunBatchCount() == 0)
        return;
    sunBatch.Use();
    SetViewUniforms(sunBatch, view.viewProjection, view.position);
    glBindVertexArray(sunBatchArray);
    // Back faces culled, as for the whole sphere: of a panel's two coincident faces one shows.
    for (size_t i = 0; i < drawList.SunBatchCount(); ++i) {
        const GlSunBatch& batch = drawList.SunBatches()[i];
        // Skipping here avoids both an empty upload and reading a missing material.
        if (batch.vertices.empty() || !batch.material)
            continue;
        SetSunUniforms(sunBatch, *batch.material);
        // All batches share one buffer, refilled before each draw. Fresh storage each time keeps
        // the previous batch's vertices intact for its draw.
        Stream(sunBatchBuffer, batch.vertices.data(), batch.vertices.size() * sizeof(GlSunVertex));
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(batch.vertices.size()));
        ++stats.drawCalls;
        stats.sunTriangles += static_cast<int>(batch.vertices.size() / 3);
    }
    glBindVertexArray(0);
}

void GlRenderSystem::SetTunnelUniforms(const Material& material) {
    SetColor(tunnel, "uMainColor", material.GetColor("MainColor"));
    SetColor(tunnel, "uGlowColor", material.GetColor("GlowColor"));
    const Vector4 offset = material.GetVector("TerrainOffset");
    glUniform4f(tunnel.Uniform("uOffset"), offset.x, offset.y, offset.z, offset.w);
    const Vector4 tiling =
        material.HasProperty("TunnelTiling") ? material.GetVector("TunnelTiling") : Vector4(1.0f, 1.0f, 0.0f, 0.0f);
    glUniform4f(tunnel.Uniform("uTiling"), tiling.x, tiling.y, tiling.z, tiling.w);
    glUniform1i(tunnel.Uniform("uPattern"), material.GetInt("TunnelPattern"));
}

void GlRenderSystem::SetFillUniforms(const Material& material) {
    SetColor(fill, "uMainColor", material.GetColor("MainColor"));
    SetColor(fill, "uGlowColor", material.GetColor("GlowColor"));
    glUniform1f(fill.Uniform("uFillOpacity"), material.GetFloat("FillOpacity"));
    glUniform1f(fill.Uniform("uRimOpacity"), material.GetFloat("RimOpacity"));
    glUniform1f(fill.Uniform("uRimWidth"), material.GetFloat("RimWidth"));
    // The material keeps a whole number, but the shader's uniform is set as a float, so the value
    // is converted.
    glUniform1f(fill.Uniform("uCorners"), static_cast<float>(material.GetInt("FillCorners")));
}

void GlRenderSystem::DrawTranslucent(const FrameView& view) {
    // After everything opaque, tested against its depth but not writing any: what lies behind a
    // fill shows through it, and fills over one another all show.
    bool started = false;
    size_t firstInstance = 0;
    for (size_t i = 0; i < drawList.GroupCount(); ++i) {
        const GlDrawGroup& group = drawList.Groups()[i];
        // Groups left out here either were handled by the earlier passes or have no material or
        // mesh to draw.
        const GlMesh* mesh = IsTranslucent(group.kind) && group.material ? meshes.Get(group.mesh, frame) : nullptr;
        if (mesh) {
            // State is switched at the first fill that has a mesh, so a frame without fills
            // changes nothing and leaves early below.
            if (!started) {
                fill.Use();
                SetViewUniforms(fill, view.viewProjection, view.position);
                glDepthMask(GL_FALSE);
                glEnable(GL_BLEND);
                // The source colour is added in full and the picture behind is scaled by 1 −
                // alpha, so the shader's colour has to be multiplied by its alpha already. At
                // alpha 0.25, three quarters of what lies behind remain.
                glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
                started = true;
            }
            SetFillUniforms(*group.material);
            glBindVertexArray(mesh->vertexArray);
            glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
            // Reads the upload made in DrawGroups, as nothing refills the instance buffer between
            // the two passes.
            PointInstanceSlots(firstInstance, 1);
            glDrawElementsInstanced(GL_TRIANGLES, mesh->indexCount, GL_UNSIGNED_INT, nullptr,
                                    static_cast<GLsizei>(group.instances.size()));
            ++stats.drawCalls;
        }
        firstInstance += group.instances.size();
    }
    if (!started)
        return;
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

void GlRenderSystem::DrawPieces(const FrameView& view) {
    const std::vector<GlPieceVertex>& vertices = drawList.PieceVertices();
    if (vertices.empty())
        return;
    glow.Use();
    // Set again because DrawGroups may have returned before it reached these uniforms.
    SetViewUniforms(glow, view.viewProjection, view.position);
    glBindVertexArray(pieceArray);
    Stream(pieceBuffer, vertices.data(), vertices.size() * sizeof(GlPieceVertex));
    // The model slots are not arrays here: their constant value is the identity.
    for (int column = 0; column < 4; ++column) {
        // Which slots are enabled belongs to the bound vertex array, so this leaves the mesh
        // arrays alone. The constant values belong to the context, so they are written before each
        // draw.
        glDisableVertexAttribArray(static_cast<GLuint>(ModelSlot + column));
        // Each comparison becomes 1 or 0: column 2 gives (0, 0, 1, 0). Vertices are in world space
        // already and pass through unchanged.
        glVertexAttrib4f(static_cast<GLuint>(ModelSlot + column), column == 0, column == 1, column == 2, column == 3);
    }
    // Pieces tumble: both of their sides show.
    glDisable(GL_CULL_FACE);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
    glEnable(GL_CULL_FACE);
    glBindVertexArray(0);
    ++stats.drawCalls;
}

void GlRenderSystem::DrawParticles(const FrameView& view) {
    const std::vector<GlParticle>& sprites = drawList.Particles();
    if (sprites.empty())
        return;
    particle.Use();
    glUniformMatrix4fv(particle.Uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(view.viewProjection));
    // The vertex stage gets the shaken camera axes, from which each square can be spread to face
    // the viewer.
    glUniform3f(particle.Uniform("uCameraRight"), view.right.x, view.right.y, view.right.z);
    glUniform3f(particle.Uniform("uCameraUp"), view.up.x, view.up.y, view.up.z);
    glBindVertexArray(particleArray);
    Stream(particleBuffer, sprites.data(), sprites.size() * sizeof(GlParticle));
    // Added light: seen through the shapes' depth, never hiding each other.
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    // Plain addition gives the same sum in any order, so the sprites need no sorting. Two
    // overlapping values of 0.75 make 1.5, which the float framebuffer keeps for bloom and tone
    // mapping.
    glBlendFunc(GL_ONE, GL_ONE);
    // Four corners per instance, one instance per particle.
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(sprites.size()));
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
    ++stats.drawCalls;
}

Color GlRenderSystem::DisplayColor(const Color& linear) {
    // Tone curve first, then gamma 1/2.2, then scaling: linear 1 becomes about 0.80, then 0.91,
    // then 231. Bloom is not included, and the input's alpha is replaced by 255.
    auto channel = [](float value) { return 255.0f * std::pow(Filmic(value), 1.0f / 2.2f); };
    return {channel(linear.r), channel(linear.g), channel(linear.b), 255.0f};
}

} // namespace quill
