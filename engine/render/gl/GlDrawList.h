// GlDrawList: what one frame draws, gathered from the enabled renderers without touching GL, so
// that the renderer's own CPU cost can be told from the driver's. Renderers that share a mesh
// and a shader become one instanced group (the glow shader takes its colours per instance, so
// every joint of every outline is one draw); meshes of a few vertices (the flying pieces of an
// explosion) and line strips are flattened into one vertex batch, drawn from both sides; the
// panels of a sun into one batch per sun material; every particle goes into one sprite batch.
#pragma once

#include "engine/geometry/Mesh.h"
#include "engine/math/Math.h"
#include "engine/render/Material.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace quill {

class Camera;
class LineRenderer;
class MeshFilter;
class MeshRenderer;
class ParticleSystemRenderer;
class Renderer;
class Scene;

// The background kinds come last (GlRenderSystem draws them first, ground before sky).
enum class GlShaderKind { Glow, Sun, WormholeTunnel, ShapeFill, Skybox, Terrain, Water };

/// True for the shaders of the world's background, drawn before everything else.
constexpr bool IsBackground(GlShaderKind kind) { return kind >= GlShaderKind::Skybox; }
/// True for the see-through shaders, drawn after everything opaque.
constexpr bool IsTranslucent(GlShaderKind kind) { return kind == GlShaderKind::ShapeFill; }

struct GlInstance {
    float model[16];
    float mainColor[4];
    float glowColor[4];
};

struct GlPieceVertex {
    float position[3];
    float normal[3];
    float mainColor[4];
    float glowColor[4];
};

struct GlSunVertex {
    float position[3];
    float normal[3];
    float object[3];
    float outward[3];
};

/// The panels of one sun material, as triangles (both of a panel's faces: the draw culls one).
struct GlSunBatch {
    MaterialPtr material;
    std::vector<GlSunVertex> vertices;
};

struct GlParticle {
    float centreSize[4];
    float color[4];
    /// Age over lifetime, 0..1.
    float life;
};

struct GlDrawGroup {
    std::shared_ptr<const Mesh> mesh;
    GlShaderKind kind = GlShaderKind::Glow;
    /// For shaders that take their properties per draw (not per instance); else null.
    MaterialPtr material;
    std::vector<GlInstance> instances;
};

class GlDrawList {
public:
    /// Meshes with at most this many vertices (single triangles: the pieces of an explosion) are
    /// flattened into the piece batch; a translucent fill's pieces too, opaque at the brightness
    /// of the fill's middle coverage.
    static constexpr size_t BatchedMeshVertexLimit = 3;
    /// Sun meshes with at most this many vertices (the sun's two-faced panels) are flattened
    /// into their material's sun batch: a sun of a thousand panels is one draw, not a thousand.
    static constexpr size_t BatchedSunVertexLimit = 6;

    /// Gathers the frame of `scene`'s enabled renderers (others are skipped).
    void Build(const Scene& scene);

    /// The groups of this frame: the first GroupCount() of Groups().
    const std::vector<GlDrawGroup>& Groups() const { return groups; }
    size_t GroupCount() const { return groupCount; }
    size_t InstanceCount() const;
    const std::vector<GlPieceVertex>& PieceVertices() const { return pieces; }
    const std::vector<GlParticle>& Particles() const { return particles; }
    /// This frame's sun batches: the first SunBatchCount() of SunBatches().
    const std::vector<GlSunBatch>& SunBatches() const { return sunBatches; }
    size_t SunBatchCount() const { return sunBatchCount; }

    /// The shader kind that draws a material's shader name; unknown names draw as glow.
    static GlShaderKind KindOf(const Material& material);

private:
    struct Key {
        const Mesh* mesh;
        const Material* material;
        bool operator==(const Key& other) const { return mesh == other.mesh && material == other.material; }
    };
    struct KeyHash {
        size_t operator()(const Key& key) const {
            return std::hash<const void*>()(key.mesh) * 31u ^ std::hash<const void*>()(key.material);
        }
    };
    struct Colors {
        const Material* material = nullptr;
        uint64_t version = 0;
        Color main;
        Color glow;
    };

    // What a listed renderer draws with, remembered by its place in the list.
    struct Known {
        enum class Kind { Mesh, Line, Particles, Other };
        const Renderer* renderer = nullptr;
        uint32_t id = 0;
        size_t componentCount = 0;
        Kind kind = Kind::Other;
        const MeshFilter* filter = nullptr;
    };
    static const Known& Classify(Known& entry, const Renderer& renderer);
    void AddMeshRenderer(const MeshRenderer& renderer, const MeshFilter& filter);
    void AddInstance(const std::shared_ptr<const Mesh>& mesh, const MaterialPtr& material, const Matrix4& model);
    void AddPieces(const Mesh& mesh, const Material& material, const Matrix4& model);
    void AddSunPanel(const Mesh& mesh, const MaterialPtr& material, const Matrix4& model);
    void AddLine(const LineRenderer& line);
    void AddParticles(const ParticleSystemRenderer& renderer);
    const Colors& ColorsOf(const Material& material);

    std::vector<Known> known;
    std::vector<GlDrawGroup> groups;
    size_t groupCount = 0;
    std::unordered_map<Key, size_t, KeyHash> groupIndex;
    std::vector<GlPieceVertex> pieces;
    std::vector<GlParticle> particles;
    std::vector<GlSunBatch> sunBatches;
    size_t sunBatchCount = 0;
    Colors lastColors;
    std::vector<std::array<int32_t, 3>> drawnCorners; // of the mesh being flattened
    std::shared_ptr<Mesh> lineScratch = std::make_shared<Mesh>();
};

} // namespace quill
