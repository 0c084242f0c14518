// The bot plays real levels through the input layer: a skilled one clears level 1, a slow one
// loses lives to the chaser; the driver waits for the game's ending before it quits; a seeded
// run plays the same game every time, in this build and in the next.
#include "app/bot/Bot.h"
#include "app/bot/AutoplayDriver.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/TraceHash.h"
#include "engine/input/Input.h"
#include "game/player/Player.h"
#include "game/scene/ScreenStyle.h"
#include "game/screens/TutorialController.h"
#include "support/EventRecorder.h"
#include "support/GameFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string_view>

namespace quill {
namespace {

struct AutoplayRun {
    std::vector<std::string> lines;
    AutoplayDriver* driver = nullptr;
};

AutoplayRun Autoplay(GameFixture& game, float skill, int levels, int maxFrames, uint32_t botSeed = 7) {
    AutoplayRun run;
    // A fresh profile, as a new player has: the tutorials show, and the bot taps them away.
    game.SetTutorialsActive(true);
    GameObject* object = game.Fixture().CreateObject("Autoplay");
    Bot* bot = object->AddComponent<Bot>();
    bot->Settings = BotSettings::ForSkill(skill, botSeed);
    game.Fixture().GetScene().GetSystem<InputSystem>()->SetSource(&bot->Finger);
    run.driver = object->AddComponent<AutoplayDriver>();
    run.driver->levelsToPlay = levels;
    run.driver->report = [lines = &run.lines](const std::string& line) { lines->push_back(line); };
    game.StepUntil([&] { return run.driver->IsFinished(); }, maxFrames);
    return run;
}

TEST(BotTest, ASkilledBotClearsTheFirstLevel) {
    GameFixture game(GameSettings{}, 11);
    EventRecorder events;
    AutoplayRun run = Autoplay(game, 1.0f, 1, 60 * 120);
    ASSERT_TRUE(run.driver->IsFinished()) << events.Dump();
    ASSERT_EQ(run.driver->LevelsCleared(), 1) << run.driver->Summary();
    ASSERT_EQ(run.lines.size(), 1u);
    EXPECT_EQ(run.lines[0].rfind("level 1: ", 0), 0u) << run.lines[0];
    EXPECT_GT(run.driver->Results()[0].shapesCompleted, 0);
    EXPECT_EQ(events.Count("onLevelSuccess"), 1);
    // It went on past the first shape's panel as a player does.
    EXPECT_TRUE(TutorialController::Instance->hasSeenFirstShapeTutorial);
}

TEST(BotTest, ASkilledBotCompletesClosedAndFilledShapesThroughTheirFills) {
    for (const char* types : {"c", "f"}) {
        GameFixture game(
            GameSettings{std::string(R"([{"id": 1, "s": ["4,1"], "bu": ["2,1"], "r": ")") + types + "\"}]"});
        EventRecorder events;
        AutoplayRun run = Autoplay(game, 1.0f, 1, 60 * 90);
        EXPECT_EQ(run.driver->LevelsCleared(), 1) << types << "\n" << events.Dump();
        EXPECT_GE(events.Count("onLevelShapeSuccess"), 1) << types;
        EXPECT_EQ(events.Count("onPlayerRemoveLives"), 0) << types;
    }
}

TEST(BotTest, ASlowBotLosesLivesToTheChaser) {
    // One long closed shape and a quick chaser that starts at once.
    GameFixture game(GameSettings{R"([{"id": 1, "s": ["8,1"], "r": "c"}])", R"([{"id": 1, "c": "6,0.2,0.3"}])"}, 5);
    EventRecorder events;
    AutoplayRun run = Autoplay(game, 0.0f, 1, 60 * 60);
    EXPECT_GE(events.Count("onPlayerRemoveLives"), 1) << events.Dump();
    EXPECT_LT(Player::Instance->Lives, Player::Instance->numStartingLives);
}

TEST(BotTest, TheDriverQuitsOnlyAfterTheEndingHasPlayed) {
    // One short level: winning it is winning the game. A long closed shape with a quick chaser
    // beats a slow bot on every life.
    const std::string oneLevel = R"([{"id": 1, "s": ["3,1"], "r": "o"}])";
    const std::string hardLevel = R"([{"id": 1, "s": ["8,1"], "r": "c"}])";
    const std::string quickChaser = R"([{"id": 1, "c": "6,0.2,0.3"}])";
    struct Case {
        const char* name;
        GameSettings settings;
        float skill;
        int levels;
        AutoplayDriver::Ending ending;
        const char* endingEvent;
        int framesAfterIt;
        const char* summary;
        bool succeeded;
    };
    const Case cases[] = {
        {"the table's last level", GameSettings{oneLevel}, 1.0f, 1, AutoplayDriver::Ending::GameWon, "onGameWon", 0,
         "autoplay: 1 of 1 levels cleared, game won, ", true},
        {"more levels than the table has", GameSettings{oneLevel}, 1.0f, 3, AutoplayDriver::Ending::GameWon,
         "onGameWon", 0, "autoplay: 1 of 3 levels cleared (the table has 1), game won, ", true},
        {"the last life lost", GameSettings{hardLevel, quickChaser}, 0.0f, 2, AutoplayDriver::Ending::GameOver,
         // It waits for the game-over panel, which opens when the supernova ends, to have come in.
         "onSupernovaComplete", static_cast<int>(std::ceil(ScreenStyle::PanelShowSeconds * 60)),
         "autoplay: 0 of 2 levels cleared, game over, ", false},
    };
    for (const Case& c : cases) {
        GameFixture game(c.settings, 5);
        EventRecorder events;
        AutoplayRun run = Autoplay(game, c.skill, c.levels, 60 * 120);
        ASSERT_TRUE(run.driver->IsFinished()) << c.name << "\n" << events.Dump();
        EXPECT_EQ(run.driver->GetEnding(), c.ending) << c.name;
        EXPECT_EQ(run.driver->Summary().rfind(c.summary, 0), 0u) << c.name << ": " << run.driver->Summary();
        EXPECT_EQ(run.driver->Succeeded(), c.succeeded) << c.name;
        ASSERT_EQ(events.Count(c.endingEvent), 1) << c.name;
        uint64_t endingFrame = 0;
        for (const EventRecorder::Entry& entry : events.Entries())
            if (entry.name == c.endingEvent)
                endingFrame = entry.frame;
        // Wait(seconds) resumes in the first frame at or past its time: a frame either way.
        EXPECT_NEAR(static_cast<double>(Time::frameCount() - endingFrame), c.framesAfterIt, 1.0) << c.name;
    }
}

TEST(BotTest, TheSameSeedPlaysTheSameGame) {
    auto trace = [] {
        GameFixture game(GameSettings{}, 23);
        EventRecorder events;
        Autoplay(game, 0.8f, 1, 60 * 120);
        return events.Dump();
    };
    std::string first = trace();
    EXPECT_GT(first.size(), 0u);
    EXPECT_EQ(first, trace());
}

// The trace holds frame numbers, event names and arguments: objects by their per-scene instance
// number, enums by name, floats as their shortest exact text; nothing of the data folder's path,
// the wall clock or the machine. A fresh data folder means no daily prize is due, whatever the
// date. When a change alters gameplay on purpose, update the constant in the same commit, with a
// message saying why.
TEST(BotTest, ASeededThreeLevelRunMatchesItsGoldenTrace) {
    constexpr uint64_t GoldenTraceHash = 0xc6e6738c5fbc358bull;
    GameFixture game(GameSettings{}, 3);
    EventRecorder events;
    TraceHasher hasher; // a replay's check: the same hash, made as the trace goes
    AutoplayRun run = Autoplay(game, 1.0f, 3, 60 * 60 * 15, 3);
    ASSERT_EQ(run.driver->LevelsCleared(), 3) << run.driver->Summary();
    std::string trace = events.Dump();
    EXPECT_EQ(hasher.Hash(), Fnv1a64(trace));
    EXPECT_EQ(Fnv1a64(trace), GoldenTraceHash) << events.Entries().size() << " events hash to 0x" << std::hex
                                               << Fnv1a64(trace) << "; " << run.driver->Summary();
}

} // namespace
} // namespace quill
