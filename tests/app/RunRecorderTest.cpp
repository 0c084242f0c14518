// The runs of normal play: one that played a level is kept among the player's last runs with its
// start files and the pace of its clears, and is named for filming when it is the player's best;
// one that played no level is not kept.
#include "app/ReplayRun.h"
#include "app/bot/AutoplayDriver.h"
#include "app/bot/Bot.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/SaveWriter.h"
#include "game/replay/ReplayLibrary.h"
#include "support/GameFixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace quill {
namespace {

// A run of the game in `data`, recorded as normal play; the bot plays when `play` is set.
std::optional<std::filesystem::path> RecordedRun(const std::filesystem::path& data, bool play) {
    GameFixture game(GameSettings{R"([{"id": 1, "s": ["3,1"], "r": "o"}])"}, 5, data);
    AppOptions options;
    RunRecorder recorder(options, 5, "", true);
    recorder.BeginScene();
    AutoplayDriver* driver = nullptr;
    GameObject* object = game.Fixture().CreateObject("Autoplay");
    Bot* bot = object->AddComponent<Bot>();
    game.Fixture().GetScene().GetSystem<InputSystem>()->SetSource(&bot->Finger);
    if (play)
        driver = object->AddComponent<AutoplayDriver>();
    recorder.Attach(game.Fixture().GetScene(), nullptr);
    for (int frame = 0; frame < 60 * 90 && !(driver && driver->IsFinished()); ++frame) {
        recorder.BeginFrame(Time::FixedStep, {});
        game.Step();
        recorder.EndFrame(game.Fixture().GetScene());
        if (!play && frame == 120)
            break;
    }
    return recorder.Finish();
}

TEST(RunRecorderTest, ARunThatPlayedIsKeptAndFilmedWhenBestAndOneThatDidNotIsNot) {
    TempFolder data;
    const std::optional<std::filesystem::path> film = RecordedRun(data.Path(), true);
    SaveWriter::Flush();
    const std::vector<std::filesystem::path> kept = ReplayLibrary::List(data.Path() / ReplayLibrary::FolderName);
    ASSERT_EQ(kept.size(), 1u);

    std::ifstream in(kept[0], std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    Result<InputRecording> replay = InputRecordingFile::Read(bytes.str());
    ASSERT_TRUE(replay) << replay.Error();
    EXPECT_EQ(replay->seed, 5);
    EXPECT_GT(replay->frames, 0u);
    Result<RunIdentity> identity = RunIdentity::Read(*replay->Section(RunIdentity::SectionName));
    ASSERT_TRUE(identity) << identity.Error();
    Result<std::vector<LevelPace>> levels = GhostPaceSection::Read(*replay->Section(GhostPaceSection::Name));
    ASSERT_TRUE(levels) << levels.Error();
    ASSERT_EQ(levels->size(), 1u);
    EXPECT_EQ((*levels)[0].levelId, 1);
    ASSERT_TRUE(film);
    EXPECT_EQ(*film, kept[0]);

    // At the main menu only: nothing to keep, nothing to film.
    EXPECT_FALSE(RecordedRun(data.Path(), false));
    SaveWriter::Flush();
    EXPECT_EQ(ReplayLibrary::List(data.Path() / ReplayLibrary::FolderName).size(), 1u);
}

} // namespace
} // namespace quill
