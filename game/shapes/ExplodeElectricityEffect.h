// ExplodeElectricityEffect: a second after it is told to explode, an electric effect appears on
// every point of a line; when the particle system on the effect's own object has stopped, the
// spawned effects go and the effect reports its end. Nothing in the game starts it; a scene
// animation or template may.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/ObjectTemplate.h"

#include <vector>

namespace quill {

class GameObject;
class LineRenderer;
class ParticleSystem;

class ExplodeElectricityEffect : public Component {
public:
    static inline Event<> onExplodeElectricityComplete{"onExplodeElectricityComplete"};

    /// Seconds from Explode to the spawn.
    static constexpr float SpawnDelay = 1.0f;

    // Set by the template.
    /// Its positions are where the effects appear.
    LineRenderer* ShapeLineRenderer = nullptr;
    /// One electric effect.
    ObjectTemplate ElectricSystemTemplate;
    /// Played with the spawn, stopped at the end.
    ParticleSystem* InnerElectricParticleSystem = nullptr;
    ParticleSystem* BurstParticleSystem = nullptr;

    /// The spawned effects, in line order.
    std::vector<Ref<GameObject>> electricitySystems;

    /// Spawns the effects after SpawnDelay seconds and plays the two particle systems.
    void Explode();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Sequence ExecuteExplode();
    void SpawnElectricitySystems();
    void OnParticleSystemStopped();
    void WatchOwnParticleSystem();

    ParticleSystem* ownParticleSystem = nullptr;
};

} // namespace quill
