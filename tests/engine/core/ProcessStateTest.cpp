// Process-wide state: a new scene starts the values of a run over, and the whole game's scene
// leaves nothing behind in the state that its owners keep.
#include "engine/core/ProcessState.h"

#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "support/GameFixture.h"
#include "support/SceneFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace quill {
namespace {

using testing::IsEmpty;
using testing::IsSupersetOf;

TEST(ProcessStateTest, ANewSceneStartsTheClockTheQuitRequestAndTheFrameRateOver) {
    {
        SceneFixture first;
        first.Step(5);
        Application::Quit();
        Application::SetTargetFrameRate(30);
    }
    SceneFixture second;
    EXPECT_EQ(Time::frameCount(), 0u);
    EXPECT_EQ(Time::timeAsDouble(), 0.0);
    EXPECT_FALSE(Application::IsQuitRequested());
    EXPECT_EQ(Application::targetFrameRate(), -1);
}

TEST(ProcessStateTest, TheWholeGameLeavesNothingBehindWhenItsSceneGoes) {
    {
        GameFixture game;
        game.StartNewGame(1);
        ASSERT_NE(game.StepUntilShapeLoaded(), nullptr);
        // The checks are live: the running game fills what its owners keep.
        EXPECT_THAT(ProcessState::Leftovers(),
                    IsSupersetOf({"enabled renderers", "enabled colliders", "enabled cameras", "physics worlds"}));
    }
    EXPECT_THAT(ProcessState::Leftovers(), IsEmpty());
}

} // namespace
} // namespace quill
