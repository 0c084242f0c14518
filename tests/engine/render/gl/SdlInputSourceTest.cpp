// The SDL pointer: mouse and finger events become the input layer's fingers in drawable pixels
// with (0, 0) at the bottom left; and, through SDL's own event queue, a mouse press and drag
// traces a shape of the real game.
#include "engine/render/gl/SdlInputSource.h"

#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/gl/GlRenderSystem.h"
#include "engine/render/gl/GlTestWindow.h"
#include "game/levels/LevelShape.h"
#include "game/shapes/ProceduralShapeCreator.h"
#include "game/tracing/TracingTestSupport.h"
#include "support/EventRecorder.h"
#include "support/GameFixture.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>

namespace quill {
namespace {

SDL_Event MouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event event{};
    event.type = type;
    event.button.button = button;
    event.button.x = x;
    event.button.y = y;
    return event;
}

SDL_Event MouseMotion(int x, int y) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.x = x;
    event.motion.y = y;
    return event;
}

SDL_Event FingerEvent(Uint32 type, SDL_FingerID finger, float x, float y) {
    SDL_Event event{};
    event.type = type;
    event.tfinger.touchId = 7;
    event.tfinger.fingerId = finger;
    event.tfinger.x = x;
    event.tfinger.y = y;
    return event;
}

std::vector<InputSource::Finger> Read(SdlInputSource& source) {
    std::vector<InputSource::Finger> down;
    source.ReadFingers(down);
    return down;
}

TEST(SdlInputSourceTest, MousePointsBecomeDrawablePixelsFromTheBottomLeftOnADenseDisplay) {
    SdlInputSource source;
    source.SetSurface(400, 300, 800, 600); // two pixels per point
    source.HandleEvent(MouseButton(SDL_MOUSEBUTTONDOWN, 10, 20));
    std::vector<InputSource::Finger> down = Read(source);
    ASSERT_EQ(down.size(), 1u);
    EXPECT_EQ(down[0].fingerId, 0);
    EXPECT_FLOAT_EQ(down[0].position.x, 21.0f);
    EXPECT_FLOAT_EQ(down[0].position.y, 600.0f - 41.0f);
    source.HandleEvent(MouseMotion(399, 0));
    EXPECT_FLOAT_EQ(Read(source)[0].position.x, 799.0f);
    // Other buttons, and SDL's mouse copies of touches, are not the finger.
    source.HandleEvent(MouseButton(SDL_MOUSEBUTTONUP, 399, 0, SDL_BUTTON_RIGHT));
    SDL_Event copy = MouseButton(SDL_MOUSEBUTTONUP, 399, 0);
    copy.button.which = SDL_TOUCH_MOUSEID;
    source.HandleEvent(copy);
    EXPECT_EQ(Read(source).size(), 1u);
    source.HandleEvent(MouseButton(SDL_MOUSEBUTTONUP, 399, 0));
    EXPECT_TRUE(Read(source).empty());
}

TEST(SdlInputSourceTest, FingersKeepTheirOrderAndIdsAndATapBetweenTwoReadsIsSeenOnce) {
    SdlInputSource source;
    source.SetSurface(100, 200, 100, 200);
    source.HandleEvent(FingerEvent(SDL_FINGERDOWN, 501, 0.25f, 0.25f));
    source.HandleEvent(FingerEvent(SDL_FINGERDOWN, 502, 0.5f, 1.0f));
    std::vector<InputSource::Finger> down = Read(source);
    ASSERT_EQ(down.size(), 2u);
    EXPECT_EQ(down[0].fingerId, 1);
    EXPECT_EQ(down[1].fingerId, 2);
    EXPECT_FLOAT_EQ(down[0].position.x, 25.0f);
    EXPECT_FLOAT_EQ(down[0].position.y, 150.0f);
    EXPECT_FLOAT_EQ(down[1].position.y, 0.0f);
    // The first finger lifts: the second stays second in line with its id; a new finger takes
    // the freed id.
    source.HandleEvent(FingerEvent(SDL_FINGERUP, 501, 0.25f, 0.25f));
    source.HandleEvent(FingerEvent(SDL_FINGERDOWN, 503, 0.1f, 0.1f));
    down = Read(source);
    ASSERT_EQ(down.size(), 2u);
    EXPECT_EQ(down[0].fingerId, 2);
    EXPECT_EQ(down[1].fingerId, 1);
    // A tap quicker than a frame: down and up before the next read, reported down once.
    source.HandleEvent(FingerEvent(SDL_FINGERDOWN, 504, 0.9f, 0.9f));
    source.HandleEvent(FingerEvent(SDL_FINGERUP, 504, 0.9f, 0.9f));
    EXPECT_EQ(Read(source).size(), 3u);
    EXPECT_EQ(Read(source).size(), 2u);
    // Losing the focus lifts everything.
    source.ReleaseAll();
    EXPECT_TRUE(Read(source).empty());
}

TEST(SdlInputSourceTest, AMousePressAndDragThroughSdlsEventQueueTracesAShape) {
    std::string whyNot;
    std::unique_ptr<GlWindow> window = OpenTestWindow(180, 320, whyNot); // outlives the game
    if (!window)
        GTEST_SKIP() << whyNot;
    SdlInputSource pointer;
    GameFixture game(GameSettings{testing_tracing::OneShapeLevel(3), testing_tracing::NoChaserRow});
    Scene& scene = game.Fixture().GetScene();
    scene.AddSystem<GlRenderSystem>(*window);
    scene.GetSystem<InputSystem>()->SetSource(&pointer);
    game.StartNewGame(1);
    LevelShape* shape = game.StepUntilShapeLoaded();
    ASSERT_NE(shape, nullptr);
    const std::vector<Vector3> outline = shape->ShapeCreator->GetPoints();
    ASSERT_EQ(outline.size(), 3u);

    EventRecorder events;
    // A frame as the window runs it: SDL's queue into the pointer, then the scene.
    auto frame = [&](const SDL_Event& event) {
        SDL_Event copy = event;
        ASSERT_EQ(SDL_PushEvent(&copy), 1) << SDL_GetError();
        window->PollEvents(&pointer);
        game.Step();
    };
    // World point to window point: the camera's pixels are the offscreen window's own.
    auto windowPoint = [&](const Vector3& world) {
        const Vector3 pixel = Camera::Main()->WorldToScreenPoint(world);
        return std::pair{static_cast<int>(std::floor(pixel.x)),
                         window->DrawableHeight() - 1 - static_cast<int>(std::floor(pixel.y))};
    };
    auto [startX, startY] = windowPoint(outline[0]);
    frame(MouseButton(SDL_MOUSEBUTTONDOWN, startX, startY));
    EXPECT_EQ(events.Count("onShapeEnter"), 1) << events.Dump();
    constexpr int StepsPerSide = 12;
    for (size_t side = 0; side + 1 < outline.size(); ++side)
        for (int step = 1; step <= StepsPerSide; ++step) {
            const float t = static_cast<float>(step) / StepsPerSide;
            auto [x, y] = windowPoint(Math::Lerp(outline[side], outline[side + 1], t));
            frame(MouseMotion(x, y));
        }
    auto [endX, endY] = windowPoint(outline.back());
    frame(MouseButton(SDL_MOUSEBUTTONUP, endX, endY));
    EXPECT_EQ(events.Count("onPlayerReachedPoint"), 2) << events.Dump();
    EXPECT_EQ(events.Count("onLevelShapeSuccess"), 1) << events.Dump();
    EXPECT_EQ(events.Count("onShapeExit"), 0) << events.Dump();
}

} // namespace
} // namespace quill
