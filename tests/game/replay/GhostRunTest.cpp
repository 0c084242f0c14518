// The ghost run: on a level cleared before, it races the player along each shape at the pace of
// that clear without raising a single event, touching a referee, a collider or a save; its switch
// in the settings turns it off and stays off after a restart; the player's preferences file
// keeps what this build does not know, and a broken one is moved aside.
#include "app/bot/AutoplayDriver.h"
#include "app/bot/Bot.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Clock.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/SaveWriter.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/persistence/PreferencesController.h"
#include "game/replay/GhostPaceRecorder.h"
#include "game/replay/GhostRunController.h"
#include "game/replay/RunIdentity.h"
#include "game/screens/PreferenceToggle.h"
#include "game/screens/UIController.h"
#include "support/EventRecorder.h"
#include "support/GameFixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

namespace quill {
namespace {

// A fixed date, so that the files a run writes are the same bytes every time.
class FixedClock {
public:
    // Must be created before the game, so that dates taken during start-up are fixed as well.
    FixedClock() {
        Clock::SetOverride([] { return int64_t{638'400'000'000'000'000}; });
    }
    ~FixedClock() { Clock::ClearOverride(); }
};

// Reads the start files as raw bytes, keyed by name. Queued writes are flushed first, or the
// snapshot could lag behind the game. A file that does not exist gives an empty string, so its
// later creation shows up as a difference.
std::map<std::string, std::string> PlayerFiles(const std::filesystem::path& folder) {
    SaveWriter::Flush();
    std::map<std::string, std::string> files;
    for (std::string_view name : RunIdentity::StartFileNames()) {
        std::ifstream in(folder / name, std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        files[std::string(name)] = bytes.str();
    }
    return files;
}

// What one run leaves behind for comparison, along with the peaks that show whether a ghost was
// drawn.
struct BotRun {
    std::string trace;
    std::vector<LevelPace> cleared;
    std::map<std::string, std::string> files;
    int mostTrails = 0;
    size_t longestTrail = 0;
};

// The bot clears level 1 from the main menu; `ghost`, when given, races it.
BotRun PlayLevelOne(const LevelPace* ghost) {
    // Declared before the game, so it is destroyed after it and the date stays fixed until the
    // last write.
    FixedClock clock;
    GameFixture game(GameSettings{}, 11);
    if (ghost)
        GhostRunController::Instance->Offer(*ghost);
    // Recording begins once the ghost has been offered, so the traces of both runs start from the
    // same point.
    EventRecorder events;
    GameObject* object = game.Fixture().CreateObject("Autoplay");
    Bot* bot = object->AddComponent<Bot>();
    bot->Settings = BotSettings::ForSkill(0.9f, 7);
    // The bot plays through the ordinary input system, with its finger as the source of touches.
    game.Fixture().GetScene().GetSystem<InputSystem>()->SetSource(&bot->Finger);
    auto* driver = object->AddComponent<AutoplayDriver>();
    BotRun run;
    // The condition also takes samples. Trails come and go with the shapes, so their peaks have to
    // be gathered during the run and not read at the end.
    game.StepUntil(
        [&] {
            GhostRunController& controller = *GhostRunController::Instance;
            run.mostTrails = std::max(run.mostTrails, controller.RunningTrails());
            for (const LineRenderer* trail : controller.Trails)
                run.longestTrail = std::max(run.longestTrail, static_cast<size_t>(trail->PositionCount()));
            return driver->IsFinished();
        },
        60 * 120);
    EXPECT_EQ(driver->LevelsCleared(), 1) << driver->Summary();
    run.trace = events.Dump();
    run.cleared = GhostPaceRecorder::Instance->ClearedLevels();
    run.files = PlayerFiles(game.Fixture().DataDir());
    std::vector<Collider*> colliders;
    GhostRunController::Instance->GetGameObject().GetComponentsInChildren(colliders, true);
    EXPECT_TRUE(colliders.empty());
    return run;
}

TEST(GhostRunTest, TheGhostOfAClearRacesTheLevelAndChangesNothingOfTheGame) {
    const BotRun first = PlayLevelOne(nullptr);
    // Stops the test here if nothing was recorded, since the next line reads the first element.
    ASSERT_EQ(first.cleared.size(), 1u);
    const LevelPace& clear = first.cleared[0];
    EXPECT_EQ(clear.levelId, 1);
    ASSERT_FALSE(clear.shapes.empty());
    for (const ShapePace& shape : clear.shapes)
        EXPECT_FALSE(shape.cornerMs.empty());
    // Without an offered pace no trail may appear, even though the run itself was being recorded.
    EXPECT_EQ(first.mostTrails, 0);

    const BotRun raced = PlayLevelOne(&clear);
    // Shows that the ghost did run. Without these two checks, the equalities below would also hold
    // for a ghost that never appeared. Two points are the least that make a line.
    EXPECT_GE(raced.mostTrails, 1);
    EXPECT_GE(raced.longestTrail, 2u);
    // Not one event more, less or different, and the same files.
    EXPECT_EQ(raced.trace, first.trace);
    EXPECT_EQ(raced.files, first.files);
}

LevelPace SyntheticClear() {
    LevelPace clear;
    clear.levelId = 1;
    clear.clearMs = 60000;
    // The ids 0 to 7 all get the same pace, entering at 300 ms and turning a corner each 600 ms
    // from 900 to 2700, so it does not matter which of them the level loads first.
    for (int32_t id = 0; id < 8; ++id)
        clear.shapes.push_back({id, 1, 0, 300, {900, 1500, 2100, 2700}});
    return clear;
}

void Tap(GameFixture& game, ScriptedInput& finger, const char* name) {
    GameObject* object = game.Fixture().GetScene().FindObject(name);
    ASSERT_NE(object, nullptr) << name;
    // Screen positions come from the layout, which must be current before the centre of the object
    // is taken.
    game.Fixture().GetScene().GetSystem<UiSystem>()->Layout();
    finger.Press(object->GetComponent<RectTransform>()->ScreenRect().Center());
    // A tap needs one step with the finger down and another with it up, so that the UI sees both
    // changes.
    game.Step();
    finger.Release();
    game.Step();
}

int TrailsAfterTheFirstShape(GameFixture& game) {
    game.StartNewGame(1);
    game.StepUntilShapeLoaded();
    // Waits a little after the shape has loaded, because the ghost does not move before its
    // recorded entry time.
    game.Step(30);
    return GhostRunController::Instance->RunningTrails();
}

TEST(GhostRunTest, TheSwitchTurnsTheGhostOffAndItStaysOffAfterARestart) {
    TempFolder data;
    {
        GameFixture game(GameSettings{}, 3, data.Path());
        GhostRunController::Instance->Offer(SyntheticClear());
        EXPECT_EQ(TrailsAfterTheFirstShape(game), 1);
        // The player opens the settings and taps the switch.
        ScriptedInput finger;
        game.Fixture().GetScene().GetSystem<InputSystem>()->SetSource(&finger);
        UIController::Instance->OpenSettingsPanel();
        game.StepSeconds(0.5);
        // Taken after the panel is open, so the comparison covers the tap and the closing of the
        // panel and nothing earlier.
        const auto before = PlayerFiles(data.Path());
        Tap(game, finger, "GhostRunToggle");
        // The finger is a local that dies before the game does, so the input system must let go of
        // it first.
        game.Fixture().GetScene().GetSystem<InputSystem>()->SetSource(nullptr);
        EXPECT_FALSE(PreferencesController::Instance->GhostRun());
        UIController::Instance->CloseSettingsPanel();
        // The five save files stay as they were; the choice has a file of its own.
        auto after = PlayerFiles(data.Path());
        game.Step();
        // One step after the tap is enough to remove the trail that was already running.
        EXPECT_EQ(GhostRunController::Instance->RunningTrails(), 0);
        EXPECT_NE(after.at("Preferences.json"), before.at("Preferences.json"));
        // The preferences are taken out of both snapshots, since they are meant to differ; what
        // remains must match byte for byte.
        after.erase("Preferences.json");
        auto unchanged = before;
        unchanged.erase("Preferences.json");
        EXPECT_EQ(after, unchanged);
    }
    GameFixture restarted(GameSettings{}, 3, data.Path());
    EXPECT_FALSE(PreferencesController::Instance->GhostRun());
    auto* toggle = restarted.Fixture().GetScene().FindObject("GhostRunToggle")->GetComponent<PreferenceToggle>();
    // Brings the switch's colour in line with the loaded preference before it is compared.
    toggle->Refresh();
    EXPECT_EQ(toggle->Track->color, toggle->OffColor);
    // The new controller has no pace from the earlier run, so one is offered again. That leaves
    // the preference as the reason for zero trails.
    GhostRunController::Instance->Offer(SyntheticClear());
    EXPECT_EQ(TrailsAfterTheFirstShape(restarted), 0);
}

TEST(GhostRunTest, ThePreferencesFileKeepsWhatItDoesNotKnowAndABrokenOneIsMovedAside) {
    TempFolder data;
    // Written before the game starts, as the preferences are read at start-up. The temporary
    // stream closes at the end of the statement.
    std::ofstream(data.Path() / "Preferences.json") << R"({"LaterChoice": [1, 2], "GhostRun": true})";
    {
        GameFixture game(GameSettings{}, 3, data.Path());
        PreferencesController::Instance->SetGhostRun(false);
        // The file is read directly below, so the queued write has to reach the disk first.
        SaveWriter::Flush();
        std::ifstream in(data.Path() / "Preferences.json");
        std::stringstream text;
        text << in.rdbuf();
        EXPECT_NE(text.str().find("\"LaterChoice\""), std::string::npos) << text.str();
        EXPECT_NE(text.str().find("\"GhostRun\": false"), std::string::npos) << text.str();
    }
    // The text breaks off in the middle of a value and cannot be parsed. The earlier game has
    // already ended, so it cannot write over it.
    std::ofstream(data.Path() / "Preferences.json", std::ios::trunc) << "{\"GhostRun\": fals";
    // Has to listen before the game is built, because the broken file is reported during start-up.
    LogCapture log;
    GameFixture game(GameSettings{}, 3, data.Path());
    // The value falls back to on, although the last choice saved before the damage was off.
    EXPECT_TRUE(PreferencesController::Instance->GhostRun());
    EXPECT_EQ(log.Count("Preferences.json"), 1);
    int asides = 0;
    // Finding the text at position 0 makes this a prefix test, so the rest of the name may vary.
    for (const auto& entry : std::filesystem::directory_iterator(data.Path()))
        asides += entry.path().filename().string().rfind("Preferences.json.corrupt-", 0) == 0 ? 1 : 0;
    EXPECT_EQ(asides, 1);
}

} // namespace
} // namespace quill
