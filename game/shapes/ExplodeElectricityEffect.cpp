/*
 * Spawns one effect object per point of a line after a delay, and removes them when the object's
 * own particle system stops. Explode starts the timed half; the stop callback drives the clean-up,
 * so the end depends on that particle system and not on a timer here. The list of spawned objects
 * links the two halves.
 */
#include "game/shapes/ExplodeElectricityEffect.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"

namespace quill {

void ExplodeElectricityEffect::Awake() { WatchOwnParticleSystem(); }

void ExplodeElectricityEffect::WatchOwnParticleSystem() {
    // Looked up again on Explode for a system added after this component.
    if (ownParticleSystem)
        return;
    ownParticleSystem = GetGameObject().GetComponent<ParticleSystem>();
    if (ownParticleSystem)
        ownParticleSystem->onStopped = [this] { OnParticleSystemStopped(); };
}

void ExplodeElectricityEffect::OnDestroy() {
    // The callback holds a bare pointer to this component, so it must be cleared before the
    // particle system can call it again.
    if (ownParticleSystem)
        ownParticleSystem->onStopped = nullptr;
}

void ExplodeElectricityEffect::Explode() {
    WatchOwnParticleSystem();
    StartSequence(ExecuteExplode());
}

Sequence ExplodeElectricityEffect::ExecuteExplode() {
    co_await Wait(SpawnDelay);
    SpawnElectricitySystems();
    if (InnerElectricParticleSystem)
        InnerElectricParticleSystem->Play();
    if (BurstParticleSystem)
        BurstParticleSystem->Play();
}

void ExplodeElectricityEffect::SpawnElectricitySystems() {
    if (!ShapeLineRenderer || !ElectricSystemTemplate)
        return;
    const Transform& line = ShapeLineRenderer->GetTransform();
    for (const Vector3& position : ShapeLineRenderer->Positions()) {
        GameObject* system = GetScene().Instantiate(ElectricSystemTemplate, &GetGameObject());
        if (!system)
            continue;
        // Points of a line in local space are converted through the line's transform; world-space
        // points are used as they are.
        system->GetTransform().SetPosition(ShapeLineRenderer->useWorldSpace ? position : line.TransformPoint(position));
        system->GetTransform().SetRotation(Math::Identity());
        electricitySystems.emplace_back(system);
    }
}

void ExplodeElectricityEffect::OnParticleSystemStopped() {
    for (const Ref<GameObject>& system : electricitySystems)
        GetScene().Destroy(system.Get());
    // Emptied so that the next explosion does not try to destroy these objects again.
    electricitySystems.clear();
    if (BurstParticleSystem)
        BurstParticleSystem->Stop();
    if (InnerElectricParticleSystem)
        InnerElectricParticleSystem->Stop();
    if (onExplodeElectricityComplete.HasHandlers())
        onExplodeElectricityComplete.Raise();
}

} // namespace quill
