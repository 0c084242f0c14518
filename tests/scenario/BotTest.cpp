// The bot plays real levels through the input layer: a skilled one clears level 1, a slow one
// loses lives to the chaser.
#include "app/bot/Bot.h"
#include "app/bot/AutoplayDriver.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "game/player/Player.h"
#include "support/EventRecorder.h"
#include "support/GameFixture.h"

#include <gtest/gtest.h>

namespace quill {
namespace {

struct AutoplayRun {
    std::vector<std::string> lines;
    AutoplayDriver* driver = nullptr;
};

AutoplayRun Autoplay(GameFixture& game, float skill, int levels, int maxFrames) {
    AutoplayRun run;
    GameObject* object = game.Fixture().CreateObject("Autoplay");
    Bot* bot = object->AddComponent<Bot>();
    bot->Settings = BotSettings::ForSkill(skill, 7);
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

} // namespace
} // namespace quill
