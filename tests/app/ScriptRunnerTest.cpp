// The script runner: scripts are parsed whole before a frame runs (errors name their line), and
// played against a scene through the input layer: taps and drags reach widgets found by name,
// calls run named actions, waits count frames or wait for events, and expectations fail with one
// clear line and exit code 1 (a name of nothing: 2).
#include "app/script/ScriptRunner.h"
#include "app/script/ScriptParser.h"

#include "engine/core/ActionRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTestRig.h"
#include "support/SceneFixture.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace quill {
namespace {

// Parsing -----------------------------------------------------------------------------------------

TEST(ScriptParserTest, ReadsEveryCommandWithItsArgumentsAndLineNumbers) {
    // Mixes both line endings, a blank line, an indented line and a last line without a line
    // break. The comment and the blank line give no command but still count, so 13 lines become 11
    // commands, the first numbered 3 and the last 13.
    const std::string text = "# opens the menu\r\n"
                             "\n"
                             "tap MainMenu_PlayButton\r\n"
                             "  drag Volume -150.5 20\n"
                             "call UIController.ChooseDifficultyButtonAction 2\n"
                             "call LevelController.GameIntroButtonAction\n"
                             "wait 30\n"
                             "wait-event onLevelLoaded\n"
                             "expect-visible MainMenuPanel\n"
                             "expect-hidden SettingsPanel\n"
                             "expect-text LivesText  Lives: 3 # not a comment  \n"
                             "screenshot out/menu one.png\n"
                             "quit";
    Result<Script> script = ParseScript(text, "menu.txt");
    ASSERT_TRUE(script) << script.Error();
    const std::vector<ScriptLine>& lines = script->lines;
    ASSERT_EQ(lines.size(), 11u);
    EXPECT_EQ(lines[0].command, ScriptCommand::Tap);
    EXPECT_EQ(lines[0].name, "MainMenu_PlayButton");
    EXPECT_EQ(lines[0].number, 3);
    EXPECT_EQ(lines[1].command, ScriptCommand::Drag);
    EXPECT_EQ(lines[1].delta, Vector2(-150.5f, 20.0f));
    EXPECT_EQ(lines[2].argument, std::optional<int32_t>(2));
    // A call without an argument stays distinct from a call with 0.
    EXPECT_EQ(lines[3].argument, std::nullopt);
    EXPECT_EQ(lines[4].frames, 30);
    EXPECT_EQ(lines[5].name, "onLevelLoaded");
    EXPECT_EQ(lines[6].command, ScriptCommand::ExpectVisible);
    EXPECT_EQ(lines[7].command, ScriptCommand::ExpectHidden);
    // expect-text takes the rest of the line as it is, apart from the spaces around it; a # starts
    // a comment only at the front of a line.
    EXPECT_EQ(lines[8].text, "Lives: 3 # not a comment");
    // The file name is also the rest of the line, so it may contain spaces.
    EXPECT_EQ(lines[9].name, "out/menu one.png");
    EXPECT_EQ(lines[10].command, ScriptCommand::Quit);
    EXPECT_EQ(lines[10].number, 13);
}

// One broken script. The label becomes part of the test's name, so it must be unique and made of
// letters, digits or underscores.
struct ParseErrorCase {
    const char* label;
    std::string text;
    std::string error;
};

class ScriptParseErrorTest : public testing::TestWithParam<ParseErrorCase> {};

TEST_P(ScriptParseErrorTest, NamesTheLineAndTheReason) {
    Result<Script> script = ParseScript(GetParam().text, "s.txt");
    ASSERT_FALSE(script);
    // Compares the beginning only, so a case can leave out the tail of a long message.
    EXPECT_EQ(script.Error().rfind(GetParam().error, 0), 0u) << script.Error();
}

std::string Lines(size_t count, const std::string& line) {
    std::string text;
    for (size_t i = 0; i < count; ++i)
        text += line + "\n";
    return text;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptParseErrorTest,
    testing::Values(
        ParseErrorCase{"UnknownCommand", "# start\n\nwait 1\nclick Play\n",
                       "script s.txt:4: unknown command \"click\""},
        ParseErrorCase{"TapWithoutName", "tap\n", "script s.txt:1: tap takes one element name"},
        ParseErrorCase{"TapWithTwoNames", "tap Play Now\n", "script s.txt:1: tap takes one element name"},
        ParseErrorCase{"ExpectVisibleWithTwoNames", "expect-visible A B\n",
                       "script s.txt:1: expect-visible takes one element name"},
        ParseErrorCase{"DragWithoutOffsets", "wait 1\ndrag Volume 10\n", "script s.txt:2: drag takes an element name"},
        ParseErrorCase{"DragWithAWord", "drag Volume left 0\n", "script s.txt:1: drag's offsets must be numbers"},
        ParseErrorCase{"DragNotANumber", "drag Volume nan 0\n", "script s.txt:1: drag's offsets must be numbers"},
        ParseErrorCase{"DragFarOff", "drag Volume 1e9 0\n", "script s.txt:1: drag's offsets must be numbers"},
        ParseErrorCase{"CallWithAFraction", "call A.B 1.5\n", "script s.txt:1: call's argument must be"},
        ParseErrorCase{"CallBeyond32Bits", "call A.B 2147483648\n", "script s.txt:1: call's argument must be"},
        ParseErrorCase{"CallWithTwoArguments", "call A.B 1 2\n", "script s.txt:1: call takes an action name"},
        ParseErrorCase{"CallWithoutAction", "call\n", "script s.txt:1: call takes an action name"},
        ParseErrorCase{"WaitZero", "wait 0\n", "script s.txt:1: wait takes a frame count from 1"},
        ParseErrorCase{"WaitBeyondAnHour", "wait 216001\n", "script s.txt:1: wait takes a frame count from 1"},
        ParseErrorCase{"WaitWithoutCount", "wait\n", "script s.txt:1: wait takes a frame count"},
        ParseErrorCase{"WaitEventNotAnEvent", "wait-event LevelLoaded\n", "script s.txt:1: wait-event takes one event"},
        ParseErrorCase{"ExpectTextWithoutName", "expect-text\n", "script s.txt:1: expect-text takes an element name"},
        ParseErrorCase{"ScreenshotWithoutFile", "screenshot  \n", "script s.txt:1: screenshot takes a file name"},
        ParseErrorCase{"QuitWithArguments", "quit now\n", "script s.txt:1: quit takes nothing after it"},
        ParseErrorCase{"ControlCharacter", std::string("wait 1\ntap A\0B\n", 15), "script s.txt:2: control character"},
        ParseErrorCase{"LongLine", "wait 1\ntap " + std::string(3000, 'A') + "\n", "script s.txt:2: line longer than"},
        ParseErrorCase{"TooManyLines", Lines(ScriptBounds::MaxLines + 1, "wait 1"), "script s.txt:20001: more than"},
        ParseErrorCase{"TooLarge", Lines(ScriptBounds::MaxBytes / 1000 + 1, std::string(1000, '#')),
                       "script s.txt: larger than"}),
    [](const testing::TestParamInfo<ParseErrorCase>& info) { return std::string(info.param.label); });

TEST(ScriptParserTest, LoadReportsAMissingFile) {
    Result<Script> script = LoadScript("/nonexistent/folder/s.txt");
    ASSERT_FALSE(script);
    // Compared whole: a file that cannot be opened has no line to name.
    EXPECT_EQ(script.Error(), "script /nonexistent/folder/s.txt: no such file");
}

// Playing ---------------------------------------------------------------------------------------

// Binds "ScriptProbe.Choose" (records its argument) and raises onProbeSignal in its Update of
// frame `signalFrame`.
class ScriptProbe : public Component {
public:
    // Scripts find the event by this text, and wait-event accepts only names that look like event
    // names, hence the "on" in front. Being static, it is shared by all probes.
    static inline Event<> onProbeSignal{"onProbeSignal"};
    // One entry for each call in order, with nullopt for a call that had no argument. An empty
    // list also proves that a script stopped before its call.
    std::vector<std::optional<int32_t>> choices;
    // Compared for equality with the current frame, so it must be set to a frame still to come.
    uint64_t signalFrame = 0;

protected:
    void OnEnable() override {
        // The action holds a plain pointer to this probe, so it must not be run once the probe is
        // gone.
        ActionRegistry::Bind(this, "ScriptProbe.Choose",
                             [this](std::optional<int32_t> value) { choices.push_back(value); });
    }
    void Update() override {
        if (Time::frameCount() == signalFrame)
            onProbeSignal.Raise();
    }
};

// A small scene to play scripts against. Play parses a text and drives the runner frame by frame;
// the members below are the traces a test reads afterwards: clicks, log lines, screenshots and the
// probe's calls. The click counts add up over several Plays in one test.
class ScriptRunnerTest : public testing::Test {
protected:
    UiRig rig;
    LogCapture log;
    int clicks = 0;
    int otherClicks = 0;
    ScriptProbe* probe = nullptr;
    GameObject* panel = nullptr;
    std::vector<std::string> screenshots;
    // The frame on which the latest Play stopped, for tests that check timing exactly.
    uint64_t finishedFrame = 0;
    /// Runs after each frame of a Play, with the frame's number counted from the script's start.
    std::function<void(int)> onFrame;
    // Presses the game saw during the latest Play; each Play starts again from 0.
    int pointerDowns = 0;

    // A panel with a Play button and a label, a hidden settings panel, and a slider.
    ScriptRunnerTest() {
        // Failing scripts write error lines on purpose. They are kept off the console and read
        // from the log capture; the destructor turns the console back on for later tests.
        Log::SetConsoleEnabled(false);
        probe = rig.fixture.CreateObject("Probe")->AddComponent<ScriptProbe>();
        panel = &rig.Add("MainMenuPanel", {1080, 1920})->GetGameObject();
        // Lets a test fade the whole panel, and the button and label inside it, with one alpha
        // value.
        panel->AddComponent<CanvasGroup>();
        rig.AddButton("MainMenu_PlayButton", clicks, {300, 120}, {0, 300}, panel);
        rig.Add("LivesText", {300, 80}, {0, -300}, panel)->GetGameObject().AddComponent<Text>()->SetText("Lives: 3");
        GameObject& settings = rig.AddImage("SettingsPanel", {600, 600})->GetGameObject();
        Button* resume = rig.AddButton("Settings_ResumeButton", otherClicks, {300, 120}, {0, 0}, &settings);
        // The text sits in a child of the button, so a check of the button's text has to look
        // below the named element.
        rig.Add("Label", {300, 120}, {0, 0}, &resume->GetGameObject())
            ->GetGameObject()
            .AddComponent<Text>()
            ->SetText("Resume");
        rig.Add("SettingsHeader", {300, 80}, {0, 200}, &settings)
            ->GetGameObject()
            .AddComponent<Text>()
            ->SetText("Settings");
        // Only the panel itself is switched off. Its button and header remain active in themselves
        // and are hidden through their parent, which several failure cases rely on.
        settings.SetActive(false);
        GameObject& volume = rig.AddImage("Volume", {600, 60}, {0, -600})->GetGameObject();
        volume.AddComponent<Slider>();
        // One frame has already passed when a test begins, so tests measure from
        // Time::frameCount() and not from 0.
        rig.fixture.Step();
    }
    ~ScriptRunnerTest() override { Log::SetConsoleEnabled(true); }

    Slider* Volume() { return rig.fixture.GetScene().FindObject("Volume")->GetComponent<Slider>(); }

    /// Plays `text` frame by frame, as the run loop does; returns the exit code.
    int Play(const std::string& text, bool canTakeScreenshots = true, int maxFrames = 5000) {
        Result<Script> script = ParseScript(text, "t.txt");
        // EXPECT_TRUE reports the failure but does not return, so the check below it is needed
        // before the script is used. The -1 it returns matches no code that a test expects.
        EXPECT_TRUE(script) << script.Error();
        if (!script)
            return -1;
        ScriptRunner::ScreenshotWriter writer;
        if (canTakeScreenshots)
            writer = [this](const std::string& path) -> Result<std::string> {
                // Stands in for a disk that refuses the file: any path containing "bad" fails, the
                // others are only noted down.
                if (path.find("bad") != std::string::npos)
                    return Result<std::string>::Failure("cannot write " + path);
                screenshots.push_back(path);
                return path;
            };
        // The script is moved into the runner, so the local result must not be read after this
        // line.
        ScriptRunner runner(std::move(*script), rig.fixture.GetScene(), writer);
        pointerDowns = 0;
        // The order matters. The frame runs first, then the press is sampled, then the test's hook
        // may move the other finger, and only then does the runner act. Whatever the hook or the
        // runner does to the input is therefore read in the next frame.
        for (int frame = 1; frame <= maxFrames && !runner.IsDone(); ++frame) {
            rig.fixture.Step();
            // A press shows for a single frame, so it has to be counted in every frame.
            pointerDowns += Input::GetPointerDown() ? 1 : 0;
            if (onFrame)
                onFrame(frame);
            runner.AfterFrame();
        }
        // Called however the loop ended. A script that has finished keeps its code; one cut off by
        // maxFrames is turned into a failure here.
        runner.RunEnded();
        finishedFrame = Time::frameCount();
        return runner.ExitCode();
    }
};

TEST_F(ScriptRunnerTest, ATapByNameRunsTheButtonsListenerBeforeTheNextLine) {
    EXPECT_EQ(Play("tap MainMenu_PlayButton\nexpect-text LivesText Lives: 3\nexpect-hidden SettingsPanel\n"), 0)
        << testing::PrintToString(log.Lines());
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(otherClicks, 0);
    // The script has no quit line, so reaching its end must ask for the quit.
    EXPECT_TRUE(Application::IsQuitRequested()) << "the script's end ends the run";
}

TEST_F(ScriptRunnerTest, ATapReachesTheGameWhileTheOtherSourceHoldsAFinger) {
    // The rig's own source stands for the window's mouse or the bot's finger, held off the button.
    rig.script.Press({10.0f, 10.0f});
    // The finger goes down in a frame before Play, which resets the count, so its own press is not
    // among the two expected below.
    rig.fixture.Step();
    EXPECT_EQ(Play("tap MainMenu_PlayButton\ntap MainMenu_PlayButton\nwait 5\n"), 0);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(pointerDowns, 2) << "the held finger stays hidden until it lifts: it never comes back as a press";

    // A finger that goes down while the script's is held (here: read in the release's frame) stays
    // hidden until it lifts; its next press passes through again.
    rig.script.Release();
    // The tap starts after frame 1, so its press is read in frame 2 and its release in frame 3. A
    // change made by this hook is read one frame later: the finger goes down in frame 3, lifts in
    // 5 and goes down again in 7.
    onFrame = [this](int frame) {
        if (frame == 2)
            rig.script.Press({10.0f, 10.0f});
        if (frame == 4)
            rig.script.Release();
        if (frame == 6)
            rig.script.Press({10.0f, 10.0f});
    };
    // The wait keeps the run going past frame 7, where the second press is read.
    EXPECT_EQ(Play("tap MainMenu_PlayButton\nwait 8\n"), 0);
    EXPECT_EQ(clicks, 3);
    // One press is the script's tap and the other is the finger's press in frame 7; the one in
    // frame 3 never showed.
    EXPECT_EQ(pointerDowns, 2);
    EXPECT_TRUE(Input::GetPointer());
}

TEST_F(ScriptRunnerTest, ADragMovesASliderByCanvasUnits) {
    EXPECT_EQ(Play("drag Volume 150 0\n"), 0);
    // Pressed at the centre (0.5), dragged a quarter of its 600 units to the right.
    EXPECT_NEAR(Volume()->Value(), 0.75f, 1e-3f);
    // The drag also lifts the finger before the script goes on.
    EXPECT_FALSE(Volume()->IsDragging());
}

TEST_F(ScriptRunnerTest, CallRunsTheNamedActionWithItsArgument) {
    EXPECT_EQ(Play("call ScriptProbe.Choose 2\ncall ScriptProbe.Choose -7\ncall ScriptProbe.Choose\n"), 0);
    EXPECT_EQ(probe->choices, (std::vector<std::optional<int32_t>>{2, -7, std::nullopt}));
}

TEST_F(ScriptRunnerTest, WaitsCountFramesAndWaitEventWaitsForTheRaise) {
    const uint64_t start = Time::frameCount();
    probe->signalFrame = start + 40;
    // The script's first lines run after its first frame; the wait takes 10 more, then the event.
    EXPECT_EQ(Play("wait 10\nwait-event onProbeSignal\ncall ScriptProbe.Choose 1\n"), 0);
    // The probe raises in its Update, and the runner looks after that same frame. The call and the
    // script's end follow at once, so the wait costs no extra frame.
    EXPECT_EQ(finishedFrame, start + 40);
    EXPECT_EQ(probe->choices.size(), 1u);
    // An event raised since the script started counts, even before its line.
    probe->signalFrame = Time::frameCount() + 3;
    // The event comes 3 frames in, while the first line is still waiting; without the memory of
    // past raises the second line would wait until it failed.
    EXPECT_EQ(Play("wait 20\nwait-event onProbeSignal\n"), 0);
}

TEST_F(ScriptRunnerTest, AWaitEventThatNeverComesFailsAfterAMinuteOfFrames) {
    const uint64_t start = Time::frameCount();
    EXPECT_EQ(Play("wait 1\nwait-event onProbeSignal\n"), 1);
    EXPECT_TRUE(log.Contains("script t.txt:2: onProbeSignal was not raised within 3600 frames"));
    // The first line starts after frame start + 1 and its wait ends at start + 2; from there the
    // cap of 3600 frames runs out at start + 3602. Play's limit of 5000 frames must stay above
    // this, or the run would end first with another message.
    EXPECT_EQ(finishedFrame, start + 2 + ScriptRunner::WaitEventFrameCap);
}

// A script that must stop, with its code and a piece of the log line it must leave.
struct FailureCase {
    const char* label;
    std::string script;
    int exitCode;
    std::string message;
};

// Takes its parameter through WithParamInterface because ScriptRunnerTest already derives from
// testing::Test; TestWithParam would bring in that base a second time.
class ScriptFailureTest : public ScriptRunnerTest, public testing::WithParamInterface<FailureCase> {};

TEST_P(ScriptFailureTest, StopsAtTheLineWithOneClearLine) {
    const FailureCase& failure = GetParam();
    EXPECT_EQ(Play(failure.script), failure.exitCode);
    // Exactly one: the runner must not repeat its message in later frames.
    EXPECT_EQ(log.Count(failure.message), 1) << testing::PrintToString(log.Lines());
    // Every case ends with a call to the probe as a tripwire, so this list stays empty only if the
    // script really stopped.
    EXPECT_EQ(probe->choices.size(), 0u) << "nothing after the failing line runs";
}

// Code 1 is used where the element exists but is in another state than the line needs, and code 2
// where the line can never work: no such object or action, no text, not an interface element, or a
// picture that cannot be written. The cases for hidden elements cover both an element that is off
// itself and one below a parent that is off.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptFailureTest,
    testing::Values(
        FailureCase{"VisibleButInactive", "wait 1\nexpect-visible SettingsPanel\ncall ScriptProbe.Choose\n", 1,
                    "script t.txt:2: expected SettingsPanel visible, it is hidden"},
        FailureCase{"VisibleButInactiveParent", "expect-visible Settings_ResumeButton\ncall ScriptProbe.Choose\n", 1,
                    "script t.txt:1: expected Settings_ResumeButton visible, it is hidden"},
        FailureCase{"HiddenButShown", "expect-hidden MainMenu_PlayButton\ncall ScriptProbe.Choose\n", 1,
                    "script t.txt:1: expected MainMenu_PlayButton hidden, it is visible"},
        FailureCase{"OtherText", "expect-text LivesText Lives: 4\ncall ScriptProbe.Choose\n", 1,
                    "script t.txt:1: expected LivesText to show \"Lives: 4\", it shows \"Lives: 3\""},
        FailureCase{"TextOfAHiddenElement", "expect-text SettingsHeader Settings\ncall ScriptProbe.Choose\n", 1,
                    "script t.txt:1: expected SettingsHeader to show \"Settings\", it is hidden"},
        FailureCase{"TextBelowAHiddenElement", "expect-text Settings_ResumeButton Resume\ncall ScriptProbe.Choose\n", 1,
                    "script t.txt:1: expected Settings_ResumeButton to show \"Resume\", it is hidden"},
        FailureCase{"NoText", "expect-text Volume x\ncall ScriptProbe.Choose\n", 2,
                    "script t.txt:1: Volume has no text to show"},
        FailureCase{"TapOfAHiddenButton", "tap Settings_ResumeButton\ncall ScriptProbe.Choose\n", 1,
                    "script t.txt:1: cannot press Settings_ResumeButton, it is hidden"},
        FailureCase{"TapOfATextThatCatchesNothing", "tap LivesText\ncall ScriptProbe.Choose\n", 1,
                    "script t.txt:1: cannot press LivesText, it does not catch the pointer"},
        FailureCase{"TapOfANonInterfaceObject", "tap Probe\ncall ScriptProbe.Choose\n", 2,
                    "script t.txt:1: Probe is not an interface element"},
        FailureCase{"NoSuchObject", "wait 2\nexpect-visible NoSuchPanel\ncall ScriptProbe.Choose\n", 2,
                    "script t.txt:2: no object named NoSuchPanel in the scene"},
        FailureCase{"NoSuchAction", "call UIController.NoSuchAction 1\ncall ScriptProbe.Choose\n", 2,
                    "script t.txt:1: no action named UIController.NoSuchAction"},
        FailureCase{"ScreenshotNotWritten", "screenshot bad.png\ncall ScriptProbe.Choose\n", 2,
                    "script t.txt:1: screenshot failed: cannot write bad.png"}),
    [](const testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.label); });

TEST_F(ScriptRunnerTest, AFadedOutElementIsHiddenAndCannotBeTapped) {
    // The alpha belongs to the panel, yet the button inside must count as hidden too. Volume lies
    // outside the panel and shows that the fade goes no further.
    panel->GetComponent<CanvasGroup>()->alpha = 0.0f;
    EXPECT_EQ(Play("expect-hidden MainMenuPanel\nexpect-hidden MainMenu_PlayButton\nexpect-visible Volume\n"), 0);
    EXPECT_EQ(Play("tap MainMenu_PlayButton\n"), 1);
    EXPECT_EQ(clicks, 0);
}

TEST_F(ScriptRunnerTest, ACoveredButtonIsNotTapped) {
    int coverClicks = 0;
    // Added later at the same centre and larger than the button, so it lies on top and would catch
    // the press.
    rig.AddButton("Cover", coverClicks, {400, 200}, {0, 300});
    EXPECT_EQ(Play("tap MainMenu_PlayButton\n"), 1);
    EXPECT_TRUE(log.Contains("script t.txt:1: cannot press MainMenu_PlayButton, Cover covers its centre"));
    // Neither button was clicked: the tap is refused before a finger goes down, and is not passed
    // on to the cover.
    EXPECT_EQ(clicks + coverClicks, 0);
}

TEST_F(ScriptRunnerTest, ScreenshotsAreTakenInOrderOrRefusedBeforeTheRun) {
    EXPECT_EQ(Play("screenshot a.png\nwait 2\nscreenshot b.png\nquit\nscreenshot c.png\n"), 0);
    // c.png is missing because quit stops the script before that line.
    EXPECT_EQ(screenshots, (std::vector<std::string>{"a.png", "b.png"}));
    Result<Script> script = ParseScript("wait 1\nscreenshot a.png\n", "t.txt");
    ASSERT_TRUE(script);
    EXPECT_EQ(ScriptRunner::CheckRunnable(*script, false).rfind("script t.txt:2: screenshot needs a picture", 0), 0u);
    EXPECT_EQ(ScriptRunner::CheckRunnable(*script, true), "");
}

TEST_F(ScriptRunnerTest, ARunThatEndsFirstFailsTheScript) {
    EXPECT_EQ(Play("wait 100\nquit\n", true, 10), 1);
    EXPECT_TRUE(log.Contains("script t.txt:1: the run ended before the script did"));
}

// The program -----------------------------------------------------------------------------------

struct ProgramRun {
    int exitCode = -1;
    std::string output;
};

// Writes the script into the folder, which also serves as the data folder, and plays it in a
// process of its own. A second call with the same folder overwrites the script. The event trace is
// switched on so that tests can tell from the output whether a frame ran. `mode` replaces
// --headless for runs that draw.
ProgramRun RunScript(const TempFolder& folder, const std::string& text, const std::string& mode = "--headless") {
    const std::string path = (folder.Path() / "s.txt").string();
    // The temporary stream closes here, so the whole script is on disk before the program reads
    // it.
    std::ofstream(path) << text;
    const std::string command = "QUILLRUN_SETTINGS_URL= '" QUILLRUN_BINARY_PATH "' " + mode +
                                " --seed 1 --trace-events --data-dir '" + folder.Path().string() + "' --script '" +
                                path + "' 2>&1";
    ProgramRun run;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return run;
    std::array<char, 4096> buffer{};
    size_t read = 0;
    while ((read = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        run.output.append(buffer.data(), read);
    const int status = ::pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

TEST(ScriptProgramTest, TheProgramPlaysAScriptAndRefusesABrokenOneBeforeAnyFrame) {
    TempFolder folder;
    ProgramRun played = RunScript(folder, "# the smallest run\nwait 5\nquit\n");
    EXPECT_EQ(played.exitCode, 0) << played.output;
    EXPECT_NE(played.output.find("event 1 onGameStateReady()"), std::string::npos) << played.output;

    // The first line is good and the second is not. The absence of any event line shows that the
    // whole script is parsed before the first line is played.
    ProgramRun broken = RunScript(folder, "wait 5\nwait five\n");
    EXPECT_EQ(broken.exitCode, 2) << broken.output;
    // The fragment starts at the line number because the path before it changes with the temporary
    // folder.
    EXPECT_NE(broken.output.find(":2: wait takes a frame count"), std::string::npos) << broken.output;
    EXPECT_EQ(broken.output.find("event "), std::string::npos) << "no frame ran";
}

// Looks at the three letters after the first byte of the signature. A missing file or one shorter
// than 4 bytes makes the read fail, which gives false.
bool IsPng(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    char header[4] = {};
    in.read(header, sizeof header);
    return in && std::string(header + 1, 3) == "PNG";
}

TEST(ScriptProgramTest, AnOffscreenRunTakesTheScriptsScreenshotsAndAHeadlessOneRefusesThem) {
    TempFolder folder;
    const std::filesystem::path mid = folder.Path() / "mid.png", end = folder.Path() / "end.png";
    // The path needs no quotes here, since the command takes the rest of the line as the file
    // name.
    const std::string script = "wait 2\nscreenshot " + mid.string() + "\nquit\n";
    ProgramRun shot = RunScript(folder, script, "--screenshot '" + end.string() + "' --size 64x96");
    constexpr int NoWindowExitCode = 4;
    if (shot.exitCode == NoWindowExitCode)
        GTEST_SKIP() << "no OpenGL context on this machine";
    EXPECT_EQ(shot.exitCode, 0) << shot.output;
    EXPECT_TRUE(IsPng(mid)) << shot.output;
    EXPECT_TRUE(IsPng(end)) << "--screenshot still writes the last frame";

    // The same script without a picture to take: the refusal is a usage error, found before the
    // run.
    ProgramRun headless = RunScript(folder, script);
    EXPECT_EQ(headless.exitCode, 2) << headless.output;
    EXPECT_NE(headless.output.find(":2: screenshot needs a picture to take"), std::string::npos) << headless.output;
}

} // namespace
} // namespace quill
