// The back key: Escape and the phone's back button become one event, raised once per press in
// the input phase of the frame.
#include "engine/input/Input.h"

#include "engine/core/Scene.h"
#include "engine/render/gl/SdlInputSource.h"
#include "support/EventRecorder.h"
#include "support/SceneFixture.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace quill {
namespace {

/// Notes in Update whether the frame saw the back key, after the input phase.
class BackWatcher : public Component {
public:
    int framesWithBack = 0;
    int raises = 0;

protected:
    void OnEnable() override {
        Listen(Input::onBack, [this] { ++raises; });
    }
    void Update() override { framesWithBack += Input::GetBackDown() ? 1 : 0; }
};

SDL_Event Key(SDL_Keycode key, int repeat = 0) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = key;
    event.key.repeat = static_cast<Uint8>(repeat);
    return event;
}

TEST(BackKeyTest, EachPressRaisesOnBackOnceInTheNextFramesInputPhase) {
    ScriptedInput script;
    SceneFixture fixture;
    fixture.GetScene().AddSystem<InputSystem>(&script);
    auto* watcher = fixture.CreateObject("Watcher")->AddComponent<BackWatcher>();
    EventRecorder events;
    fixture.Step();
    script.PressBack();
    EXPECT_EQ(watcher->raises, 0) << "nothing before the frame";
    fixture.Step();
    EXPECT_EQ(watcher->raises, 1);
    EXPECT_EQ(watcher->framesWithBack, 1);
    fixture.Step();
    EXPECT_EQ(watcher->framesWithBack, 1) << "one frame only";
    script.PressBack();
    script.PressBack();
    fixture.Step();
    EXPECT_EQ(watcher->raises, 3);
    EXPECT_EQ(events.Count("onBack"), 3);
}

TEST(BackKeyTest, EscapeAndThePhonesBackButtonAreBackPressesAndKeyRepeatsAreNot) {
    SdlInputSource source;
    source.HandleEvent(Key(SDLK_ESCAPE));
    source.HandleEvent(Key(SDLK_AC_BACK));
    source.HandleEvent(Key(SDLK_ESCAPE, 1)); // held: repeats
    source.HandleEvent(Key(SDLK_SPACE));
    EXPECT_EQ(source.TakeBackPresses(), 2);
    EXPECT_EQ(source.TakeBackPresses(), 0);
}

} // namespace
} // namespace quill
