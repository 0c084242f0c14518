/*
 * Drives the input system with scripted and fake finger sources, then checks what the static Input
 * queries answer after each frame. A test adds an InputSystem pointing at its source, changes the
 * source, calls fixture.Step() to run one frame and only then reads Input. That order matters,
 * because a change in the source shows up in Input only after the next step. Input's state is
 * static and belongs to no single scene, so the last test also checks that nothing leaks from one
 * scene into the next.
 */
#include "engine/input/Input.h"

#include "engine/core/Scene.h"
#include "support/SceneFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace quill {
namespace {

/// The frame's touches as "id:Phase" words, for compact assertions.
std::string TouchText() {
    // Touches keep the order Input lists them in, so a comparison checks that order too; no
    // touches give an empty string.
    std::string text;
    for (const Touch& touch : Input::touches())
        text += (text.empty() ? "" : " ") + std::to_string(touch.fingerId) + ":" + ToString(touch.phase);
    return text;
}

/// Several fingers at once, as a touch screen reports them (in the order they went down).
class FakeTouchScreen : public InputSource {
public:
    // The order is part of the data: the finger that went down first must come first, so tests
    // append new ones at the back.
    std::vector<Finger> down;
    void ReadFingers(std::vector<Finger>& out) override { out = down; }
    void Lift(int32_t fingerId) {
        std::erase_if(down, [fingerId](const Finger& finger) { return finger.fingerId == fingerId; });
    }
};

struct FrameCase {
    const char* action;
    bool held;
    bool down;
    bool up;
};

TEST(InputTest, DownAndUpLastOneFrameAndHeldLastsWhilePressed) {
    ScriptedInput script;
    SceneFixture fixture;
    fixture.GetScene().AddSystem<InputSystem>(&script);
    // Each row gives the change made before a frame and the three answers expected after it. The
    // two last presses have no idle frame between them and the release, so each edge must clear
    // within a single frame.
    const FrameCase frames[] = {
        {"idle", false, false, false}, {"press", true, true, false},    {"hold", true, false, false},
        {"move", true, false, false},  {"release", false, false, true}, {"idle", false, false, false},
        {"press", true, true, false},  {"release", false, false, true}, {"press", true, true, false},
    };
    int frame = 0;
    for (const FrameCase& test : frames) {
        std::string action = test.action;
        // "idle" and "hold" match no branch: the frame runs with the source left as it was.
        if (action == "press")
            script.Press({10.0f + frame, 20});
        else if (action == "move")
            script.MoveTo({50, 60});
        else if (action == "release")
            script.Release();
        fixture.Step();
        SCOPED_TRACE(std::to_string(frame++) + " " + action);
        EXPECT_EQ(Input::GetPointer(), test.held);
        EXPECT_EQ(Input::GetPointerDown(), test.down);
        EXPECT_EQ(Input::GetPointerUp(), test.up);
    }
}

TEST(InputTest, TouchPhasesFollowTheFingerAndTheLastPositionStaysAfterRelease) {
    ScriptedInput script;
    SceneFixture fixture;
    fixture.GetScene().AddSystem<InputSystem>(&script);
    script.Press({100, 200});
    fixture.Step();
    EXPECT_EQ(TouchText(), "0:Began");
    EXPECT_EQ(Input::pointerPosition(), Vector2(100, 200));
    fixture.Step();
    EXPECT_EQ(TouchText(), "0:Stationary");
    script.MoveTo({110, 190});
    fixture.Step();
    EXPECT_EQ(TouchText(), "0:Moved");
    EXPECT_EQ(Input::pointerPosition(), Vector2(110, 190));

    // Moving and lifting between two frames: the touch ends where it was last seen.
    script.MoveTo({300, 300});
    // The release comes before any step, so no frame ever sees the finger at (300, 300).
    script.Release();
    fixture.Step();
    EXPECT_EQ(TouchText(), "0:Ended");
    EXPECT_EQ(Input::touches()[0].position, Vector2(110, 190));
    EXPECT_EQ(Input::pointerPosition(), Vector2(110, 190));
    fixture.Step();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_EQ(Input::pointerPosition(), Vector2(110, 190));
}

TEST(InputTest, PrimaryIsTheEarliestFingerStillDownAndHandsOverWithoutAnUp) {
    FakeTouchScreen screen;
    SceneFixture fixture;
    fixture.GetScene().AddSystem<InputSystem>(&screen);
    // The first finger has the higher id, so choosing the primary by lowest id would fail here.
    screen.down = {{7, {10, 10}}};
    fixture.Step();
    screen.down.push_back({3, {50, 50}});
    fixture.Step();
    EXPECT_EQ(TouchText(), "7:Stationary 3:Began");
    EXPECT_EQ(Input::pointerPosition(), Vector2(10, 10));
    EXPECT_FALSE(Input::GetPointerDown());

    screen.Lift(7);
    fixture.Step();
    // Finger 7 went down first, yet an ended touch is listed after those still down.
    EXPECT_EQ(TouchText(), "3:Stationary 7:Ended");
    EXPECT_TRUE(Input::GetPointer());
    EXPECT_FALSE(Input::GetPointerUp());
    EXPECT_FALSE(Input::GetPointerDown());
    EXPECT_EQ(Input::pointerPosition(), Vector2(50, 50));

    screen.Lift(3);
    fixture.Step();
    EXPECT_TRUE(Input::GetPointerUp());
    EXPECT_EQ(TouchText(), "3:Ended");
}

TEST(InputTest, LosingTheSourceReleasesAndANewSystemStartsClear) {
    ScriptedInput script;
    // Pressed before any system exists; the script keeps the press until the first step. It is
    // declared outside the block so that it outlives the system pointing at it.
    script.Press({40, 40});
    {
        SceneFixture fixture;
        auto& input = fixture.GetScene().AddSystem<InputSystem>(&script);
        fixture.Step();
        ASSERT_TRUE(Input::GetPointer());
        input.SetSource(nullptr);
        fixture.Step();
        EXPECT_TRUE(Input::GetPointerUp());
        EXPECT_EQ(TouchText(), "0:Ended");
        // The script is still pressed, so attaching it again counts as a new press.
        input.SetSource(&script);
        fixture.Step();
        EXPECT_TRUE(Input::GetPointerDown());
    }
    // The scene is gone and no step has run since, so its end alone must clear the state.
    EXPECT_FALSE(Input::GetPointer());
    EXPECT_EQ(Input::touchCount(), 0);

    SceneFixture next;
    next.GetScene().AddSystem<InputSystem>();
    next.Step();
    EXPECT_FALSE(Input::GetPointer());
    EXPECT_FALSE(Input::GetPointerUp());
    EXPECT_EQ(Input::pointerPosition(), Vector2(0, 0));
}

} // namespace
} // namespace quill
