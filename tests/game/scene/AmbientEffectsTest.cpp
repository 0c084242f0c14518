// The world's decorations as the game scene places them, headless: every particle system of the
// scene has something that draws it (the GL draw list, which touches no GL, gathers the world's
// particles; the interface's bursts have their interface graphic), the sun's sparks
// land on the sun, a shape's sparks on its outline (a moving one too), and every wormhole's
// tunnel scrolls while the level is played.
#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/gl/GlDrawList.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiParticles.h"
#include "game/levels/EndGameController.h"
#include "game/levels/LevelShape.h"
#include "game/shapes/ProceduralShapeCreator.h"
#include "game/shapes/ShapeRenderer.h"
#include "game/world/RandomElectricParticlesEffect.h"
#include "game/world/RandomSunElectricLightningEffect.h"
#include "game/world/RandomSunElectricParticles.h"
#include "game/world/SunController.h"
#include "game/world/TeslaCoilSunEffect.h"
#include "game/world/WormholeController.h"
#include "game/world/WormholeTerrain.h"
#include "support/GameFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace quill {
namespace {

// Each test builds a GameFixture, steps it to the state it needs, and compares what the running
// scene holds with a figure worked out here. The helpers walk the object tree, fire the active
// systems and count their particles, so that the count can be set against the draw list's.
// Placement is judged from an emitter's own transform, and scrolling from a material value read
// before and after a few steps. The fixture comes first in each test, since the controllers are
// then reached through their static Instance.
constexpr int FirstWormholeType = 11;
// Inclusive: both wormhole loops run to this value with <=, so 11 to 20 gives ten types.
constexpr int LastWormholeType = 20;

// Applies no activity test of its own: the callers that emit or count check IsActiveAndEnabled
// themselves. The list is gathered afresh on each call because loading a level or a wormhole
// changes the tree.
std::vector<ParticleSystem*> AllParticleSystems(Scene& scene) {
    std::vector<ParticleSystem*> systems;
    for (const auto& root : scene.Roots())
        for (ParticleSystem* system : root->GetComponentsInChildren<ParticleSystem>(true))
            systems.push_back(system);
    return systems;
}

// Decided by a RectTransform on the system's own object; its parents are not consulted.
bool InInterface(const ParticleSystem& system) { return system.GetGameObject().GetComponent<RectTransform>(); }

// Fires each of the scene's active particle systems once.
void EmitEverywhere(Scene& scene) {
    for (ParticleSystem* system : AllParticleSystems(scene))
        if (system->IsActiveAndEnabled())
            system->Emit(1);
}

// Three active world systems holding 4, 1 and 2 particles beside an interface burst of 5 give 7.
size_t LiveParticlesInTheWorld(Scene& scene) {
    size_t count = 0;
    for (ParticleSystem* system : AllParticleSystems(scene))
        if (system->IsActiveAndEnabled() && !InInterface(*system))
            count += system->Particles().size();
    return count;
}

// Interface bursts are drawn by the interface (UiParticlesTest shows how); the world's by the
// GL draw list, which must gather every live particle.
void ExpectEveryLiveParticleDrawn(Scene& scene, const std::string& when) {
    for (ParticleSystem* system : AllParticleSystems(scene)) {
        const GameObject& object = system->GetGameObject();
        // Activity is not tested here, so a hidden system with nothing to draw it is reported
        // before it is ever shown.
        const bool drawn = InInterface(*system) ? object.GetComponent<UiParticles>() != nullptr
                                                : object.GetComponent<ParticleSystemRenderer>() != nullptr;
        EXPECT_TRUE(drawn) << object.name << " has nothing that draws it (" << when << ")";
    }
    // Emitting first keeps the comparison below from passing as zero against zero. No step runs
    // between here and the counts, so no particle ages out between them.
    EmitEverywhere(scene);
    GlDrawList drawList;
    drawList.Build(scene);
    // A world system the list misses makes the left side smaller; an interface burst gathered by
    // mistake makes it larger.
    EXPECT_EQ(drawList.Particles().size(), LiveParticlesInTheWorld(scene)) << when;
}

TEST(AmbientEffectsTest, EveryParticleSystemOfTheSceneDrawsItsParticles) {
    GameFixture game;
    Scene& scene = game.Fixture().GetScene();
    ExpectEveryLiveParticleDrawn(scene, "main menu");

    game.StartNewGame(5);
    ASSERT_NE(game.StepUntilShapeLoaded(), nullptr);
    // The coil and the fireworks are set off by hand, and the step after them runs before their
    // particles are checked.
    SunController::Instance->CurrentSunObject->GetComponent<TeslaCoilSunEffect>()->Execute();
    EndGameController::Instance->Fireworks->SetActive(true);
    game.Step();
    ExpectEveryLiveParticleDrawn(scene, "a level with the sun's coil and the fireworks");

    WormholeController& wormholes = *WormholeController::Instance;
    for (int type = FirstWormholeType; type <= LastWormholeType; ++type) {
        wormholes.LoadWormhole(type);
        game.StepSeconds(1.5); // in, its particle systems started
        ExpectEveryLiveParticleDrawn(scene, "wormhole " + std::to_string(type));
    }
}

TEST(AmbientEffectsTest, TheSunsSparksAndLightningLandOnTheSunWhereverItStands) {
    GameFixture game;
    GameObject* sun = SunController::Instance->CurrentSunObject;
    ASSERT_NE(sun, nullptr);
    // Away from the origin, an emitter that placed itself around the world's centre would miss the
    // sun and fail.
    sun->GetTransform().SetPosition({3.0f, -2.0f, 40.0f});
    const MeshPtr mesh = sun->GetComponent<MeshFilter>()->GetSharedMesh();
    // One vertex is enough only while the mesh is a sphere about its own origin, scaled evenly. A
    // vertex 0.5 long at scale 10 gives a radius of 5, and the check below then allows 0.05 either
    // way.
    const float radius = glm::length(mesh->Vertices().front()) * sun->GetTransform().LossyScale().x;
    auto* sparks = sun->GetComponentInChildren<RandomSunElectricParticles>();
    auto* lightning = sun->GetComponentInChildren<RandomSunElectricLightningEffect>();
    ASSERT_NE(sparks, nullptr);
    ASSERT_NE(lightning, nullptr);
    // The list names the base type because the two pointers differ in type and could not be
    // deduced together.
    for (RandomElectricEmitter* emitter : std::initializer_list<RandomElectricEmitter*>{sparks, lightning}) {
        ParticleSystem& particles = *emitter->GetGameObject().GetComponent<ParticleSystem>();
        // Waits for a burst, so that the position measured next belongs to an emitter that has
        // fired.
        ASSERT_TRUE(game.StepUntil([&] { return !particles.Particles().empty(); }));
        const float fromCentre = Math::Distance(emitter->GetTransform().Position(), sun->GetTransform().Position());
        EXPECT_NEAR(fromCentre, radius, radius * 0.01f) << emitter->GetGameObject().name;
    }
}

// The distance from `point` to the outline of `renderer`, both in world space.
float DistanceToOutline(const ShapeRenderer& renderer, const Vector3& point) {
    const Transform& space = renderer.GetTransform();
    const std::vector<Vector3>& points = renderer.GetPoints();
    float nearest = std::numeric_limits<float>::max();
    // The points form an open chain: n points make n - 1 segments. With fewer than two the loop
    // never runs and the float maximum is returned, which fails a less-than check. Writing i + 1
    // also avoids the unsigned wrap of size() - 1 on an empty list.
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        const Vector3 a = space.TransformPoint(points[i]);
        const Vector3 b = space.TransformPoint(points[i + 1]);
        const Vector3 along = b - a;
        // Projects the point on the segment and clamps to its ends. From (0,0,0) to (4,0,0), the
        // point (5,3,0) gives 20 / 16 = 1.25, clamped to 1, so the distance is taken to the far
        // end, about 3.16. The floor of 1e-12 prevents a division by zero when both ends coincide;
        // t is then 0.
        const float t = std::clamp(glm::dot(point - a, along) / std::max(glm::dot(along, along), 1e-12f), 0.0f, 1.0f);
        nearest = std::min(nearest, Math::Distance(point, a + along * t));
    }
    return nearest;
}

TEST(AmbientEffectsTest, AShapesSparksCrawlAlongItsOutlineAsItMoves) {
    GameFixture game;
    game.StartNewGame(25); // moving shapes: they fly in from behind, off the shapes' plane
    LevelShape* shape = game.StepUntilShapeLoaded();
    ASSERT_NE(shape, nullptr);
    ShapeRenderer& outline = *shape->ShapeCreator->GetShapeRenderer();
    auto* sparks = shape->GetGameObject().GetComponentInChildren<RandomElectricParticlesEffect>();
    ASSERT_NE(sparks, nullptr);
    ParticleSystem& particles = *sparks->GetGameObject().GetComponent<ParticleSystem>();
    // Bursts that began while the outline was still growing are let go first.
    for (int burst = 0; burst < 2; ++burst) {
        // Waiting for empty and then for not empty stops the game as a new burst begins, before
        // the shape has moved on from where the emitter was placed.
        ASSERT_TRUE(game.StepUntil([&] { return particles.Particles().empty(); }));
        ASSERT_TRUE(game.StepUntil([&] { return !particles.Particles().empty(); }));
        EXPECT_LT(DistanceToOutline(outline, sparks->GetTransform().Position()), 1e-4f) << "burst " << burst;
    }
    // Guards the test itself: on the plane z = 0, sparks that ignored the shape's depth would pass
    // too.
    EXPECT_NE(shape->GetTransform().Position().z, 0.0f) << "the shape was meant to be off the shapes' plane";
}

TEST(AmbientEffectsTest, EveryWormholesTunnelScrollsTowardTheViewerWhilePlayed) {
    GameFixture game;
    game.StartNewGame(5);
    ASSERT_NE(game.StepUntilShapeLoaded(), nullptr);
    WormholeController& wormholes = *WormholeController::Instance;
    for (int type = FirstWormholeType; type <= LastWormholeType; ++type) {
        wormholes.LoadWormhole(type);
        game.Step(2);
        GameObject* wormhole = wormholes.currentWormholeObject.Get();
        ASSERT_NE(wormhole, nullptr) << type;
        int tunnels = 0;
        for (MeshRenderer* renderer : wormhole->GetComponentsInChildren<MeshRenderer>(true)) {
            if (GlDrawList::KindOf(*renderer->RenderMaterial()) != GlShaderKind::WormholeTunnel)
                continue;
            ++tunnels;
            ASSERT_NE(renderer->GetGameObject().GetComponent<WormholeTerrain>(), nullptr) << type;
            // Read inside the loop because each tunnel checked steps the game three more frames.
            // Scrolling toward the viewer lowers y, and an offset that stands still fails the
            // strict comparison.
            const float before = renderer->RenderMaterial()->GetVector("TerrainOffset").y;
            game.Step(3);
            EXPECT_LT(renderer->RenderMaterial()->GetVector("TerrainOffset").y, before) << type;
        }
        // Without this count, a wormhole with no tunnel material would pass with nothing checked.
        EXPECT_GT(tunnels, 0) << type;
    }
}

} // namespace
} // namespace quill
