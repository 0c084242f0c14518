// ParticleSystem: the model of a particle effect (the renderer draws it). It plays for its
// duration (looping or not), emits at its rate or in bursts, ages its particles headless, and
// notifies when it has stopped and its last particle has died.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/math/Math.h"

#include <functional>
#include <vector>

namespace quill {

class ParticleSystem : public Component {
public:
    struct Particle {
        Vector3 position;
        Vector3 velocity;
        Color color;
        float size;
        float age;
        float lifetime;
    };

    float duration = 1.0f;
    bool loop = false;
    bool playOnAwake = false;
    float startLifetime = 1.0f;
    float startSpeed = 1.0f;
    float startSize = 0.1f;
    Color startColor = Color::White();
    /// Particles per second while playing.
    float emissionRate = 10.0f;
    int maxParticles = 1000;

    void Play();
    /// Stops emitting; live particles finish their lives, then the stopped notification comes.
    void Stop();
    /// Emits `count` particles at once (also while stopped).
    void Emit(int count);
    bool IsPlaying() const { return playing; }
    /// Playing, or particles still alive.
    bool IsAlive() const { return playing || !particles.empty(); }
    const std::vector<Particle>& Particles() const { return particles; }

    /// Called once each time the system has stopped and its last particle has died.
    std::function<void()> onStopped;

protected:
    void Awake() override;
    void Update() override;

private:
    void Spawn(int count);
    std::vector<Particle> particles;
    bool playing = false;
    bool wasAlive = false;
    float elapsed = 0.0f;
    float emissionDebt = 0.0f;
};

/// The noise of a virtual camera: the renderer shakes the view by amplitudeGain.
class CameraNoise : public Component {
public:
    float amplitudeGain = 0.0f;
    float frequencyGain = 1.0f;
};

} // namespace quill
