/*
 * Runs a cycle of waiting, placing and emitting, with isEmitting as its gate. Update starts
 * ExecuteBurst when the gate is open and the derived class allows it, and the particle system's
 * onStopped opens the gate again.
 */
#include "game/world/RandomElectricEmitter.h"

#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "game/frame/GameManager.h"

namespace quill {

void RandomElectricEmitter::Start() {
    // Seeded by the instance so that two emitters never fire in step.
    randomState = 0x9E3779B9u ^ (static_cast<uint32_t>(InstanceId()) * 2654435761u);
    particleSystem = GetGameObject().GetComponent<ParticleSystem>();
    if (particleSystem)
        particleSystem->onStopped = [this] { isEmitting = false; };
    if (ClearsMainTexture())
        if (auto* renderer = GetGameObject().GetComponent<ParticleSystemRenderer>())
            if (Material* material = renderer->GetMaterial())
                material->SetTexture("MainTexture", nullptr);
}

void RandomElectricEmitter::OnDestroy() {
    // The stop callback captures this, so it must not outlive the emitter.
    if (particleSystem)
        particleSystem->onStopped = nullptr;
}

void RandomElectricEmitter::Update() {
    if (particleSystem && !isEmitting && MayRun())
        StartSequence(ExecuteBurst());
}

Sequence RandomElectricEmitter::ExecuteBurst() {
    // Set before the wait, or Update would start another burst in every frame of the delay.
    isEmitting = true;
    co_await Wait(delay);
    if (!PlaceBurst()) {
        // Nothing was emitted, so the gate is opened here rather than left to onStopped; the next
        // attempt waits the full delay again.
        isEmitting = false;
        co_return;
    }
    particleSystem->Emit(numParticlesToEmit);
    OnBurst();
}

bool RandomElectricEmitter::IsPlaying() { return GameManager::Instance && GameManager::Instance->IsPlaying(); }

} // namespace quill

namespace quill {

uint32_t RandomElectricEmitter::NextBits() {
    // Xorshift32; never zero once seeded away from zero.
    if (randomState == 0)
        randomState = 0x6D2B79F5u;
    randomState ^= randomState << 13;
    randomState ^= randomState >> 17;
    randomState ^= randomState << 5;
    return randomState;
}

int32_t RandomElectricEmitter::RangeInt(int32_t a, int32_t b) {
    if (a >= b)
        return a;
    // RangeInt(3, 7) takes the bits modulo 4 and returns 3 to 6. The test above keeps the divisor
    // from being zero.
    return a + static_cast<int32_t>(NextBits() % static_cast<uint32_t>(b - a));
}

float RandomElectricEmitter::RangeFloat(float a, float b) {
    // Dividing 23 bits by their own maximum makes both 0 and 1 possible, so both ends can be
    // drawn.
    const float unit = static_cast<float>(NextBits() & 0x7FFFFFu) / static_cast<float>(0x7FFFFF);
    return a + (b - a) * unit;
}

} // namespace quill
