/*
 * Checks the life of a particle system: emission by hand or by playing, ageing, the end of
 * emission and the callback that reports a stop. Playing and being alive are separate states, as
 * particles go on living after emission ends, and the callback waits until the last of them has
 * died. The tests advance the scene in fixed steps of 1/60 s, from which the expected ages and
 * counts are worked out.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "support/SceneFixture.h"

#include "support/VectorNear.h"

#include <gtest/gtest.h>

namespace quill {
namespace {

class ParticleSystemTest : public testing::Test {
protected:
    SceneFixture fixture;
    int stoppedCount = 0;

    ParticleSystem* AddSystem(const Vector3& position = {0, 0, 0}) {
        GameObject* object = fixture.CreateObject("Effect");
        object->GetTransform().SetPosition(position);
        auto* system = object->AddComponent<ParticleSystem>();
        // The counter belongs to the fixture, so it sums the reports of every system a test adds
        // through this helper.
        system->onStopped = [this] { ++stoppedCount; };
        return system;
    }
};

TEST_F(ParticleSystemTest, EmittedParticlesFlyFromTheObjectAgeAndDieThenItReportsOnce) {
    ParticleSystem* system = AddSystem({1, 2, 3});
    system->startSpeed = 2.0f;
    system->startLifetime = 0.5f;
    system->Emit(5);
    ASSERT_EQ(system->Particles().size(), 5u);
    // A manual emission does not start playback; the system is alive only because it has
    // particles.
    EXPECT_FALSE(system->IsPlaying());
    EXPECT_TRUE(system->IsAlive());
    for (const auto& particle : system->Particles()) {
        EXPECT_TRUE(VectorNear(particle.position, {1, 2, 3}));
        EXPECT_NEAR(glm::length(particle.velocity), 2.0f, 1e-4f);
    }

    fixture.Step(15);
    ASSERT_EQ(system->Particles().size(), 5u);
    // 15 steps make 0.25 s, and at a speed of 2 the particles have moved 0.5 units.
    EXPECT_NEAR(system->Particles()[0].age, 0.25f, 1e-4f);
    EXPECT_NEAR(glm::length(system->Particles()[0].position - Vector3(1, 2, 3)), 0.5f, 1e-3f);
    EXPECT_EQ(stoppedCount, 0);

    // Now 30 steps have passed, which is the whole lifetime of 0.5 s, so all five particles die.
    fixture.Step(15);
    EXPECT_TRUE(system->Particles().empty());
    EXPECT_EQ(stoppedCount, 1);
    fixture.Step(30);
    EXPECT_EQ(stoppedCount, 1) << "once per stop";
}

TEST_F(ParticleSystemTest, PlayEmitsAtItsRateForItsDurationThenStopsByItself) {
    ParticleSystem* system = AddSystem();
    system->duration = 1.0f;
    system->emissionRate = 10.0f;
    system->startLifetime = 2.0f;
    system->Play();
    fixture.Step(30);
    // Half a second at 10 particles per second gives 5; the full second below gives 10.
    EXPECT_EQ(system->Particles().size(), 5u);
    EXPECT_TRUE(system->IsPlaying());
    fixture.Step(30);
    EXPECT_EQ(system->Particles().size(), 10u);
    EXPECT_FALSE(system->IsPlaying());
    fixture.Step(30);
    EXPECT_EQ(system->Particles().size(), 10u) << "nothing more after the duration";
    EXPECT_EQ(stoppedCount, 0) << "particles still alive";
    fixture.Step(100); // the last one was born at 1 s and lives 2 s
    // 190 steps come to about 3.17 s, past the 3 s at which the last particle dies.
    EXPECT_FALSE(system->IsAlive());
    EXPECT_EQ(stoppedCount, 1);
}

TEST_F(ParticleSystemTest, StopEndsEmissionAndEachStopIsReportedOnce) {
    ParticleSystem* system = AddSystem();
    system->loop = true;
    system->emissionRate = 60.0f;
    system->startLifetime = 0.25f;
    // The second round replays the same system, which shows that a new Play makes the next stop
    // reportable again.
    for (int round = 1; round <= 2; ++round) {
        system->Play();
        fixture.Step(30);
        system->Stop();
        size_t left = system->Particles().size();
        EXPECT_GT(left, 0u);
        fixture.Step();
        EXPECT_LE(system->Particles().size(), left) << "no emission once stopped";
        EXPECT_EQ(stoppedCount, round - 1) << "waits for the last particle";
        // Together with the single step above this is about 0.52 s, well over the lifetime of 0.25
        // s.
        fixture.Step(30);
        EXPECT_EQ(stoppedCount, round);
    }
}

TEST_F(ParticleSystemTest, LoopingKeepsPlayingPastItsDurationWithinItsParticleLimit) {
    ParticleSystem* system = AddSystem();
    system->loop = true;
    system->duration = 0.5f;
    system->emissionRate = 10.0f;
    system->startLifetime = 100.0f;
    system->maxParticles = 25;
    system->Play();
    fixture.Step(120);
    EXPECT_TRUE(system->IsPlaying());
    // Two seconds cover four durations and emit 2 × 10 = 20. Another two seconds would make 40,
    // but the limit holds the number at 25; with a lifetime of 100 s none die meanwhile.
    EXPECT_EQ(system->Particles().size(), 20u);
    fixture.Step(120);
    EXPECT_EQ(system->Particles().size(), 25u);
    // Manual emission obeys the same limit, so a full system takes no more.
    system->Emit(5);
    EXPECT_EQ(system->Particles().size(), 25u);
    EXPECT_EQ(stoppedCount, 0);
}

TEST_F(ParticleSystemTest, PlayOnAwakeStartsWhenTheObjectComesAlive) {
    GameObject* object = fixture.CreateObject("Effect");
    // Deactivated before the component is added, so that the flag below is already set when the
    // object first comes alive.
    object->SetActive(false);
    auto* system = object->AddComponent<ParticleSystem>();
    system->playOnAwake = true;
    EXPECT_FALSE(system->IsPlaying());
    object->SetActive(true);
    EXPECT_TRUE(system->IsPlaying());
}

TEST_F(ParticleSystemTest, ParticlesLeaveTheSharedRandomSequenceAlone) {
    ParticleSystem* first = AddSystem();
    ParticleSystem* second = AddSystem();
    // Taken before any emission; both the timed and the manual way of emitting run before the
    // state is compared.
    Random::State before = Random::GetState();
    first->emissionRate = 100.0f;
    first->Play();
    first->Emit(50);
    second->Emit(50);
    fixture.Step(10);
    Random::State after = Random::GetState();
    EXPECT_EQ(before.x, after.x);
    EXPECT_EQ(before.y, after.y);
    EXPECT_EQ(before.z, after.z);
    EXPECT_EQ(before.w, after.w);
    EXPECT_FALSE(VectorNear(first->Particles()[0].velocity, second->Particles()[0].velocity))
        << "each system has its own directions";
}

} // namespace
} // namespace quill
