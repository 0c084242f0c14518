#include "engine/render/ParticleSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>

namespace quill {

namespace {

// Sums of frame times and emission shares stop a hair short of whole numbers; this keeps a
// one-second system at ten per second from emitting nine.
constexpr float Tolerance = 1e-4f;

/// SplitMix64: the particles' own randomness, so that effects never shift the game's shared
/// sequence (runs stay reproducible from their seed whatever effects play).
class ParticleRandom {
public:
    explicit ParticleRandom(uint64_t seed) : state(seed) {}
    uint64_t Next() {
        uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    /// In [0, 1).
    float Value() { return static_cast<float>(Next() >> 40) / static_cast<float>(1u << 24); }
    /// Uniform on the unit sphere.
    Vector3 Direction() {
        float z = Value() * 2.0f - 1.0f;
        float angle = Value() * 2.0f * Math::Pi;
        float ring = std::sqrt(std::max(0.0f, 1.0f - z * z));
        return {ring * std::cos(angle), ring * std::sin(angle), z};
    }

private:
    uint64_t state;
};

} // namespace

void ParticleSystem::Awake() {
    if (playOnAwake)
        Play();
}

void ParticleSystem::Play() {
    playing = true;
    wasAlive = true;
    elapsed = 0.0f;
    emissionDebt = 0.0f;
}

void ParticleSystem::Stop() { playing = false; }

void ParticleSystem::Emit(int count) { Spawn(count); }

void ParticleSystem::Spawn(int count) {
    int room = std::max(maxParticles, 0) - static_cast<int>(particles.size());
    count = std::min(count, room);
    if (count <= 0)
        return;
    // Seeded per system and per call, from values that differ between calls: no state to keep,
    // the same run gives the same particles.
    uint64_t seed = (static_cast<uint64_t>(InstanceId()) << 32) ^ (Time::frameCount() << 12) ^ particles.size();
    ParticleRandom random(seed);
    Vector3 origin = GetTransform().Position();
    for (int i = 0; i < count; ++i)
        particles.push_back({origin, random.Direction() * startSpeed, startColor, startSize, 0.0f, startLifetime});
    wasAlive = true;
}

void ParticleSystem::Update() {
    float dt = Time::deltaTime();

    // 1. Age and move the live particles; the dead leave.
    for (Particle& particle : particles) {
        particle.age += dt;
        particle.position += particle.velocity * dt;
    }
    std::erase_if(particles, [](const Particle& particle) { return particle.age >= particle.lifetime; });

    // 2. Emit for the part of this frame that lies within the duration, then end or loop.
    if (playing) {
        float emitting = loop ? dt : std::clamp(duration - elapsed, 0.0f, dt);
        emissionDebt += emissionRate * emitting;
        int due = static_cast<int>(std::floor(emissionDebt + Tolerance));
        emissionDebt -= static_cast<float>(due);
        Spawn(due);
        elapsed += dt;
        if (elapsed + Tolerance >= duration) {
            if (!loop)
                playing = false;
            else
                elapsed = duration > 0.0f ? std::fmod(std::max(elapsed - duration, 0.0f), duration) : 0.0f;
        }
    }

    // 3. Report once when the system has fallen silent.
    if (wasAlive && !IsAlive()) {
        wasAlive = false;
        if (onStopped)
            onStopped();
    }
}

} // namespace quill
