// GlDrawList: what one frame draws, gathered from the enabled renderers without touching GL, so
// that the renderer's own CPU cost can be told from the driver's. Renderers that share a mesh
// and a shader become one instanced group (the glow shader takes its colours per instance, so
// every joint of every outline is one draw); meshes of a few vertices (the flying pieces of an
// explosion) and line strips are flattened into one vertex batch, drawn from both sides; the
// single triangles of the sun's panels into one batch per sun material, each vertex with its
// panel's model matrix, so a thousand panels are one draw of the sun's own shader; every particle
// goes into one sprite batch.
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
enum class GlShaderKind { Glow, Sun, WormholeTunnel, Skybox, Terrain, Water };

/// True for the shaders of the world's background, drawn before everything else.
constexpr bool IsBackground(GlShaderKind kind) { return kind >= GlShaderKind::Skybox; }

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

/// A corner of a sun panel: as in its mesh, with the panel's model matrix (the sun's shader
/// works in the mesh's own space too).
struct GlSunPieceVertex {
    float position[3];
    float normal[3];
    float model[16];
};

struct GlSunPieceBatch {
    MaterialPtr material;
    std::vector<GlSunPieceVertex> vertices;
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
    /// flattened into the piece batch.
    static constexpr size_t BatchedMeshVertexLimit = 3;
    /// Sun meshes with at most this many vertices (a panel, one triangle each way) go into the
    /// sun piece batch.
    static constexpr size_t BatchedSunMeshVertexLimit = 6;

    /// Gathers the frame of `scene`'s enabled renderers (others are skipped).
    void Build(const Scene& scene);

    /// The groups of this frame: the first GroupCount() of Groups().
    const std::vector<GlDrawGroup>& Groups() const { return groups; }
    size_t GroupCount() const { return groupCount; }
    size_t InstanceCount() const;
    const std::vector<GlPieceVertex>& PieceVertices() const { return pieces; }
    /// This frame's sun piece batches: the first SunPieceBatchCount() of SunPieceBatches().
    const std::vector<GlSunPieceBatch>& SunPieceBatches() const { return sunPieces; }
    size_t SunPieceBatchCount() const { return sunPieceCount; }
    const std::vector<GlParticle>& Particles() const { return particles; }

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
    void AddSunPieces(const Mesh& mesh, const MaterialPtr& material, const Matrix4& model);
    void AddLine(const LineRenderer& line);
    void AddParticles(const ParticleSystemRenderer& renderer);
    const Colors& ColorsOf(const Material& material);

    std::vector<Known> known;
    std::vector<GlDrawGroup> groups;
    size_t groupCount = 0;
    std::unordered_map<Key, size_t, KeyHash> groupIndex;
    std::vector<GlPieceVertex> pieces;
    std::vector<GlSunPieceBatch> sunPieces;
    size_t sunPieceCount = 0;
    std::vector<GlParticle> particles;
    Colors lastColors;
    std::vector<std::array<int32_t, 3>> drawnCorners; // of the mesh being flattened
    std::shared_ptr<Mesh> lineScratch = std::make_shared<Mesh>();
};

} // namespace quill
