// Interface particles: one round glowing dot per live particle, placed from the rect's centre by
// the particle's flight in the system's units, held to display range and fading with age.
#include "engine/ui/UiParticles.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiTestRig.h"

#include <gtest/gtest.h>

namespace quill {
namespace {

struct ParticlesRig : UiRig {
    UiDrawList list;
    ParticleSystem* system = nullptr;
    UiParticles* dots = nullptr;
    ParticlesRig() : UiRig({1080.0f, 1920.0f}) { // one pixel per canvas unit
        GameObject& object = Add("Burst", {200.0f, 200.0f}, {100.0f, 0.0f})->GetGameObject();
        system = object.AddComponent<ParticleSystem>();
        system->emissionRate = 0.0f;
        system->startSpeed = 0.0f;
        system->startSize = 0.2f;
        system->startLifetime = 1.0f;
        system->startColor = Color(4.0f, 2.0f, 0.0f, 1.0f);
        dots = object.AddComponent<UiParticles>();
        dots->unitsPerParticleUnit = 100.0f;
    }
    const UiDrawList& Draw() {
        ui->BuildDrawList(list);
        return list;
    }
};

TEST(UiParticlesTest, EveryLiveParticleIsARoundDotAtItsPlaceFromTheRectsCentre) {
    ParticlesRig rig;
    EXPECT_EQ(rig.Draw().QuadCount(), 0u) << "nothing emitted, nothing drawn";
    rig.system->Emit(3);
    const UiDrawList& list = rig.Draw();
    ASSERT_EQ(list.QuadCount(), 3u);
    const UiVertex& first = list.Vertices()[0];
    EXPECT_NEAR(first.shape.x, 10.0f, 1e-4f) << "a dot: corner radius half its 20 units";
    EXPECT_EQ(first.halfSize, Vector2(10.0f, 10.0f));
    const Vector2 centre = (list.Vertices()[0].position + list.Vertices()[2].position) * 0.5f;
    EXPECT_NEAR(centre.x, 540.0f + 100.0f, 1e-3f);
    EXPECT_NEAR(centre.y, 960.0f, 1e-3f);
    // Display range with the hue kept: 4, 2, 0 shows as 1, 0.5, 0.
    EXPECT_EQ(first.color[0], 255);
    EXPECT_NEAR(first.color[1], 128, 1);
    EXPECT_EQ(first.color[2], 0);

    // Flight in the system's units moves the dot a hundred times as far in canvas units.
    rig.system->startSpeed = 1.0f;
    rig.system->Emit(1);
    rig.fixture.StepSeconds(0.5);
    const UiDrawList& later = rig.Draw();
    ASSERT_EQ(later.QuadCount(), 4u);
    const std::vector<UiVertex>& v = later.Vertices();
    const Vector2 moved = (v[12].position + v[14].position) * 0.5f - Vector2(640.0f, 960.0f);
    EXPECT_NEAR(glm::length(moved), 100.0f * 1.0f * 0.5f, 2.0f);
    EXPECT_NEAR(v[0].color[3], 128, 4) << "half its life gone, half its opacity";
}

TEST(UiParticlesTest, DeadParticlesAndAHiddenBurstDrawNothing) {
    ParticlesRig rig;
    rig.system->Emit(2);
    rig.fixture.StepSeconds(1.1);
    EXPECT_EQ(rig.Draw().QuadCount(), 0u);
    rig.system->Emit(2);
    rig.dots->GetGameObject().SetActive(false);
    EXPECT_EQ(rig.Draw().QuadCount(), 0u);
}

} // namespace
} // namespace quill
