// World and effects: the ambient electric emitters. Each fires one burst of particles at a
// random spot, waits until its particles have died and fires again, as long as it may run; the
// kinds differ only in where the burst goes and when they may run (RandomElectricLightningEffect,
// RandomElectricParticlesEffect, RandomSunElectricLightningEffect, RandomSunElectricParticles,
// RandomTerrainParticles). Nothing calls them: they run by themselves on their scene objects.
#pragma once

#include "engine/core/Component.h"

#include <cstdint>

namespace quill {

class ParticleSystem;

class RandomElectricEmitter : public Component {
public:
    /// The particle system on the emitter's own object, taken before the first frame.
    ParticleSystem* particleSystem = nullptr;
    /// True from the start of a burst until its particles have died.
    bool isEmitting = false;
    // Scene values.
    /// Seconds from the start of a cycle to its burst.
    float delay = 0.0f;
    int32_t numParticlesToEmit = 0;

    /// The emitter's own draws, with the shared source's ranges: an integer in [a, b) (a when
    /// a >= b) and a float in [a, b]. Decorations draw from their own generator, as particles do,
    /// so that they never shift the game's shared sequence.
    int32_t RangeInt(int32_t a, int32_t b);
    float RangeFloat(float a, float b);

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    /// Whether a new cycle may start this frame.
    virtual bool MayRun() const = 0;
    /// Moves the emitter to where this burst goes; false when there is nowhere to go (the burst
    /// is then skipped and the cycle ends).
    virtual bool PlaceBurst() = 0;
    /// Runs right after the burst.
    virtual void OnBurst() {}
    /// Whether the particles' sprite is taken away so that they draw as plain sparks.
    virtual bool ClearsMainTexture() const { return false; }
    /// True in the Playing state.
    static bool IsPlaying();

private:
    Sequence ExecuteBurst();
    uint32_t NextBits();
    uint32_t randomState = 0;
};

} // namespace quill
