/*
 * Looks the particle system up afresh on each call and stores no pointer.
 */
#include "engine/render/ParticleSystemRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"

namespace quill {

const ParticleSystem* ParticleSystemRenderer::System() const { return GetGameObject().GetComponent<ParticleSystem>(); }

} // namespace quill
