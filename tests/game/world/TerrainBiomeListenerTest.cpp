// The ground's blend between biomes: two seconds, linear, property by property; the canyon's
// water plane and the wall gradient; the rainbow grid; boss mode's pulse and its end; wormhole
// biomes leave the ground alone.
#include "game/world/TerrainBiomeListener.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"
#include "game/frame/GameEvents.h"
#include "game/world/TerrainController.h"
#include "support/SceneFixture.h"
#include "support/VectorNear.h"

#include <gtest/gtest.h>

#include <cmath>

namespace quill {
namespace {

using Type = LevelBiomeConfig::LevelBiomeTypeEnum;

// Each channel is compared by itself and the tolerance is inclusive, so an error in one channel
// cannot be averaged away by the other three. A NaN channel fails, since no comparison with it
// holds.
testing::AssertionResult ColorNear(const Color& actual, const Color& expected, float tolerance = 1e-4f) {
    if (std::abs(actual.r - expected.r) <= tolerance && std::abs(actual.g - expected.g) <= tolerance &&
        std::abs(actual.b - expected.b) <= tolerance && std::abs(actual.a - expected.a) <= tolerance)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << Math::ToText(actual) << " is not " << Math::ToText(expected);
}

// The default mountain strength equals the 4.0 that Ground puts on its material, so that property
// has nothing to blend unless a test passes another value. The river depth is fixed at 0.5, which
// the half-way check in the first test counts on.
LevelBiomeConfig Biome(Type type, const Color& terrain, const Color& grid, float mountainStrength = 4.0f) {
    LevelBiomeConfig config;
    config.id = 1;
    config.LevelBiomeType = type;
    config.terrainColor = terrain;
    config.gridColor = grid;
    config.mountainStrength = mountainStrength;
    config.riverDepth = 0.5f;
    return config;
}

const Color StartTerrain{0.1f, 0.0f, 0.2f, 1.0f};
const Color StartGrid{1.0f, 0.0f, 1.0f, 1.0f};
const Color Green{0.0f, 0.5f, 0.0f, 1.0f};
const Color Cyan{0.0f, 1.0f, 1.0f, 1.0f};

// The smallest scene the listener can work on: a renderer with the starting values, a water object
// and a separate particle material. The raw pointers belong to the fixture's scene, so a Ground
// must not be used after its fixture is gone.
struct Ground {
    explicit Ground(SceneFixture& fixture) {
        GameObject* object = fixture.CreateObject("Terrain");
        object->AddComponent<MeshFilter>();
        auto material = std::make_shared<Material>("Terrain");
        material->SetColor("TerrainColor", StartTerrain);
        material->SetColor("GridLinesColor", StartGrid);
        material->SetFloat("MountainStrength", 4.0f);
        object->AddComponent<MeshRenderer>()->SetSharedMaterial(material);
        water = fixture.CreateObject("WaterTerrain");
        // Three different coordinates, so that a write to x or y would show in the canyon test.
        water->GetTransform().SetLocalPosition({1.0f, 2.0f, 3.0f});
        listener = object->AddComponent<TerrainBiomeListener>();
        listener->WaterTerrain = water;
        // The particles member is declared further down, but its default initialiser has already
        // run before this body starts, so the pointer is set here.
        listener->gridLineParticlesMaterial = particles;
        listener->RainbowGridColorSpeed = 4.0f;
        fixture.Step(); // takes the material
        // Fetched after the step, so the tests read the material that the listener took and writes
        // to.
        terrain = object->GetComponent<MeshRenderer>()->GetMaterial();
    }
    TerrainBiomeListener* listener = nullptr;
    Material* terrain = nullptr;
    GameObject* water = nullptr;
    MaterialPtr particles = std::make_shared<Material>();
};

TEST(TerrainBiomeListenerTest, ABlendRunsLinearlyOverTwoSecondsAndEndsOnTheTarget) {
    SceneFixture fixture;
    Ground ground(fixture);
    // With no biome raised yet, the listener's current values come from the material itself; they
    // are the starting end of the first blend.
    ASSERT_TRUE(ColorNear(ground.listener->currentConfig.terrainColor, StartTerrain));
    TerrainController::onBiomeChanged.Raise(Biome(Type::Grassland, Green, Cyan));

    // Half of the two seconds. Green runs from 0 to 0.5, a rate of 0.25 per second, so 0.25 is due
    // now and the tolerance of 0.01 covers about 0.04 seconds of frame rounding.
    fixture.StepSeconds(1.0);
    // Halfway (within a frame's step) for colours and floats alike.
    const Color half = ground.terrain->GetColor("TerrainColor");
    EXPECT_NEAR(half.g, 0.25f, 0.01f);
    EXPECT_NEAR(ground.terrain->GetFloat("RiverDepth"), 0.25f, 0.01f);
    // The current config keeps the old grid colour until the blend has finished. The end of boss
    // mode relies on this, as the last test shows.
    EXPECT_TRUE(ColorNear(ground.listener->currentConfig.gridColor, StartGrid)) << "not finished yet";

    // This makes 2.1 seconds in all, just past the end, where the values must equal the target and
    // not merely come close to it.
    fixture.StepSeconds(1.1);
    EXPECT_TRUE(ColorNear(ground.terrain->GetColor("TerrainColor"), Green));
    EXPECT_TRUE(ColorNear(ground.terrain->GetColor("GridLinesColor"), Cyan));
    EXPECT_FLOAT_EQ(ground.terrain->GetFloat("RiverDepth"), 0.5f);
    EXPECT_TRUE(ColorNear(ground.listener->currentConfig.gridColor, Cyan));
    // The progress value goes back to zero on completion, so the next blend starts from its
    // beginning.
    EXPECT_EQ(ground.listener->gridColorT, 0.0f);
    EXPECT_TRUE(ColorNear(ground.particles->GetColor("GlowColor"), Cyan)) << "the grid particles follow at the end";
    // Mountain strength was already there: never written.
    EXPECT_EQ(ground.listener->mountainStrengthT, 0.0f);

    // The same biome again: every property is there already, so the blend writes nothing.
    TerrainController::onBiomeChanged.Raise(Biome(Type::Grassland, Green, Cyan));
    // Read after the event has been raised, so the comparison covers the ten frames that follow
    // and not the handler itself.
    const uint64_t version = ground.terrain->Version();
    fixture.Step(10);
    EXPECT_EQ(ground.terrain->Version(), version);
}

TEST(TerrainBiomeListenerTest, AWormholeBiomeLeavesTheGroundBlendingTowardThePreviousBiome) {
    SceneFixture fixture;
    Ground ground(fixture);
    TerrainController::onBiomeChanged.Raise(Biome(Type::Ocean, Green, Cyan));
    fixture.StepSeconds(0.5);
    // Black differs clearly from the ocean colours, so the ground would visibly drift if the
    // listener took these values as a new target.
    TerrainController::onBiomeChanged.Raise(Biome(Type::Hyperspace, Color::Black(), Color::Black()));
    // With the first half second this makes 2.5, enough for the ocean blend to finish although the
    // second event came in the middle of it.
    fixture.StepSeconds(2.0);
    EXPECT_TRUE(ColorNear(ground.terrain->GetColor("TerrainColor"), Green));
    EXPECT_EQ(ground.listener->targetConfig->LevelBiomeType, Type::Ocean);
}

TEST(TerrainBiomeListenerTest, TheCanyonShowsTheWaterPlaneAndTheWallsLightForCanyonAndAbyssOnly) {
    SceneFixture fixture;
    Ground ground(fixture);
    // All cases run on one scene, so each starts from what the one before left behind. Abyss tells
    // the gradient apart from the water, and the second Canyon shows that both come back after
    // Desert has switched them off.
    const struct {
        Type type;
        bool water;
        float gradient;
    } cases[] = {{Type::Canyon, true, 1.0f},
                 {Type::Abyss, false, 1.0f},
                 {Type::Desert, false, 0.0f},
                 {Type::Canyon, true, 1.0f},
                 {Type::Grid, false, 0.0f}};
    for (const auto& c : cases) {
        TerrainController::onBiomeChanged.Raise(Biome(c.type, Green, Cyan));
        // No frame is stepped between the event and these checks: the handler itself must switch
        // the water and the gradient.
        EXPECT_EQ(ground.water->ActiveSelf(), c.water) << ToString(c.type);
        EXPECT_EQ(ground.terrain->GetVector("GradientColor3"), Vector4(c.gradient)) << ToString(c.type);
        EXPECT_EQ(ground.terrain->GetVector("GradientColor4"), Vector4(c.gradient)) << ToString(c.type);
    }
    // Only z moves to the canyon's depth.
    EXPECT_TRUE(VectorNear(ground.water->GetTransform().LocalPosition(), Vector3(1.0f, 2.0f, 26.0f)));
}

TEST(TerrainBiomeListenerTest, TheRainbowGridCyclesItsHueAtFullSaturationAndValue) {
    SceneFixture fixture;
    Ground ground(fixture);
    TerrainController::onBiomeChanged.Raise(Biome(Type::Rainbow, Green, Cyan));
    for (int i = 0; i < 3; ++i) {
        // The samples fall about 0.7, 1.4 and 2.1 seconds after the event. The first two lie
        // inside the usual blend time, so the hue must apply at once instead of fading in from the
        // starting colour.
        fixture.StepSeconds(0.7);
        // The speed is the number of seconds for one turn of the hue. At time 5 with speed 4 the
        // quotient is 1.25, and its fraction 0.25 is the hue.
        const float cycles = Time::time() / ground.listener->RainbowGridColorSpeed;
        const Color expected = Math::HSVToRGB(cycles - std::floor(cycles), 1.0f, 1.0f);
        EXPECT_TRUE(ColorNear(ground.terrain->GetColor("GridLinesColor"), expected, 0.02f)) << Time::time();
    }
}

TEST(TerrainBiomeListenerTest, BossModePulsesTheGridRedAndItsEndRestoresTheLastFinishedGridColour) {
    SceneFixture fixture;
    Ground ground(fixture);
    TerrainController::onBiomeChanged.Raise(Biome(Type::Ocean, Green, Cyan));
    fixture.StepSeconds(0.5); // the grid blend is cut short
    LevelEvents::onBossModeStarted.Raise();
    bool reddened = false;
    for (int i = 0; i < 60; ++i) {
        fixture.Step();
        const Color grid = ground.terrain->GetColor("GridLinesColor");
        EXPECT_TRUE(ColorNear(grid, ground.terrain->GetColor("GlowColor")));
        // Red alone proves nothing, since the starting grid already has red at 1. The start and
        // the target both have blue at 1, so a blue below 0.5 can only come from the pulse.
        reddened = reddened || (grid.r > 0.99f && grid.b < 0.5f);
    }
    EXPECT_TRUE(reddened);
    LevelEvents::onBossModeEnded.Raise();
    EXPECT_FALSE(ground.listener->isBossMode);
    // Checked without a step, so the handler must write the colour itself. The grid blend had run
    // for a quarter of its time, so the current config still holds the starting colour and not
    // cyan.
    EXPECT_TRUE(ColorNear(ground.terrain->GetColor("GridLinesColor"), StartGrid)) << "not the target's";
    EXPECT_TRUE(ColorNear(ground.terrain->GetColor("GlowColor"), StartGrid));
}

} // namespace
} // namespace quill
