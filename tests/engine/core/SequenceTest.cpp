/*
 * Times coroutine sequences by noting each step with the frame it ran in, such as "next@2". A
 * sequence runs at once up to its first wait, and later resumes after the updates of a frame. The
 * fixture starts the runner in frame 1 and clears its notes, so the expected frame numbers count
 * from there. Sequences belong to the runner's object: deactivating or destroying it ends them,
 * while disabling the component leaves them running.
 */
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "support/SceneFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace quill {
namespace {

using testing::ElementsAre;

// Runs sequences and notes the frame of each step.
class Runner : public Component {
public:
    std::vector<std::string> steps;

    void Note(const std::string& what) { steps.push_back(what + "@" + std::to_string(Time::frameCount())); }

    Sequence Waits(float seconds) {
        Note("begin");
        co_await Wait(seconds);
        Note("after wait");
    }
    Sequence Frames() {
        Note("begin");
        co_await NextFrame();
        Note("next");
        co_await NextFrame();
        Note("next");
    }
    // The coroutine keeps a reference and not a copy, so the caller's flag must live until the
    // wait is over.
    Sequence Until(const bool& flag) {
        co_await WaitUntil([&flag] { return flag; });
        Note("flag");
    }
    Sequence Inner() {
        Note("inner begin");
        co_await Wait(0.1f);
        Note("inner end");
    }
    Sequence Outer() {
        Note("outer begin");
        co_await Inner();
        Note("outer end");
    }
    // Has no wait; co_return alone makes it a coroutine. It serves to show an inner sequence that
    // finishes without suspending.
    Sequence InstantInner() {
        Note("instant");
        co_return;
    }
    Sequence OuterOfInstant() {
        co_await InstantInner();
        Note("outer continues");
    }
    Sequence Forever() {
        for (;;) {
            co_await NextFrame();
            Note("tick");
        }
    }
    Sequence DeactivatesItself() {
        co_await NextFrame();
        Note("before");
        GetGameObject().SetActive(false);
        // Runs although the object is already inactive, because a running coroutine goes on until
        // it next suspends.
        Note("until the next wait");
        co_await NextFrame();
        Note("never");
    }

protected:
    void Update() override { steps.push_back("update@" + std::to_string(Time::frameCount())); }
};

class SequenceTest : public testing::Test {
protected:
    SceneFixture fixture;
    Runner* runner = nullptr;

    void SetUp() override {
        runner = fixture.CreateObject("Runner")->AddComponent<Runner>();
        fixture.Step(1); // frame 1: Start
        runner->steps.clear();
    }
    // Filters out the notes made by Update. rfind with position 0 can match only at the start of
    // the string, so it acts as a prefix test.
    std::vector<std::string> NonUpdateSteps() const {
        std::vector<std::string> steps;
        for (const auto& step : runner->steps)
            if (step.rfind("update", 0) != 0)
                steps.push_back(step);
        return steps;
    }
};

TEST_F(SequenceTest, FirstStepRunsAtOnceAndResumptionsComeAfterTheUpdates) {
    runner->StartSequence(runner->Frames());
    fixture.Step(2);
    EXPECT_THAT(runner->steps, ElementsAre("begin@1", "update@2", "next@2", "update@3", "next@3"));
}

TEST_F(SequenceTest, WaitCountsGameTimeAndNeverResumesTheSameFrame) {
    // A frame is 1/60 s. Wait(0.02) is not over after one frame, about 0.0167 s, but is after two,
    // hence frame 3. Wait(0.25) needs 15 frames and so ends in frame 16. Even Wait(0) takes one
    // frame.
    struct Case {
        float seconds;
        const char* expected;
    };
    // Frame 1 began the wait; 0.25 s of game time have passed 15 frames later.
    for (Case c : {Case{0.0f, "after wait@2"}, Case{0.01f, "after wait@2"}, Case{1.0f / 60.0f, "after wait@2"},
                   Case{0.02f, "after wait@3"}, Case{0.25f, "after wait@16"}}) {
        // A new scene starts the clock over, so each case begins its wait in frame 1.
        SceneFixture local;
        auto* r = local.CreateObject("R")->AddComponent<Runner>();
        local.Step(1);
        r->StartSequence(r->Waits(c.seconds));
        local.Step(30);
        std::vector<std::string> waits;
        for (const auto& step : r->steps)
            if (step.rfind("after", 0) == 0)
                waits.push_back(step);
        EXPECT_THAT(waits, ElementsAre(c.expected)) << "Wait(" << c.seconds << ")";
    }
}

TEST_F(SequenceTest, WaitUntilChecksOncePerLaterFrame) {
    // True from the start, so the missing note shows that the condition isn't tested on the spot.
    bool flag = true;
    runner->StartSequence(runner->Until(flag));
    EXPECT_TRUE(NonUpdateSteps().empty()); // not in the frame it began
    fixture.Step(1);
    EXPECT_THAT(NonUpdateSteps(), ElementsAre("flag@2"));
}

TEST_F(SequenceTest, NestedSequenceResumesTheOuterInTheFrameItFinishes) {
    runner->StartSequence(runner->Outer());
    // The inner 0.1 s wait is six frames, from 1 to 7, and the outer goes on in that same frame.
    // Twelve steps leave the clock at frame 13, where the next sequence starts.
    fixture.Step(12);
    EXPECT_THAT(NonUpdateSteps(), ElementsAre("outer begin@1", "inner begin@1", "inner end@7", "outer end@7"));
    runner->steps.clear();
    runner->StartSequence(runner->OuterOfInstant());
    // No step was needed: neither sequence suspended, so both finished inside StartSequence.
    EXPECT_THAT(runner->steps, ElementsAre("instant@13", "outer continues@13"));
    EXPECT_EQ(fixture.GetScene().RunningSequenceCount(), 0u);
}

TEST_F(SequenceTest, DeactivationStopsSequencesForGoodButDisablingTheComponentDoesNot) {
    runner->StartSequence(runner->Forever());
    runner->SetEnabled(false);
    fixture.Step(1);
    // The tick arrives without an update note, as the disabled component no longer updates but its
    // sequence still runs.
    EXPECT_THAT(runner->steps, ElementsAre("tick@2"));
    runner->SetEnabled(true);
    runner->GetGameObject().SetActive(false);
    // Activating the object again doesn't revive the sequence; the two frames below bring no tick.
    runner->GetGameObject().SetActive(true);
    runner->steps.clear();
    fixture.Step(2);
    EXPECT_THAT(NonUpdateSteps(), ElementsAre());
    EXPECT_EQ(fixture.GetScene().RunningSequenceCount(), 0u);
}

TEST_F(SequenceTest, ASequenceThatDeactivatesItsObjectRunsToItsNextWaitThenStops) {
    runner->StartSequence(runner->DeactivatesItself());
    fixture.Step(3);
    EXPECT_THAT(NonUpdateSteps(), ElementsAre("before@2", "until the next wait@2"));
    EXPECT_EQ(fixture.GetScene().RunningSequenceCount(), 0u);
}

TEST_F(SequenceTest, DestroyStopsSequencesAndStopSequenceStopsOne) {
    SequenceHandle first = runner->StartSequence(runner->Forever());
    runner->StartSequence(runner->Forever());
    runner->StopSequence(first);
    fixture.Step(1);
    // Two sequences were started, so a single tick shows that the handle stopped just its own.
    EXPECT_THAT(NonUpdateSteps(), ElementsAre("tick@2"));
    fixture.GetScene().Destroy(&runner->GetGameObject());
    fixture.Step(1); // still ticks in the frame of the destroy
    EXPECT_EQ(fixture.GetScene().RunningSequenceCount(), 0u);
}

TEST_F(SequenceTest, StartingOnAnInactiveObjectLogsAndRunsNothing) {
    runner->GetGameObject().SetActive(false);
    LogCapture log;
    // Zero is the handle for a sequence that was not started. Even "begin" is missing, so the body
    // never ran.
    EXPECT_EQ(runner->StartSequence(runner->Frames()), 0u);
    EXPECT_TRUE(runner->steps.empty());
    EXPECT_EQ(log.Count("inactive"), 1);
}

} // namespace
} // namespace quill
