/*
 * Checks the built-in analytics sink and how another service takes its place. The sink logs an
 * event, with the frame number and its parameters, only while an EventRecorder is alive. A service
 * made current receives the events until it is destroyed.
 */
#include "engine/services/AnalyticsService.h"

#include "engine/core/Log.h"
#include "support/EventRecorder.h"
#include "support/SceneFixture.h"

#include <gtest/gtest.h>

namespace quill {
namespace {

TEST(AnalyticsServiceTest, TheBuiltInSinkLogsEventsOnlyWhileEventsAreTraced) {
    SceneFixture fixture;
    fixture.Step(2);
    AnalyticsService& builtIn = AnalyticsService::Current();
    LogCapture log;
    builtIn.Send("level_start", {{"level_index", 3}});
    EXPECT_TRUE(log.Lines().empty());
    {
        EventRecorder tracing;
        builtIn.Send("show_adplacement", {{"placementId", "Door \"2\""}, {"isReady", false}, {"rate", 0.1f}});
        builtIn.Send("GameOver");
    }
    EXPECT_EQ(log.Lines(),
              (std::vector<std::string>{
                  "analytics 2 show_adplacement {placementId: \"Door \\\"2\\\"\", isReady: false, rate: 0.1}",
                  "analytics 2 GameOver {}"}));
}

TEST(AnalyticsServiceTest, ASetServiceReceivesEventsUntilItIsGone) {
    struct Counting : AnalyticsService {
        void Send(std::string_view, const AnalyticsParameters&) override { ++count; }
        int count = 0;
    };
    AnalyticsService* builtIn = &AnalyticsService::Current();
    {
        Counting counting;
        AnalyticsService::SetCurrent(&counting);
        AnalyticsService::Current().Send("a");
        EXPECT_EQ(counting.count, 1);
    }
    // Counting does nothing itself to step down, so the base class must do it on destruction;
    // otherwise Current would refer to a stack object that is gone.
    EXPECT_EQ(&AnalyticsService::Current(), builtIn);
}

} // namespace
} // namespace quill
