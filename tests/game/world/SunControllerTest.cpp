// The sun in the whole game scene: a fresh sun for every new game, resume, reload and jump with
// nine panels gone per level behind the player; the boss-round rim pulse; the five sun effects;
// the supernova's phases, events and bloom; and the panels' split and blow-offs.
#include "game/world/SunController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/PostProcessVolume.h"
#include "engine/render/Renderer.h"
#include "game/frame/GameEvents.h"
#include "game/frame/GameManager.h"
#include "game/levels/Level.h"
#include "game/persistence/AccessibilitySettings.h"
#include "game/persistence/SavedGameController.h"
#include "game/scene/SunTemplates.h"
#include "game/world/ExplodeSunPanel.h"
#include "game/world/SunSupernova.h"
#include "support/EventRecorder.h"
#include "support/GameFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace quill {
namespace {

// Each test gets its own running game. The accessors look the sun up anew on every call, because a
// rebuild replaces the sun object and a kept reference could outlive it.
class SunTest : public testing::Test {
protected:
    GameFixture game;

    SunController& Sun() { return *SunController::Instance; }
    Material& SunMaterial() { return *Sun().currentSunMaterial; }
    int LivePanels() { return static_cast<int>(Sun().ExplodeSunPanel->Panels().size()); }
    // Cuts the glow delays of four effects to 0.2 seconds so that the tests need fewer steps; the
    // shake keeps its own timing. The tests call it after starting a game and before starting an
    // effect.
    void ShortenEffects() {
        Sun().SunEffectsRotateFresnelDelay = Sun().SunEffectsRotateGradientFresnelDelay = 0.2f;
        Sun().SunEffectsTeslaCoilFresnelDelay = Sun().SunEffectsMoveInOutFresnelDelay = 0.2f;
    }
};

TEST_F(SunTest, EveryRebuildBlowsOffNinePanelsPerLevelBehindThePlayer) {
    const int all = SunTemplates::SunPanelCount();
    // At level 100 the rule removes 900 panels, so the whole sun needs more than that.
    ASSERT_GT(all, 100 * 9) << "the last level's sun still has panels";
    struct Case {
        const char* how;
        int32_t levelID;
        std::function<void()> rebuild;
    };
    // The order matters: the reload passes no level and is expected to stay at level 3, where the
    // jump before it led. Resuming takes its level from the saved game, which is why that is set
    // first.
    const Case cases[] = {
        {"new game", 1, [] { UIControllerEvents::onStartNewGame.Raise(1); }},
        {"new game", 4, [] { UIControllerEvents::onStartNewGame.Raise(4); }},
        {"resume", 6,
         [] {
             SavedGameController::Instance->CurrentLevelID = 6;
             UIControllerEvents::onResumeSavedGame.Raise();
         }},
        {"jump", 3, [] { SelectLevelItemEvents::onTeleportToLevel.Raise(3); }},
        {"reload without a level", 3, [] { LevelControllerEvents::onLevelReloaded.Raise(nullptr); }},
    };
    for (const Case& c : cases) {
        // Kept only to compare addresses; the old sun must not be used after the rebuild.
        GameObject* before = Sun().CurrentSunObject;
        c.rebuild();
        EXPECT_NE(Sun().CurrentSunObject, before) << c.how;
        // Level 1 loses nothing, although the product would give 9. From level 2 on the product
        // applies: level 4 loses 36 panels and level 6 loses 54.
        const int gone = c.levelID > 1 ? c.levelID * 9 : 0;
        EXPECT_EQ(LivePanels(), all - gone) << c.how << " at level " << c.levelID;
        EXPECT_FALSE(Sun().CurrentSunObject->GetComponent<MeshRenderer>()->IsEnabled()) << "panels draw the sun";
        game.Step();
    }
}

TEST_F(SunTest, SameLevelBlowsOffTheSamePanels) {
    // Rebuilds the sun at level 5 and describes each remaining panel by its first vertex.
    // Comparing two such lists checks which panels survive and also their order.
    auto survivors = [&] {
        SelectLevelItemEvents::onTeleportToLevel.Raise(5);
        std::vector<Vector3> firstCorners;
        for (GameObject* panel : Sun().ExplodeSunPanel->Panels())
            firstCorners.push_back(panel->GetComponent<MeshFilter>()->GetSharedMesh()->Vertices()[0]);
        return firstCorners;
    };
    EXPECT_EQ(survivors(), survivors());
}

TEST_F(SunTest, PanelsAreTwoSidedTrianglesOfOneSharedMaterial) {
    UIControllerEvents::onStartNewGame.Raise(1);
    const Material* sunMaterial = &SunMaterial();
    for (GameObject* panel : Sun().ExplodeSunPanel->Panels()) {
        const Mesh& mesh = *panel->GetComponent<MeshFilter>()->GetSharedMesh();
        // Each side has three vertices of its own so that it can carry its own normal. The second
        // triangle runs 5, 4, 3, the opposite winding, which makes it face the other way.
        ASSERT_EQ(mesh.Vertices().size(), 6u);
        ASSERT_EQ(mesh.Triangles(), (std::vector<int32_t>{0, 1, 2, 5, 4, 3}));
        EXPECT_EQ(mesh.Normals()[3], -mesh.Normals()[0]);
        // Comparing addresses shows that the panels share the sun's material itself and not
        // copies, so a change to the glow reaches them all.
        ASSERT_EQ(panel->GetComponent<MeshRenderer>()->RenderMaterial().get(), sunMaterial);
    }
}

TEST_F(SunTest, BlowOffsReseedOnlyWithASeedAndIgnoreSurplus) {
    UIControllerEvents::onStartNewGame.Raise(1);
    ExplodeSunPanel& panels = *Sun().ExplodeSunPanel;
    const int all = LivePanels();
    // Finds out what the first draw after seed 7 is. The generator is then moved to another seed,
    // so the same draw can only appear again if the call reseeds.
    Random::InitState(7);
    const float seededDraw = Random::Range(0.0f, 1.0f);
    Random::InitState(99);
    // A count of 0 removes no panel but still applies the seed, which separates reseeding from the
    // draws that choose panels.
    panels.ExplodeRandomPanel(0, 7);
    EXPECT_EQ(Random::Range(0.0f, 1.0f), seededDraw) << "reseeded with 7, nothing drawn";
    EXPECT_EQ(LivePanels(), all);
    Random::InitState(99);
    const float unseeded = Random::Range(0.0f, 1.0f);
    Random::InitState(99);
    panels.ExplodeRandomPanel(0, 0);
    EXPECT_EQ(Random::Range(0.0f, 1.0f), unseeded) << "seed 0 keeps the sequence";
    // Asking for five more than there are removes every panel and stops there.
    panels.ExplodeRandomPanel(all + 5, 3);
    EXPECT_EQ(LivePanels(), 0);
    game.Step();
}

TEST_F(SunTest, BlownOffPanelsFlyOutwardAndGoAfterFiveSeconds) {
    UIControllerEvents::onStartNewGame.Raise(1);
    GameObject* panel = Sun().ExplodeSunPanel->Panels().front();
    const Vector3 sunCentre = Sun().CurrentSunObject->GetTransform().Position();
    const Mesh& mesh = *panel->GetComponent<MeshFilter>()->GetSharedMesh();
    // The mesh normal is in the sun's local space, so it is turned into a world direction. It is
    // taken before the blow-off, while the panel still sits on the sun.
    const Vector3 outward = Sun().CurrentSunObject->GetTransform().TransformDirection(mesh.Normals()[0]);
    // All panels are blown off so that the one being watched is certain to be among them.
    Sun().ExplodeSunPanel->ExplodeRandomPanel(LivePanels(), 1);
    game.StepSeconds(0.5);
    // A panel at rest has its origin at the sun's centre, so its distance from there is the way it
    // has flown.
    const Vector3 moved = panel->GetTransform().Position() - sunCentre;
    EXPECT_GT(glm::dot(moved, outward), 1.0f) << "pushed away from the sun's centre, along its side";
    // Together with the half second above this makes 5.5 seconds, just past the five that
    // blown-off panels last. No panel is left on the sun either, so the search by name must find
    // nothing.
    game.StepSeconds(5.0);
    EXPECT_EQ(game.Fixture().GetScene().FindObject("SunPanel"), nullptr);
}

TEST_F(SunTest, BossRoundsPulseTheRimWithinTheirBounds) {
    UIControllerEvents::onStartNewGame.Raise(1);
    // The pulse runs only while the game is playing, so without this the frames below would show a
    // constant rim.
    GameManager::Instance->Play();
    struct Case {
        int32_t round;
        float low, speed;
    };
    // Rounds 0 to 2 lower the bound and raise the speed; round 5 has no values of its own and gets
    // those of round 0.
    for (const Case& c : {Case{0, 2.5f, 3.0f}, Case{1, 1.5f, 6.0f}, Case{2, 0.5f, 9.0f}, Case{5, 2.5f, 3.0f}}) {
        LevelEvents::onBossRoundStarted.Raise(c.round);
        // The field called Max holds the lower bound of the power, since a lower power means a
        // stronger glow.
        EXPECT_EQ(Sun().currentFresnelPulseMax, c.low) << c.round;
        EXPECT_EQ(Sun().currentFresnelPulseSpeed, c.speed) << c.round;
        float lowest = 10.0f, highest = 0.0f;
        for (int frame = 0; frame < 120; ++frame) {
            game.Step();
            lowest = std::min(lowest, SunMaterial().GetFloat("FresnelPower"));
            highest = std::max(highest, SunMaterial().GetFloat("FresnelPower"));
        }
        // The power swings between the round's bound and 5. For round 1 the lowest value over 120
        // frames must be at least 1.5 and below 2.0, so the pulse comes close to its bound without
        // crossing it.
        EXPECT_GE(lowest, c.low) << c.round;
        EXPECT_LT(lowest, c.low + 0.5f) << c.round << ": swings down to near full glow";
        EXPECT_LE(highest, 5.0f) << c.round;
    }
    GameManager::Instance->Pause();
    const float paused = SunMaterial().GetFloat("FresnelPower");
    game.Step(10);
    EXPECT_EQ(SunMaterial().GetFloat("FresnelPower"), paused) << "no pulse while not playing";
    LevelEvents::onBossModeEnded.Raise();
    // Checked without a step in between: ending boss mode puts the rim back at once and does not
    // wait for the next frame.
    EXPECT_EQ(SunMaterial().GetFloat("FresnelPower"), 5.0f);
    EXPECT_FALSE(Sun().canFresnelPulse);
}

TEST_F(SunTest, NoPulseInAWormholeBiome) {
    // The first level whose biome row is a wormhole.
    UIControllerEvents::onStartNewGame.Raise(1);
    int32_t wormholeLevel = 0;
    // The search ends as soon as a level is found, so the last jump leaves the game in that
    // wormhole level for the checks below.
    for (int32_t id = 1; id <= 100 && !wormholeLevel; ++id) {
        SelectLevelItemEvents::onTeleportToLevel.Raise(id);
        // The biome may be null, so it is tested before it is asked for its kind.
        if (const LevelBiomeConfig* biome = Sun().GetCurrentLevelBiomeConfig(); biome && biome->IsWormhole())
            wormholeLevel = id;
    }
    ASSERT_NE(wormholeLevel, 0) << "the shipped biome table has wormhole levels";
    GameManager::Instance->Play();
    // The same event starts a pulse in an ordinary biome, so here only the biome can be holding it
    // back.
    LevelEvents::onBossRoundStarted.Raise(0);
    EXPECT_FALSE(Sun().canFresnelPulse);
    game.Step(30);
    EXPECT_EQ(SunMaterial().GetFloat("FresnelPower"), 5.0f);
}

TEST_F(SunTest, EachEffectCallsBackOnceAfterItsBurstAndGlowReturn) {
    using Effect = Sequence (SunController::*)(Level*, SunController::Callback);
    // Pointers to member functions let one body run all five effects, which share a signature and
    // are expected to leave the sun in the same state.
    const std::pair<const char*, Effect> effects[] = {
        {"shake", &SunController::ExecuteShakeSun},
        {"tesla coil", &SunController::ExecuteTeslaCoil},
        {"rotation", &SunController::ExecuteRotationEffect},
        {"move in and out", &SunController::ExecutePanelsMoveInOut},
        {"rotating gradient", &SunController::ExecuteRotateGradientEffect},
    };
    for (const auto& [name, effect] : effects) {
        // A new game for each effect brings back a full sun, so the nine panels lost to the
        // previous burst do not affect the next count.
        UIControllerEvents::onStartNewGame.Raise(1);
        ShortenEffects();
        const int before = LivePanels();
        const Quaternion rotation = Sun().CurrentSunObject->GetTransform().Rotation();
        const float gradient = SunMaterial().GetFloat("Rotation");
        int calls = 0;
        Sun().StartSequence((Sun().*effect)(nullptr, [&calls] { ++calls; }));
        float lowestGlow = 5.0f;
        ASSERT_TRUE(game.StepUntil([&] {
            // Sampled while waiting, because the glow is back at rest by the end and its lowest
            // point would be missed. Power 0 is full glow.
            lowestGlow = std::min(lowestGlow, SunMaterial().GetFloat("FresnelPower"));
            return calls > 0;
        })) << name;
        // Waits beyond the first callback, so that a second one would be counted and the glow has
        // time to return.
        game.StepSeconds(2.0);
        EXPECT_EQ(calls, 1) << name;
        EXPECT_EQ(LivePanels(), before - 9) << name;
        EXPECT_EQ(lowestGlow, 0.0f) << name << ": the glow falls to full before the burst";
        EXPECT_GE(SunMaterial().GetFloat("FresnelPower"), 5.0f) << name;
        // The effects have to put back the exact starting rotation and gradient, as any small
        // remainder would add up over repeated effects.
        EXPECT_EQ(Sun().CurrentSunObject->GetTransform().Rotation(), rotation) << name;
        EXPECT_EQ(SunMaterial().GetFloat("Rotation"), gradient) << name;
        for (GameObject* panel : Sun().ExplodeSunPanel->Panels())
            ASSERT_LT(glm::length(panel->GetTransform().LocalPosition()), 1e-4f) << name;
    }
}

TEST_F(SunTest, AnEffectInterruptedByARebuildNeverCallsBack) {
    UIControllerEvents::onStartNewGame.Raise(1);
    ShortenEffects();
    int calls = 0;
    Sun().StartSequence(Sun().ExecuteTeslaCoil(nullptr, [&calls] { ++calls; }));
    // Three steps are far less than the 0.2 second delay, so the rebuild arrives while the effect
    // is still waiting for its burst.
    game.Step(3);
    UIControllerEvents::onStartNewGame.Raise(2);
    // Runs well past the time at which the shortened effect would have finished, so a callback
    // that survived the rebuild would show up.
    game.StepSeconds(4.0);
    EXPECT_EQ(calls, 0);
}

TEST_F(SunTest, SupernovaShrinksBurstsFlaresAndRestoresTheBloom) {
    // The flare at its full height: without the limit on flashes (on by default).
    AccessibilitySettings::Instance->SetLimitFlashes(false);
    UIControllerEvents::onStartNewGame.Raise(1);
    game.StepSeconds(0.5);
    PostProcessVolume& volume = *Sun().Volume;
    // Read before the supernova starts, as these are the values the bloom has to return to.
    const float restIntensity = volume.bloom.intensity, restThreshold = volume.bloom.threshold;
    EventRecorder events;
    bool bloomBackAtEnd = false;
    Subscriptions watch;
    // Looks at the bloom at the moment the event is raised. A check after the wait could not tell
    // whether the bloom was restored before listeners were told or only later.
    watch.Add(SunSupernova::onSupernovaComplete, [&] {
        bloomBackAtEnd = volume.bloom.intensity == restIntensity && volume.bloom.threshold == restThreshold;
    });
    Sun().StartSupernova();
    // No step has been made yet, so the start event and the pause must both happen within the call
    // itself.
    EXPECT_EQ(events.Names({"onSupernovaStart"}).size(), 1u);
    EXPECT_TRUE(GameManager::Instance->IsPaused());
    float peak = 0.0f;
    ASSERT_TRUE(game.StepUntil(
        [&] {
            // The bloom is back at rest when the wait ends, so its highest value has to be
            // collected along the way.
            peak = std::max(peak, volume.bloom.intensity);
            return events.Count("onSupernovaComplete") > 0;
        },
        60 * 60));
    EXPECT_TRUE(events.HasInOrder({"onSupernovaStart", "onSupernovaComplete"}));
    // Exact equality holds only with the flash limit off; with it on, the bloom stops at the
    // limiter's own peak.
    EXPECT_EQ(peak, Sun().SunSupernova->TargetVolumeIntensity);
    EXPECT_TRUE(bloomBackAtEnd);
    // The sun has shrunk and burst, yet it must end at its full scale of 90 with no panels left
    // and the back faces no longer dimmed.
    EXPECT_EQ(Sun().CurrentSunObject->GetTransform().LocalScale(), Vector3(90.0f));
    EXPECT_EQ(LivePanels(), 0);
    EXPECT_EQ(SunMaterial().GetInt("DimBackFace"), 0);
}

} // namespace
} // namespace quill
