/*
 * Places each burst at a random vertex of the sun's mesh, or skips it when none is found.
 */
#include "game/world/RandomSunElectricParticles.h"

#include "engine/core/Transform.h"
#include "game/world/SunMeshVertex.h"

namespace quill {

bool RandomSunElectricParticles::PlaceBurst() {
    Vector3 vertex;
    if (!SunMeshVertex::Random(*this, MeshFilter, vertex))
        return false;
    GetTransform().SetLocalPosition(vertex);
    return true;
}

} // namespace quill
