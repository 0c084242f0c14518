// A click in the event trace: one "click <frame> <ButtonName>" line per click in the log, beside
// the events' own "event <frame> onName(args)" lines, and a "click" record for recorders.
#include "engine/core/EventTrace.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/UiTestRig.h"
#include "support/EventRecorder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quill {
namespace {

// Tracing to the log for one test.
struct TraceLogging {
    TraceLogging() { EventTrace::EnableLogging(true); }
    ~TraceLogging() { EventTrace::EnableLogging(false); }
};

std::vector<std::string> TraceLines(const LogCapture& log) {
    std::vector<std::string> lines;
    for (const std::string& line : log.Lines())
        if (line.rfind("click ", 0) == 0 || line.rfind("event ", 0) == 0)
            lines.push_back(line);
    return lines;
}

TEST(ButtonTraceTest, EachClickIsOneLineWithItsFrameAndTheButtonsName) {
    UiRig rig;
    int clicks = 0, unnamedClicks = 0;
    Event<int> heard{"onHeard"};
    Button* play = rig.AddButton("MainMenu_PlayButton", clicks, {300, 120}, {0, 300});
    play->onClick.AddListener([&heard] { heard.Raise(7); });
    Button* unnamed = rig.AddButton("", unnamedClicks, {300, 120}, {0, -300});
    rig.fixture.Step();
    TraceLogging logging;
    LogCapture log;
    EventRecorder events;

    rig.TapByName("MainMenu_PlayButton");
    const uint64_t playFrame = Time::frameCount(); // the tap's last frame: the release
    rig.ui->Layout();
    rig.Tap(unnamed->GetGameObject().GetComponent<RectTransform>()->ScreenRect().Center());
    const uint64_t unnamedFrame = Time::frameCount();
    ASSERT_EQ(clicks, 1);
    ASSERT_EQ(unnamedClicks, 1);

    const std::vector<std::string> expected{
        "click " + std::to_string(playFrame) + " MainMenu_PlayButton",
        "event " + std::to_string(playFrame) + " onHeard(7)",
        "click " + std::to_string(unnamedFrame) + " " + unnamed->GetGameObject().Identity(),
    };
    EXPECT_EQ(TraceLines(log), expected) << "the click comes before what its listeners raise";
    EXPECT_EQ(events.Names({"click", "onHeard"}), (std::vector<std::string>{"click", "onHeard", "click"}));
    EXPECT_EQ(events.Entries().front().arguments, "MainMenu_PlayButton");
}

} // namespace
} // namespace quill
