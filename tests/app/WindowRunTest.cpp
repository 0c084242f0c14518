// The windowed run loop, offscreen: a phone game's pause when it goes to the background (with its
// saves on disk), and the window's close. Window events are injected through SDL's own queue.
#include "app/WindowRun.h"

#include "engine/platform/DataFolder.h"
#include "engine/platform/SaveWriter.h"
#include "engine/render/gl/GlRenderSystem.h"
#include "game/persistence/StoredDataController.h"
#include "game/player/Player.h"
#include "support/GameFixture.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace quill {
namespace {

void PushWindowEvent(Uint8 windowEvent) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = windowEvent;
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

TEST(WindowRunTest, TheBackgroundPausesAGameInPlayUntilItComesBackAndTheWindowCloses) {
    WindowRunOptions options;
    options.width = 90;
    options.height = 160;
    options.offscreen = true;
    Result<std::unique_ptr<WindowRun>> opened = WindowRun::Open(options);
    if (!opened)
        GTEST_SKIP() << "no OpenGL context on this machine (" << opened.Error() << ")";
    std::unique_ptr<WindowRun> window = std::move(opened.Value()); // outlives the game
    GameFixture game;
    Scene& scene = game.Fixture().GetScene();
    ASSERT_TRUE(window->Attach(scene, true));
    game.StartNewGame(1);
    GameManager* manager = GameManager::Instance;
    ASSERT_TRUE(game.StepUntil([&] { return manager->IsPlaying(); }));

    // A phone may end an app in the background without notice: what the game saved is on disk
    // once the pause frame has run, even with the writer held back until then.
    SaveWriter::Hold(true);
    Player::Instance->AddPowerUpOfType(PowerUpTypeEnum::FreezeAI);
    const PlayerData saved = Player::Instance->ToPlayerData();
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    ASSERT_TRUE(window->Frame(scene));
    EXPECT_TRUE(manager->IsPaused());
    FileRead onDisk = DataFolder::ReadFile(StoredDataController::PlayerDataPath(), StoredDataController::MaxFileSize);
    ASSERT_EQ(onDisk.Status, FileRead::StatusEnum::Read);
    EXPECT_EQ(PlayerData::Decode(onDisk.Bytes).Value(), saved);
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    ASSERT_TRUE(window->Frame(scene));
    EXPECT_TRUE(manager->IsPlaying());
    EXPECT_GT(window->Renderer()->LastFrameStats().drawCalls, 0);

    // A pause of the game's own (a panel) is not the window's to lift.
    manager->Pause();
    PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    PushWindowEvent(SDL_WINDOWEVENT_RESTORED);
    ASSERT_TRUE(window->Frame(scene));
    EXPECT_TRUE(manager->IsPaused());

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_FALSE(window->Frame(scene));
}

} // namespace
} // namespace quill
