// Named scenarios for physics: the frames after a big shape burst, when 2,000 explosion pieces
// (gravity-less bodies without colliders, each pushed once) fly at the same time.
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"

#include <benchmark/benchmark.h>

namespace quill {
namespace {

constexpr int Pieces = 2000;

/// Pieces made and pushed the way the shape explosion does: all at one spot, centre jittered.
PhysicsWorld& BuildBurst(Scene& scene) {
    PhysicsWorld& physics = scene.AddSystem<PhysicsWorld>();
    Random::InitState(1);
    for (int i = 0; i < Pieces; ++i) {
        GameObject* piece = scene.CreateObject("Triangle " + std::to_string(i));
        auto* body = piece->AddComponent<Rigidbody>();
        body->useGravity = false;
        Vector3 offset(Random::Range(-0.5f, 0.5f), Random::Range(0.0f, 0.5f), Random::Range(-0.5f, 0.5f));
        body->AddExplosionForce(static_cast<float>(Random::Range(300, 500)), offset, 5.0f);
    }
    scene.Tick(Time::FixedStep); // the push itself
    return physics;
}

void BM_ExplosionPiecesTick(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    Scene scene;
    BuildBurst(scene);
    for (auto _ : state)
        scene.Tick(Time::FixedStep);
    state.SetItemsProcessed(state.iterations() * Pieces);
}
BENCHMARK(BM_ExplosionPiecesTick)->Unit(benchmark::kMicrosecond);

/// The physics share of that frame alone: one fixed step plus the transforms written back.
void BM_ExplosionPiecesPhysicsOnly(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    Scene scene;
    PhysicsWorld& physics = BuildBurst(scene);
    for (auto _ : state)
        physics.OnPhysics(scene); // Time::deltaTime() stays one fixed step from the last Tick
    state.SetItemsProcessed(state.iterations() * Pieces);
}
BENCHMARK(BM_ExplosionPiecesPhysicsOnly)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace quill
