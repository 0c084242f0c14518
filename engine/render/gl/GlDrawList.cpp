#include "engine/render/gl/GlDrawList.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/render/Renderer.h"

#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <array>
#include <cstring>

namespace quill {

namespace {

void Store(const Color& color, float* out) {
    out[0] = color.r;
    out[1] = color.g;
    out[2] = color.b;
    out[3] = color.a;
}

void Store(const Vector3& v, float* out) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
}

} // namespace

GlShaderKind GlDrawList::KindOf(const Material& material) {
    const std::string& name = material.ShaderName();
    if (name == "Sun")
        return GlShaderKind::Sun;
    if (name == "WormholeTunnel")
        return GlShaderKind::WormholeTunnel;
    if (name == "ShapeFill")
        return GlShaderKind::ShapeFill;
    if (name == "Terrain")
        return GlShaderKind::Terrain;
    if (name == "Water")
        return GlShaderKind::Water;
    if (name == "Skybox")
        return GlShaderKind::Skybox;
    return GlShaderKind::Glow;
}

size_t GlDrawList::InstanceCount() const {
    size_t count = 0;
    for (size_t i = 0; i < groupCount; ++i)
        count += groups[i].instances.size();
    return count;
}

void GlDrawList::Build(const Scene& scene) {
    for (size_t i = 0; i < groupCount; ++i)
        groups[i].instances.clear();
    groupCount = 0;
    groupIndex.clear();
    pieces.clear();
    particles.clear();
    for (size_t i = 0; i < sunBatchCount; ++i)
        sunBatches[i].vertices.clear();
    sunBatchCount = 0;
    lastColors = {};

    // The registry holds every scene's renderers; only this scene's are drawn.
    const std::vector<Renderer*>& enabled = Renderer::Enabled();
    known.resize(enabled.size());
    for (size_t i = 0; i < enabled.size(); ++i) {
        const Renderer* renderer = enabled[i];
        if (&renderer->GetScene() != &scene || !renderer->IsActiveAndEnabled())
            continue;
        const Known& kind = Classify(known[i], *renderer);
        // Particles carry their own colours, so a particle renderer draws without a material too;
        // meshes and lines need one.
        if (kind.kind != Known::Kind::Particles && !renderer->RenderMaterial())
            continue;
        switch (kind.kind) {
        case Known::Kind::Mesh:
            if (kind.filter)
                AddMeshRenderer(*static_cast<const MeshRenderer*>(renderer), *kind.filter);
            break;
        case Known::Kind::Line: AddLine(*static_cast<const LineRenderer*>(renderer)); break;
        case Known::Kind::Particles: AddParticles(*static_cast<const ParticleSystemRenderer*>(renderer)); break;
        case Known::Kind::Other: break;
        }
    }
    // Groups past this frame's count keep no mesh or material alive.
    for (size_t i = groupCount; i < groups.size(); ++i) {
        groups[i].mesh.reset();
        groups[i].material.reset();
    }
    for (size_t i = sunBatchCount; i < sunBatches.size(); ++i)
        sunBatches[i].material.reset();
}

const GlDrawList::Known& GlDrawList::Classify(Known& entry, const Renderer& renderer) {
    // The list keeps its order from frame to frame, so the entry at the same place is usually
    // this renderer's from the last frame. An object loses no component while it lives, so only a
    // changed component count can change what it draws with.
    const GameObject& object = renderer.GetGameObject();
    if (entry.renderer == &renderer && entry.id == renderer.InstanceId() &&
        entry.componentCount == object.Components().size())
        return entry;
    entry.renderer = &renderer;
    entry.id = renderer.InstanceId();
    entry.componentCount = object.Components().size();
    entry.filter = nullptr;
    if (dynamic_cast<const MeshRenderer*>(&renderer)) {
        entry.kind = Known::Kind::Mesh;
        entry.filter = object.GetComponent<MeshFilter>();
    } else if (dynamic_cast<const LineRenderer*>(&renderer)) {
        entry.kind = Known::Kind::Line;
    } else if (dynamic_cast<const ParticleSystemRenderer*>(&renderer)) {
        entry.kind = Known::Kind::Particles;
    } else {
        entry.kind = Known::Kind::Other;
    }
    return entry;
}

void GlDrawList::AddMeshRenderer(const MeshRenderer& renderer, const MeshFilter& filter) {
    // The shared mesh: GetMesh would make one, and drawing must not change the scene.
    const MeshPtr& mesh = filter.GetSharedMesh();
    if (!mesh || mesh->Vertices().empty())
        return;
    const MaterialPtr& material = renderer.RenderMaterial();
    const Matrix4 model = renderer.GetTransform().LocalToWorldMatrix();
    const GlShaderKind kind = KindOf(*material);
    if (kind == GlShaderKind::Sun && mesh->Vertices().size() <= BatchedSunVertexLimit) {
        AddSunPanel(*mesh, material, model);
        return;
    }
    if (mesh->Vertices().size() <= BatchedMeshVertexLimit &&
        (kind == GlShaderKind::Glow || kind == GlShaderKind::ShapeFill))
        AddPieces(*mesh, *material, model);
    else
        AddInstance(mesh, material, model);
}

void GlDrawList::AddInstance(const std::shared_ptr<const Mesh>& mesh, const MaterialPtr& material,
                             const Matrix4& model) {
    const GlShaderKind kind = KindOf(*material);
    // Glow colours travel with each instance, so the material does not split the group.
    const Key key{mesh.get(), kind == GlShaderKind::Glow ? nullptr : material.get()};
    auto [found, added] = groupIndex.try_emplace(key, groupCount);
    if (added) {
        if (groupCount == groups.size())
            groups.emplace_back();
        GlDrawGroup& group = groups[groupCount++];
        group.mesh = mesh;
        group.kind = kind;
        group.material = kind == GlShaderKind::Glow ? nullptr : material;
    }
    GlInstance& instance = groups[found->second].instances.emplace_back();
    std::memcpy(instance.model, glm::value_ptr(model), sizeof(instance.model));
    const Colors& colors = ColorsOf(*material);
    Store(colors.main, instance.mainColor);
    Store(colors.glow, instance.glowColor);
}

void GlDrawList::AddPieces(const Mesh& mesh, const Material& material, const Matrix4& model) {
    const Colors& colors = ColorsOf(material);
    const std::vector<Vector3>& vertices = mesh.Vertices();
    const std::vector<Vector3>& normals = mesh.Normals();
    // Normals through the inverse transpose of rotation × scale: each axis divided by its squared
    // length (no shear in a transform), cheaper than an inverse per piece.
    const glm::mat3 axes(model);
    const Vector3 inverseScaleSquared(1.0f / std::max(glm::dot(axes[0], axes[0]), 1e-12f),
                                      1.0f / std::max(glm::dot(axes[1], axes[1]), 1e-12f),
                                      1.0f / std::max(glm::dot(axes[2], axes[2]), 1e-12f));
    // The batch is drawn from both sides, so a triangle repeated with the other winding (a
    // two-sided piece) is drawn once.
    drawnCorners.clear();
    for (int subMesh = 0; subMesh < mesh.SubMeshCount(); ++subMesh) {
        const std::vector<int32_t>& indices = mesh.Triangles(subMesh);
        for (size_t k = 0; k + 2 < indices.size(); k += 3) {
            const int32_t* corners = &indices[k];
            if (std::any_of(corners, corners + 3, [&](int32_t i) { return i < 0 || size_t(i) >= vertices.size(); }))
                continue;
            std::array<int32_t, 3> sorted{corners[0], corners[1], corners[2]};
            std::sort(sorted.begin(), sorted.end());
            if (std::find(drawnCorners.begin(), drawnCorners.end(), sorted) != drawnCorners.end())
                continue;
            drawnCorners.push_back(sorted);
            for (int c = 0; c < 3; ++c) {
                const auto index = static_cast<size_t>(corners[c]);
                GlPieceVertex& vertex = pieces.emplace_back();
                Store(Vector3(model * Vector4(vertices[index], 1.0f)), vertex.position);
                const Vector3 normal = index < normals.size() ? normals[index] : Vector3(0.0f);
                Store(axes * (normal * inverseScaleSquared), vertex.normal);
                Store(colors.main, vertex.mainColor);
                Store(colors.glow, vertex.glowColor);
            }
        }
    }
}

void GlDrawList::AddSunPanel(const Mesh& mesh, const MaterialPtr& material, const Matrix4& model) {
    // Panels come in runs of one sun: the batch of the last one is usually the one.
    size_t batch = sunBatchCount;
    for (size_t i = sunBatchCount; i-- > 0;)
        if (sunBatches[i].material == material) {
            batch = i;
            break;
        }
    if (batch == sunBatchCount) {
        if (sunBatchCount == sunBatches.size())
            sunBatches.emplace_back();
        sunBatches[sunBatchCount++].material = material;
    }
    std::vector<GlSunVertex>& out = sunBatches[batch].vertices;
    const std::vector<Vector3>& vertices = mesh.Vertices();
    const std::vector<Vector3>& normals = mesh.Normals();
    // As the sun's own vertex stage does: the normal through the model's rotation and scale.
    const glm::mat3 axes(model);
    for (int subMesh = 0; subMesh < mesh.SubMeshCount(); ++subMesh) {
        const std::vector<int32_t>& indices = mesh.Triangles(subMesh);
        for (size_t k = 0; k + 2 < indices.size(); k += 3) {
            const int32_t* corners = &indices[k];
            if (std::any_of(corners, corners + 3, [&](int32_t i) { return i < 0 || size_t(i) >= vertices.size(); }))
                continue;
            for (int c = 0; c < 3; ++c) {
                const auto index = static_cast<size_t>(corners[c]);
                const Vector3& local = vertices[index];
                GlSunVertex& vertex = out.emplace_back();
                Store(Vector3(model * Vector4(local, 1.0f)), vertex.position);
                Store(axes * (index < normals.size() ? normals[index] : Vector3(0.0f)), vertex.normal);
                Store(local, vertex.object);
                Store(axes * local, vertex.outward);
            }
        }
    }
}

void GlDrawList::AddLine(const LineRenderer& line) {
    if (line.PositionCount() < 2)
        return;
    line.BakeMesh(*lineScratch);
    const Matrix4 model = line.useWorldSpace ? Matrix4(1.0f) : line.GetTransform().LocalToWorldMatrix();
    const size_t first = pieces.size();
    AddPieces(*lineScratch, *line.RenderMaterial(), model);
    // Strips are tinted from the start colour to the end colour along their vertices.
    const size_t count = pieces.size() - first;
    for (size_t i = 0; i < count; ++i) {
        const float t = count > 1 ? static_cast<float>(i) / static_cast<float>(count - 1) : 0.0f;
        const Color tint = Math::Lerp(line.startColor, line.endColor, t);
        GlPieceVertex& vertex = pieces[first + i];
        for (int c = 0; c < 4; ++c)
            vertex.mainColor[c] *= (&tint.r)[c];
    }
}

void GlDrawList::AddParticles(const ParticleSystemRenderer& renderer) {
    const ParticleSystem* system = renderer.System();
    if (!system)
        return;
    const Material* material = renderer.RenderMaterial().get();
    const Color tint =
        material && material->HasProperty("MainColor") ? material->GetColor("MainColor") : Color::White();
    for (const ParticleSystem::Particle& particle : system->Particles()) {
        GlParticle& sprite = particles.emplace_back();
        Store(particle.position, sprite.centreSize);
        sprite.centreSize[3] = particle.size;
        Store(particle.color * tint, sprite.color);
        sprite.life = particle.lifetime > 0.0f ? std::clamp(particle.age / particle.lifetime, 0.0f, 1.0f) : 1.0f;
    }
}

const GlDrawList::Colors& GlDrawList::ColorsOf(const Material& material) {
    // Pieces come in runs of one material: remembering the last one saves most look-ups.
    if (lastColors.material != &material || lastColors.version != material.Version()) {
        lastColors.material = &material;
        lastColors.version = material.Version();
        // A material without a colour draws white, so that something set up half-way still shows.
        lastColors.main = material.HasProperty("MainColor") ? material.GetColor("MainColor") : Color::White();
        lastColors.glow = material.GetColor("GlowColor");
        if (KindOf(material) == GlShaderKind::ShapeFill) {
            // A shard of a fill tumbles away in a moment: drawn opaque, as dim as the fill was.
            const float coverage = 0.5f * (material.GetFloat("FillOpacity") + material.GetFloat("RimOpacity"));
            lastColors.main = lastColors.main * coverage;
            lastColors.glow = lastColors.glow * coverage;
        }
    }
    return lastColors;
}

} // namespace quill
