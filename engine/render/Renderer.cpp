/*
 * Registers renderers for drawing and decides which material and geometry they hold. Enabling and
 * disabling keep a shared list in step, with each renderer's `listed` flag handed along, and
 * backends read that list through Enabled. A renderer's own material takes precedence over its
 * shared one until it is reset. Line positions are only stored here and become a strip when baked.
 */
#include "engine/render/Renderer.h"

#include "engine/core/EnabledList.h"

#include <algorithm>
#include <cassert>

namespace quill {

namespace {

// Enabled renderers of active objects; kept in enable order so that backends draw in a stable order.
EnabledList<Renderer>& EnabledRenderers() {
    // Built on first use, so it does not depend on the initialisation order of other files'
    // statics.
    static EnabledList<Renderer> renderers{"enabled renderers"};
    return renderers;
}

} // namespace

// Renderer ----------------------------------------------------------------------------------------

Renderer::~Renderer() { EnabledRenderers().Remove(this, listed); }

void Renderer::SetSharedMaterial(MaterialPtr material) {
    sharedMaterial = std::move(material);
    // Keeping an older own copy would silently hide what was just set.
    ownMaterial.reset();
}

Material* Renderer::GetMaterial() {
    // Once cloned, later edits to the shared material no longer reach this renderer.
    if (!ownMaterial)
        ownMaterial = sharedMaterial ? sharedMaterial->Clone() : std::make_shared<Material>("Unlit");
    return ownMaterial.get();
}

// Null drops the own material: drawing falls back to the shared one, and the next GetMaterial
// clones again.
void Renderer::SetMaterial(MaterialPtr material) { ownMaterial = std::move(material); }

const std::vector<Renderer*>& Renderer::Enabled() { return EnabledRenderers().Items(); }

void Renderer::OnEnable() { EnabledRenderers().Add(this, listed); }

void Renderer::OnDisable() { EnabledRenderers().Remove(this, listed); }

// MeshFilter --------------------------------------------------------------------------------------

const MeshPtr& MeshFilter::GetMesh() {
    if (!mesh)
        mesh = std::make_shared<Mesh>();
    return mesh;
}

// LineRenderer ------------------------------------------------------------------------------------

void LineRenderer::SetPositionCount(int count) { positions.resize(static_cast<size_t>(std::max(count, 0))); }

void LineRenderer::SetPosition(int index, const Vector3& position) {
    assert(index >= 0 && index < PositionCount() && "LineRenderer::SetPosition index outside PositionCount()");
    // The assert vanishes in builds with NDEBUG, so this check keeps the write inside the vector.
    if (index < 0 || index >= PositionCount())
        return;
    positions[static_cast<size_t>(index)] = position;
}

Vector3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= PositionCount())
        return Vector3(0.0f);
    return positions[static_cast<size_t>(index)];
}

void LineRenderer::SetPositions(const std::vector<Vector3>& values) { positions = values; }

} // namespace quill
