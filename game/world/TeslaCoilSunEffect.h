// TeslaCoilSunEffect: a sun effect in which a ring of sparks (the coil's particle system) climbs
// the sun from StartHeight to EndHeight, fading as it rises, again and again and ever faster.
#pragma once

#include "engine/core/Component.h"

namespace quill {

class GameObject;
class ParticleSystem;

class TeslaCoilSunEffect : public Component {
public:
    /// Share of the climb made per frame at the start (not scaled by time); each climb adds
    /// Acceleration.
    float Speed = 1.0f;
    float Acceleration = 1.0f;
    /// A child of the sun holding the coil's particle system; set in the scene.
    GameObject* CoilParticleSystem = nullptr;
    /// The coil's local heights at the bottom and the top of a climb; set in the scene.
    float StartHeight = 0.0f;
    float EndHeight = 0.0f;
    bool canMove = false;
    float currentSpeed = 0.0f;
    float currentHeight = 0.0f;
    float t = 0.0f;
    float alpha = 1.0f;
    /// The coil's particle system (its start colour carries the fade).
    ParticleSystem* mainModule = nullptr;

    void Execute();
    void Stop();

protected:
    void Update() override;

private:
    void PlaceCoil();
};

} // namespace quill
