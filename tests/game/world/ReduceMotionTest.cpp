// Reduce motion: the shakes keep their time but move nothing; the sun's effects and the
// wormholes' entries keep their timings and cover a quarter of their usual way.
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "game/frame/GameEvents.h"
#include "game/persistence/AccessibilitySettings.h"
#include "game/world/CameraShakeController.h"
#include "game/world/DoublePlanesWormhole.h"
#include "game/world/ExplodeSunPanel.h"
#include "game/world/MoveInOutSunEffect.h"
#include "game/world/RotateSun.h"
#include "game/world/RotateSunGradient.h"
#include "game/world/ShakeSun.h"
#include "game/world/SunController.h"
#include "game/world/TeslaCoilSunEffect.h"
#include "game/world/WormholeWormhole.h"
#include "support/GameFixture.h"
#include "support/SceneFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

namespace quill {
namespace {

constexpr float Calmed = AccessibilitySettings::ReducedMotionAmplitude;

void SetReduceMotion(bool on) { AccessibilitySettings::Instance->SetReduceMotion(on); }

// The largest value `measure` takes over `frames` frames, and the number of frames `running`
// stayed true.
struct Measured {
    // Starts at zero, so a measure that stays negative is reported as 0; the measures used here
    // are magnitudes or a rise above a start.
    float largest = 0.0f;
    int framesRunning = 0;
};

Measured Measure(
    GameFixture& game, int frames, const std::function<float()>& measure,
    const std::function<bool()>& running = [] { return true; }) {
    Measured run;
    for (int i = 0; i < frames; ++i) {
        // The game steps before anything is read, so each sample shows the finished frame. The
        // measure is called exactly once per frame, which the coil's cycle counting below depends
        // on.
        game.Step();
        run.largest = std::max(run.largest, measure());
        run.framesRunning += running() ? 1 : 0;
    }
    return run;
}

TEST(ReduceMotionTest, ShakesKeepTheirTimeButMoveNothing) {
    GameFixture game;
    UIControllerEvents::onStartNewGame.Raise(1);
    game.StepSeconds(0.5);
    CameraShakeController& camera = *CameraShakeController::Instance;
    SunController& sun = *SunController::Instance;
    struct Case {
        const char* name;
        std::function<void()> start;
        std::function<float()> movement;
        std::function<bool()> running;
        std::function<void()> stop;
    };
    // The camera cases have an empty stop because their shake ends when its timer runs out; the
    // sun's shake is stopped explicitly.
    const Case cases[] = {
        {"camera shake on leaving an outline", [] { EdgeEvents::onShapeExit.Raise(nullptr); },
         [&] { return camera.VirtualCamera->amplitudeGain; }, [&] { return camera.shakeTimer > 0.0f; }, [] {}},
        {"camera shake of a burst", [&] { camera.StartSequence(camera.ExplodeCamera(1.0f, 3.0f)); },
         [&] { return camera.VirtualCamera->amplitudeGain; }, [&] { return camera.shakeTimer > 0.0f; }, [] {}},
        {"sun shake", [&] { sun.ShakeSun->Execute(); },
         [&] { return std::abs(sun.CurrentSunObject->GetTransform().Position().x); },
         [&] { return sun.ShakeSun->canShake; }, [&] { sun.ShakeSun->Stop(); }},
    };
    for (const Case& c : cases) {
        // The usual run comes first and must show movement, which proves that the measure responds
        // before a reading of zero is taken as success.
        for (bool reduce : {false, true}) {
            SetReduceMotion(reduce);
            // The sun's shake is read as its distance from x = 0, so any offset left by an earlier
            // run has to be removed or it would count as movement.
            Vector3 centred = sun.CurrentSunObject->GetTransform().Position();
            centred.x = 0.0f;
            sun.CurrentSunObject->GetTransform().SetPosition(centred);
            c.start();
            const Measured run = Measure(game, 40, c.movement, c.running);
            c.stop();
            // Lets a shake that is still fading end before the next run starts, so that its timer
            // and movement are not counted there.
            game.StepSeconds(1.2);
            if (reduce) {
                EXPECT_EQ(run.largest, 0.0f) << c.name;
            } else {
                EXPECT_GT(run.largest, 0.1f) << c.name;
            }
            // More than half of the 40 frames must be spent running with either setting, so
            // cutting the shake short would not pass as reduced motion.
            EXPECT_GT(run.framesRunning, 20) << c.name << (reduce ? ", reduced" : "") << ": it runs for its time";
        }
    }
}

TEST(ReduceMotionTest, TheSunsEffectsCoverAQuarterOfTheirWayInTheSameTime) {
    GameFixture game;
    UIControllerEvents::onStartNewGame.Raise(1);
    game.StepSeconds(0.5);
    SunController& sun = *SunController::Instance;
    Transform& sunTransform = sun.CurrentSunObject->GetTransform();
    // Both passes measure their turn from this one orientation, so each stop has to bring the sun
    // back to it; a leftover turn would distort the second reading.
    const Quaternion rest = sunTransform.Rotation();
    // Far from the ping-pong's turning points at 0 and 360, so the gradient's way is not folded back.
    sun.currentSunMaterial->SetFloat("Rotation", 60.0f);
    const float restGradient = sun.currentSunMaterial->GetFloat("Rotation");
    GameObject* coil = sun.TeslaCoilSunEffect->CoilParticleSystem;
    const float coilStart = sun.TeslaCoilSunEffect->StartHeight;
    // Reports the panel furthest from the sun's centre, so it follows the extent of the movement
    // without depending on which panel leads.
    auto panelSpread = [&] {
        float spread = 0.0f;
        for (GameObject* panel : sun.ExplodeSunPanel->Panels())
            spread = std::max(spread, glm::length(panel->GetTransform().Position() - sunTransform.Position()));
        return spread;
    };
    struct Case {
        const char* name;
        std::function<void()> start;
        std::function<float()> amplitude;
        std::function<void()> stop;
        std::function<int()> phase; // something that marks the effect's timing (a cycle count)
        int frames;                 // short enough that a turn never wraps past half a circle
    };
    // Shared by the coil's start, measure and phase functions, which capture them by reference;
    // they therefore have to outlive the table of cases.
    int coilCycles = 0;
    float lastCoil = coilStart;
    const Case cases[] = {
        {"rotation", [&] { sun.RotateSun->Execute(); },
         [&] {
             // The angle between two unit quaternions is twice the arc cosine of their dot
             // product: 0.7071 gives 90 degrees. The absolute value is needed because a quaternion
             // and its negative are the same rotation, and the cap keeps rounding above 1 from
             // producing a NaN.
             return glm::degrees(2.0f * std::acos(std::min(1.0f, std::abs(glm::dot(sunTransform.Rotation(), rest)))));
         },
         [&] { sun.RotateSun->Stop(); }, [] { return 0; }, 60},
        {"gradient", [&] { sun.RotateSunGradient->Execute(); },
         [&] { return std::abs(sun.currentSunMaterial->GetFloat("Rotation") - restGradient); },
         [&] { sun.RotateSunGradient->Stop(); }, [] { return 0; }, 60},
        {"tesla coil",
         [&] {
             // Reset at each start so that the usual and the reduced run count their cycles
             // separately.
             coilCycles = 0;
             lastCoil = coilStart;
             sun.TeslaCoilSunEffect->Execute();
         },
         [&] {
             const float height = coil->GetTransform().LocalPosition().y;
             // The coil climbs and then jumps back to its start, so a height below the previous
             // frame's marks one completed round.
             coilCycles += height < lastCoil ? 1 : 0;
             lastCoil = height;
             return height - coilStart;
         },
         [&] { sun.TeslaCoilSunEffect->Stop(); }, [&] { return coilCycles; }, 150},
        {"panels in and out", [&] { sun.MoveInOutSunEffect->Execute(); }, panelSpread,
         [&] { sun.MoveInOutSunEffect->Stop(); }, [] { return 0; }, 150},
    };
    for (const Case& c : cases) {
        float usual = 0.0f;
        int usualPhase = 0;
        // The usual pass has to come first, because its reach and phase are the yardstick for the
        // reduced one.
        for (bool reduce : {false, true}) {
            SetReduceMotion(reduce);
            c.start();
            const Measured run = Measure(game, c.frames, c.amplitude);
            // Read before the stop, which may move the effect back to its start.
            const int phase = c.phase();
            c.stop();
            game.Step(2);
            if (!reduce) {
                usual = run.largest;
                usualPhase = phase;
                // Also guards the division below, which needs a reach above zero.
                ASSERT_GT(usual, 0.0f) << c.name;
                continue;
            }
            // With a factor of a quarter, a usual turn of 40 degrees should measure about 10; the
            // tolerance on the ratio allows 8.8 to 11.2.
            EXPECT_NEAR(run.largest / usual, Calmed, 0.03f) << c.name;
            EXPECT_EQ(phase, usualPhase) << c.name << ": the same timing";
        }
    }
    // The count left here is from the reduced coil run, as the later case does not touch it.
    // Without this check the equal phases could simply be 0 and 0.
    EXPECT_GT(coilCycles, 0) << "the coil went round at least once in the window";
}

TEST(ReduceMotionTest, AWormholeFliesInFromNearerInTheSameTime) {
    SceneFixture fixture;
    // This is a bare scene without the game's own objects, so the component that SetReduceMotion
    // reaches through Instance has to be created first.
    fixture.CreateObject("AccessibilitySettings")->AddComponent<AccessibilitySettings>();
    const Vector3 start{0.0f, 0.0f, 100.0f}, end{0.0f, 0.0f, 0.0f};
    int usualFrames = 0;
    for (bool reduce : {false, true}) {
        // Set before the wormhole exists, so that its entry begins under the chosen setting.
        SetReduceMotion(reduce);
        GameObject* object = fixture.CreateObject("Moving");
        auto* moving = object->AddComponent<WormholeWormhole>();
        moving->EnterStartPosition = start;
        moving->EnterEndPosition = end;
        moving->EnterSpeed = 2.0f;
        // The fields are filled in before this first step, which places the object at the start of
        // its entry; only then is its starting depth read.
        fixture.Step();
        const float from = object->GetTransform().Position().z;
        int frames = 0;
        // Arrival is an exact match with the end position, and the bound stops the loop if that is
        // not reached.
        while (object->GetTransform().Position() != end && frames < 300) {
            fixture.Step();
            ++frames;
        }
        // The end lies at z = 0, so scaling the start scales the whole way: from 100 usually, from
        // 25 with a factor of a quarter.
        EXPECT_NEAR(from, reduce ? start.z * Calmed : start.z, 1e-3f);
        if (reduce) {
            // Equal frame counts over a shorter way mean that the speed is scaled down along with
            // the distance.
            EXPECT_EQ(frames, usualFrames) << "the same timing";
        } else {
            usualFrames = frames;
        }
        fixture.GetScene().Destroy(object);
        fixture.Step();
    }

    // A scaling kind grows from nearer its full size.
    SetReduceMotion(true);
    GameObject* object = fixture.CreateObject("Scaling");
    auto* scaling = object->AddComponent<DoublePlanesWormhole>();
    scaling->Planes = fixture.CreateObject("Planes", object);
    scaling->ShootingStarsParticleSystem = fixture.CreateObject("Stars", object)->AddComponent<ParticleSystem>();
    scaling->EnterStartScale = {0.0f, 0.0f, 1.0f};
    fixture.Step();
    // The start scale is pulled towards full size: from 0 to 1 with a quarter of the way left, x
    // and y begin at 0.75. The z scale was already 1 and stays there.
    EXPECT_TRUE(Math::Equal(scaling->Planes->GetTransform().LocalScale(), Vector3(1.0f - Calmed, 1.0f - Calmed, 1.0f)));
}

} // namespace
} // namespace quill
