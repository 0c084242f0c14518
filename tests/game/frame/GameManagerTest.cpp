/*
 * Checks how the game manager starts up and what its public state allows. Most tests build the
 * game in a SceneFixture, which leaves the manager in NotReady, and some then step frames until it
 * turns Ready on default, freshly fetched or cached settings. Log captures and event recorders
 * have to exist before those steps, because the messages and events of startup are raised on the
 * way. The last two tests need no settings at all and drive the manager directly right after the
 * build.
 */
#include "game/frame/GameManager.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "support/EventRecorder.h"
#include "support/SceneFixture.h"

#include <gtest/gtest.h>

#include <fstream>

namespace quill {
namespace {

using State = GameManager::GameStateEnum;
using Difficulty = GameManager::DifficultyEnum;

constexpr const char* DefaultLine = "No settings loaded this session; using default values.";
constexpr const char* CachedLine = "No settings loaded this session; using cached values from a previous session.";
constexpr const char* FreshLine = "New settings loaded this session; update values accordingly.";

std::string FileUrl(const std::filesystem::path& file) { return "file://" + file.string(); }

// The temporary stream is destroyed at the end of the statement, which flushes and closes the file
// before a fetch can read it. An existing file is overwritten.
void WriteText(const std::filesystem::path& file, const std::string& text) { std::ofstream(file) << text; }

bool StepUntilReady(SceneFixture& fixture) {
    // Instance is tested first so that the state is not read through a null pointer.
    return fixture.StepUntil([] { return GameManager::Instance && GameManager::Instance->GameState == State::Ready; },
                             2000, true);
}

TEST(GameManagerTest, WithNoSourceAndNoCacheItBecomesReadyOnDefaults) {
    SceneFixture fixture;
    LogCapture log;
    EventRecorder events;
    fixture.BuildGame();
    ASSERT_NE(GameManager::Instance, nullptr);
    EXPECT_EQ(GameManager::Instance->GameState, State::NotReady);
    ASSERT_TRUE(StepUntilReady(fixture));
    EXPECT_EQ(log.Count(DefaultLine), 1);
    EXPECT_EQ(events.Count("onGameStateReady"), 1);
    GameManager& manager = *GameManager::Instance;
    EXPECT_EQ(manager.difficultyModifierEasy, 0.5f);
    EXPECT_EQ(manager.difficultyModifierNormal, 1.0f);
    EXPECT_EQ(manager.difficultyModifierHard, 1.5f);
    EXPECT_EQ(manager.difficultyRangeModifierEasy, 1.5f);
    EXPECT_EQ(manager.difficultyRangeModifierNormal, 1.0f);
    EXPECT_EQ(manager.difficultyRangeModifierHard, 0.5f);
    EXPECT_EQ(Application::targetFrameRate(), 60);
    // Ten more frames would expose a ready event that is raised again while the manager stays
    // Ready.
    fixture.Step(10);
    EXPECT_EQ(events.Count("onGameStateReady"), 1);
}

TEST(GameManagerTest, FreshSettingsAreReadAfterTheReadyHandlersRanThenServeFromTheCache) {
    TempFolder folder;
    auto source = folder.Path() / "settings.json";
    // One value is usable and one has the wrong type, so a single fetch shows both that 2.25
    // replaces the default 1.5 and that a string leaves its modifier at the default.
    WriteText(source, R"({"DifficultyModifierHard": 2.25, "DifficultyRangeModifierEasy": "wrong type"})");
    RemoteSettingsOptions options;
    options.url = FileUrl(source);
    // Both sessions share this folder, and it outlives both fixtures; that is how the second one
    // finds what the first stored.
    options.cacheFolder = folder.Path();
    {
        SceneFixture fixture(1, options);
        LogCapture log;
        float seenByReadyHandler = 0.0f;
        // The handler samples the modifier while the ready event is being raised. It sees 1.5, and
        // only afterwards does the field hold 2.25, so ready handlers must not expect fetched
        // values. It captures locals by reference and is therefore removed before they go out of
        // scope.
        HandlerId probe = GameManager::onGameStateReady.Add(
            [&] { seenByReadyHandler = GameManager::Instance->difficultyModifierHard; });
        fixture.BuildGame();
        ASSERT_TRUE(StepUntilReady(fixture));
        GameManager::onGameStateReady.Remove(probe);
        EXPECT_EQ(log.Count(FreshLine), 1);
        EXPECT_EQ(seenByReadyHandler, 1.5f);
        EXPECT_EQ(GameManager::Instance->difficultyModifierHard, 2.25f);
        EXPECT_EQ(GameManager::Instance->difficultyRangeModifierEasy, 1.5f);
    }
    std::filesystem::remove(source); // the source is gone on the next run
    SceneFixture fixture(1, options);
    LogCapture log;
    fixture.BuildGame();
    ASSERT_TRUE(StepUntilReady(fixture));
    EXPECT_EQ(log.Count(CachedLine), 1);
    // The default is 1.5 and the source file no longer exists, so 2.25 can only have come from the
    // cache.
    EXPECT_EQ(GameManager::Instance->difficultyModifierHard, 2.25f);
}

TEST(GameManagerTest, ASecondManagerIsDestroyedAtCreationAndMakesNoFetch) {
    SceneFixture fixture;
    EventRecorder events;
    fixture.BuildGame();
    GameManager* first = GameManager::Instance;
    GameObject* second = fixture.CreateObject("Another");
    // The weak check goes through this Ref, because the raw pointer cannot tell whether its object
    // still exists after the steps below.
    Ref<GameObject> secondRef(second);
    second->AddComponent<GameManager>();
    ASSERT_TRUE(StepUntilReady(fixture));
    fixture.Step(5);
    EXPECT_FALSE(secondRef);
    EXPECT_EQ(GameManager::Instance, first);
    EXPECT_EQ(events.Count("onGameStateReady"), 1);
    // A duplicate that started its own fetch before being destroyed would raise this count to 2.
    EXPECT_EQ(events.Count("onFetchCompleted"), 1);
}

TEST(GameManagerTest, MultipliersFollowTheDifficultyAndUnknownValuesUseNormal) {
    SceneFixture fixture;
    fixture.BuildGame();
    GameManager& manager = *GameManager::Instance;
    struct Case {
        Difficulty difficulty;
        float speed, range;
    };
    // The value 7 matches none of the three difficulties. It is still stored as given, since
    // IsDifficulty(7) holds, and only the two getters fall back to the Normal pair of 1.0 and 1.0.
    for (Case c : {Case{Difficulty::Easy, 0.5f, 1.5f}, Case{Difficulty::Normal, 1.0f, 1.0f},
                   Case{Difficulty::Hard, 1.5f, 0.5f}, Case{static_cast<Difficulty>(7), 1.0f, 1.0f}}) {
        manager.SetDifficulty(c.difficulty);
        EXPECT_TRUE(manager.IsDifficulty(c.difficulty));
        EXPECT_EQ(manager.GetCurrentDifficultyModifier(), c.speed) << static_cast<int>(c.difficulty);
        EXPECT_EQ(manager.GetCurrentDifficultyRangeModifier(), c.range) << static_cast<int>(c.difficulty);
    }
}

TEST(GameManagerTest, AnyStateMayFollowAnyOther) {
    SceneFixture fixture;
    fixture.BuildGame();
    GameManager& manager = *GameManager::Instance;
    manager.Play(); // straight from NotReady
    EXPECT_TRUE(manager.IsPlaying());
    manager.Pause();
    EXPECT_TRUE(manager.IsPaused());
    EXPECT_FALSE(manager.IsPlaying());
    // The state is also written directly here, without Play or Pause, and both queries must follow
    // it.
    manager.GameState = State::Ready;
    EXPECT_FALSE(manager.IsPaused());
    EXPECT_FALSE(manager.IsPlaying());
}

} // namespace
} // namespace quill
