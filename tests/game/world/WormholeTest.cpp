// Wormholes: the entry and exit of a moving and of a scaling kind through the controller, and
// the ambient emitters' cycle and the fireworks' sounds.
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"
#include "game/frame/GameEvents.h"
#include "game/frame/GameManager.h"
#include "game/world/DoublePlanesWormhole.h"
#include "game/world/Fireworks.h"
#include "game/world/RandomTerrainParticles.h"
#include "game/world/WormholeController.h"
#include "game/world/WormholeWormhole.h"
#include "support/SceneFixture.h"

#include <gtest/gtest.h>

namespace quill {
namespace {

using BiomeType = LevelBiomeConfig::LevelBiomeTypeEnum;

// Only the type is set; everything else keeps its default, so the wormhole tests can rest on
// nothing but the type.
LevelBiomeConfig Biome(BiomeType type) {
    LevelBiomeConfig config;
    config.LevelBiomeType = type;
    return config;
}

// Only two of the controller's templates are filled, one for each kind of motion. The others stay
// empty on purpose of the test that asks for a type without a template. The fixture is declared
// first, so it exists when the constructor body creates the controller in it.
struct WormholeScene {
    SceneFixture fixture;
    WormholeController* controller = nullptr;
    WormholeScene() {
        controller = fixture.CreateObject("WormholeController")->AddComponent<WormholeController>();
        // A template is a name with a function that builds the object. The controller runs it when
        // the biome asks for it, so each wormhole is new and must be fully set up before the
        // function returns it.
        controller->Wormhole = {"Moving", [](Scene& scene, GameObject* parent) {
                                    GameObject* object = scene.CreateObject("Moving", parent);
                                    auto* moving = object->AddComponent<WormholeWormhole>();
                                    moving->EnterStartPosition = {0.0f, 0.0f, 100.0f};
                                    moving->EnterEndPosition = {0.0f, 0.0f, 0.0f};
                                    // A speed of 2 per second finishes a blend in half a second.
                                    // With the delay of 0.5 the entry is complete 1.0 second after
                                    // it begins, and the exit below has the same timing.
                                    moving->EnterSpeed = 2.0f;
                                    moving->EnterStartDelay = 0.5f;
                                    moving->ExitEndPosition = {0.0f, 0.0f, -100.0f};
                                    moving->ExitSpeed = 2.0f;
                                    moving->ExitStartDelay = 0.5f;
                                    return object;
                                }};
        controller->Singularity = {"Scaling", [](Scene& scene, GameObject* parent) {
                                       GameObject* object = scene.CreateObject("Scaling", parent);
                                       auto* scaling = object->AddComponent<DoublePlanesWormhole>();
                                       // The planes and the stars are children of the wormhole, so
                                       // they go when it is destroyed.
                                       scaling->Planes = scene.CreateObject("Planes", object);
                                       scaling->ShootingStarsParticleSystem =
                                           scene.CreateObject("Stars", object)->AddComponent<ParticleSystem>();
                                       scaling->EnterStartScale = {0.0f, 0.0f, 1.0f};
                                       scaling->EnterSpeed = 2.0f;
                                       scaling->EnterStartDelay = 0.5f;
                                       scaling->ExitStartDelay = 0.5f;
                                       return object;
                                   }};
    }
    // The controller holds a reference that reads as null once its object has been destroyed, so
    // the tests can ask for it at any time. A raw pointer kept from an earlier call gives no such
    // answer.
    GameObject* Live() const { return controller->currentWormholeObject.Get(); }
};

TEST(WormholeControllerTest, AMovingWormholeFliesInAndOutAndIsDestroyedOnArrival) {
    WormholeScene scene;
    // The handler is called directly, so these tests need no terrain to raise the event.
    scene.controller->OnBiomeChanged(Biome(BiomeType::Wormhole));
    GameObject* wormhole = scene.Live();
    ASSERT_NE(wormhole, nullptr);
    scene.fixture.Step();
    auto* moving = wormhole->GetComponent<WormholeWormhole>();
    EXPECT_EQ(wormhole->GetTransform().Position(), moving->EnterStartPosition);
    EXPECT_FALSE(moving->canEnterWormhole);
    // Half a second of delay, then half a second of blending at two per second.
    scene.fixture.StepSeconds(0.75);
    EXPECT_TRUE(moving->canEnterWormhole);
    EXPECT_GT(wormhole->GetTransform().Position().z, 0.0f);
    EXPECT_LT(wormhole->GetTransform().Position().z, 100.0f);
    // About 1.25 seconds in all, past the 1.0 the entry needs. The flag has dropped and the
    // position equals the end exactly.
    scene.fixture.StepSeconds(0.5);
    EXPECT_FALSE(moving->canEnterWormhole);
    EXPECT_EQ(wormhole->GetTransform().Position(), moving->EnterEndPosition);

    // A ground biome sends it away: it waits, moves to the exit end and is then removed.
    scene.controller->OnBiomeChanged(Biome(BiomeType::Grid));
    // Still inside the exit delay of 0.5, so nothing has moved yet.
    scene.fixture.StepSeconds(0.4);
    EXPECT_FALSE(moving->canExitWormhole);
    EXPECT_EQ(wormhole->GetTransform().Position(), moving->EnterEndPosition);
    // Now 0.7 seconds into the exit, with the blend at about 0.4.
    scene.fixture.StepSeconds(0.3);
    EXPECT_TRUE(moving->canExitWormhole);
    // The exit starts from the place where the entry ended, so the wormhole does not jump when it
    // begins to leave.
    EXPECT_EQ(moving->ExitStartPosition, moving->EnterEndPosition);
    // This brings the exit to 1.3 seconds, past the 1.0 it needs.
    scene.fixture.StepSeconds(0.6);
    EXPECT_EQ(scene.Live(), nullptr);
    // Searching the scene as well shows that the object itself is gone and not just the
    // controller's reference to it.
    EXPECT_EQ(scene.fixture.GetScene().FindObject("Moving"), nullptr);
}

TEST(WormholeControllerTest, AScalingWormholeGrowsAndOnExitStaysEmptyUntilTheLevelUnloads) {
    WormholeScene scene;
    scene.controller->OnBiomeChanged(Biome(BiomeType::Singularity));
    GameObject* wormhole = scene.Live();
    ASSERT_NE(wormhole, nullptr);
    auto* scaling = wormhole->GetComponent<DoublePlanesWormhole>();
    scene.fixture.Step();
    EXPECT_EQ(scaling->Planes->GetTransform().LocalScale(), scaling->EnterStartScale);
    // Longer than the delay and the half second of growth together, so the scale must have reached
    // its end value exactly.
    scene.fixture.StepSeconds(1.2);
    EXPECT_EQ(scaling->Planes->GetTransform().LocalScale(), scaling->EnterEndScale);
    EXPECT_TRUE(scaling->ShootingStarsParticleSystem->IsPlaying());

    scene.controller->ExitCurrentWormhole();
    // The planes vanish at once, before a frame has passed; only the stars wait for the exit
    // delay.
    EXPECT_FALSE(scaling->Planes->ActiveSelf());
    // Past the exit delay of 0.5, after which the stars have stopped.
    scene.fixture.StepSeconds(0.7);
    EXPECT_FALSE(scaling->ShootingStarsParticleSystem->IsPlaying());
    scene.fixture.StepSeconds(3.0);
    EXPECT_EQ(scene.Live(), wormhole) << "the exit never removes a scaling wormhole";

    LevelControllerEvents::onLevelUnloaded.Raise(nullptr);
    // The removal is checked after a frame has run, not straight after the event.
    scene.fixture.Step();
    EXPECT_EQ(scene.Live(), nullptr);
    EXPECT_EQ(scene.fixture.GetScene().FindObject("Scaling"), nullptr);
}

TEST(WormholeControllerTest, ATypeWithoutATemplateCreatesNothingAndAGroundBiomeWithoutAWormholeDoesNothing) {
    WormholeScene scene;
    // This type's template was left empty in the scene above, so the controller must cope with
    // having nothing to build.
    scene.controller->OnBiomeChanged(Biome(BiomeType::HexagonFissure));
    EXPECT_EQ(scene.Live(), nullptr);
    // A ground biome asks the current wormhole to leave, and the direct call after it does the
    // same. Neither may fail when there is none.
    scene.controller->OnBiomeChanged(Biome(BiomeType::Rainbow));
    scene.controller->ExitCurrentWormhole();
    scene.fixture.Step();
    EXPECT_EQ(scene.Live(), nullptr);
}

TEST(WormholeControllerTest, UnloadingDuringTheExitDelayStopsTheExitSafely) {
    WormholeScene scene;
    scene.controller->OnBiomeChanged(Biome(BiomeType::Wormhole));
    // The entry ends after 1.0 second, so the exit below begins from a wormhole at rest.
    scene.fixture.StepSeconds(1.5);
    scene.controller->ExitCurrentWormhole();
    // No frame lies between the two calls, so the exit is still in its delay when its object is
    // removed.
    scene.controller->UnloadCurrentWormhole();
    scene.fixture.StepSeconds(1.0); // the stopped exit must not touch the destroyed wormhole
    EXPECT_EQ(scene.Live(), nullptr);
}

// Emitters -------------------------------------------------------------------------------------

struct EmitterScene {
    SceneFixture fixture;
    ParticleSystem* particles = nullptr;
    RandomTerrainParticles* emitter = nullptr;
    // The lifetime is the one setting that differs between the tests, since the emitter waits for
    // its particles to die before it begins again. The fixture and the pointers are initialised
    // before this body runs.
    explicit EmitterScene(float lifetime) {
        fixture.CreateObject("GameManager")->AddComponent<GameManager>();
        GameObject* object = fixture.CreateObject("Sparks");
        particles = object->AddComponent<ParticleSystem>();
        particles->startLifetime = lifetime;
        emitter = object->AddComponent<RandomTerrainParticles>();
        emitter->delay = 0.25f;
        emitter->numParticlesToEmit = 5;
        // The two grid lines are the possible x positions of a burst, and the range below limits
        // its y position.
        emitter->gridLines = {-2.0f, 2.0f};
        emitter->distanceRange = {1.0f, 3.0f};
        // The game manager settles its state in its first frame; play begins after it.
        fixture.Step();
        GameManager::Instance->Play();
    }
    size_t Count() const { return particles->Particles().size(); }
};

TEST(RandomElectricEmitterTest, OneBurstThenWaitForItsParticlesToDieThenTheNextCycle) {
    EmitterScene scene(0.5f);
    scene.fixture.Step();
    // The cycle counts as emitting from its start, during the delay too, and not just while
    // particles exist.
    EXPECT_TRUE(scene.emitter->isEmitting);
    EXPECT_EQ(scene.Count(), 0u);
    scene.fixture.StepSeconds(0.3);
    ASSERT_EQ(scene.Count(), 5u);
    const Vector3 spot = scene.emitter->GetTransform().LocalPosition();
    // Exact comparison works because x is one of the two given values, copied and not calculated.
    EXPECT_TRUE(spot.x == -2.0f || spot.x == 2.0f);
    EXPECT_GE(spot.y, 1.0f);
    EXPECT_LE(spot.y, 3.0f);
    // No second burst while the first one's particles live.
    scene.fixture.StepSeconds(0.4);
    // The burst came at about 0.25 and its particles last until about 0.75; this is about 0.7. A
    // second burst on top of the first would show as ten.
    EXPECT_LE(scene.Count(), 5u);
    EXPECT_TRUE(scene.emitter->isEmitting);
    // They die, the cycle ends, and the next burst follows after the delay.
    scene.fixture.StepSeconds(0.2);
    // At about 0.9 the first burst is dead, and the next delay, which began near 0.75, still has
    // some time to run.
    EXPECT_EQ(scene.Count(), 0u);
    // The second burst is due near 1.0 and lives until about 1.5, so at 1.2 all five of its
    // particles are there.
    scene.fixture.StepSeconds(0.3);
    EXPECT_EQ(scene.Count(), 5u);
}

TEST(RandomElectricEmitterTest, PausedGamesStartNoCycleButAWaitingBurstStillFires) {
    EmitterScene scene(0.5f);
    scene.fixture.Step();
    // The step before this has already begun a cycle, so the pause falls inside its delay.
    GameManager::Instance->Pause();
    scene.fixture.StepSeconds(0.3);
    EXPECT_EQ(scene.Count(), 5u) << "the cycle already waiting fires";
    // Long enough for several cycles. The particles still age and die while the game is paused,
    // but no new cycle starts after them.
    scene.fixture.StepSeconds(2.0);
    EXPECT_EQ(scene.Count(), 0u);
    EXPECT_FALSE(scene.emitter->isEmitting);
}

TEST(RandomElectricEmitterTest, ParticlesThatNeverDieMeanNoFurtherBurst) {
    EmitterScene scene(1000.0f);
    // Room for many delays of 0.25, so a count that stays at five shows that the emitter waits for
    // the deaths and not for a clock.
    scene.fixture.StepSeconds(3.0);
    EXPECT_EQ(scene.Count(), 5u);
}

// Fireworks -------------------------------------------------------------------------------------

class HeardFireworks : public Fireworks {
public:
    int bursts = 0;
    int rockets = 0;

protected:
    // The overrides count the calls in place of playing a sound, so the test can tell when each
    // would be heard.
    void PlayFireworksBurst() override { ++bursts; }
    void PlayFireworksRocket() override { ++rockets; }
};

TEST(FireworksTest, ARisingCountSoundsARocketAndAFallingCountABurst) {
    SceneFixture fixture;
    GameObject* object = fixture.CreateObject("Fireworks");
    auto* particles = object->AddComponent<ParticleSystem>();
    particles->startLifetime = 0.5f;
    auto* fireworks = object->AddComponent<HeardFireworks>();
    fireworks->FireworksParticleSystem = particles;
    fixture.Step(3);
    EXPECT_EQ(fireworks->rockets + fireworks->bursts, 0) << "an unchanged count is silent";
    // The count rises from 0 to 10 in one go. The sound follows the change between two frames and
    // not the number of particles, so this gives one rocket and not ten.
    particles->Emit(10);
    fixture.Step();
    EXPECT_EQ(fireworks->rockets, 1);
    // The last count seen is kept for the comparison in the next frame.
    EXPECT_EQ(fireworks->numParticles, 10);
    // All ten die in the same frame: one fall, one burst sound.
    fixture.StepSeconds(0.6);
    EXPECT_EQ(fireworks->bursts, 1);
    EXPECT_EQ(fireworks->rockets, 1);
    EXPECT_EQ(fireworks->numParticles, 0);
}

} // namespace
} // namespace quill
