// The local rewarded-video services as the game sees them through the scene's frames: the house
// clip's timing, skip rule and refusals, the unavailable service's failures, and callbacks that
// always come in a later frame, on the main thread.
#include "engine/services/HouseVideoService.h"
#include "engine/services/UnavailableVideoService.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/resources/Resources.h"
#include "support/EventRecorder.h"
#include "support/SceneFixture.h"

#include <gtest/gtest.h>

#include <thread>

namespace quill {
namespace {

// One line per callback, with the frame it came in and whether it ran on the test's thread.
class RecordingListener : public RewardedVideoListener {
public:
    // The frame is read while the callback runs, so a test can check that a report came exactly
    // one frame after a request, not just that it came.
    struct Call {
        std::string text;
        uint64_t frame;
        bool onMainThread;
    };

    void OnRewardedVideoReady(const std::string& id) override { Record("ready " + id); }
    void OnRewardedVideoError(const std::string& message) override { Record("error " + message); }
    void OnRewardedVideoStart(const std::string& id) override { Record("start " + id); }
    void OnRewardedVideoFinish(const std::string& id, ShowResult result) override {
        Record("finish " + id + " " + ToString(result));
    }

    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (const Call& call : calls)
            texts.push_back(call.text);
        return texts;
    }
    // Kept in order of arrival, which lets tests index it: after one whole clip, entry 0 is the
    // start, 1 the finish and 2 the ready.
    std::vector<Call> calls;

private:
    void Record(std::string text) {
        calls.push_back({std::move(text), Time::frameCount(), std::this_thread::get_id() == mainThread});
    }
    // Taken when the listener is constructed, so build it on the thread that steps the scene;
    // otherwise onMainThread means nothing.
    std::thread::id mainThread = std::this_thread::get_id();
};

using Texts = std::vector<std::string>;

// A bare scene driven by the video system, with `Service` current and listened to.
template <class Service>
class VideoFixture {
public:
    // The service must be current and have its listener before the step, since that frame
    // completes the initialisation. Tests therefore begin with an initialised service and an empty
    // call list.
    VideoFixture() {
        fixture.GetScene().AddSystem<RewardedVideoSystem>();
        RewardedVideoService::SetCurrent(&service);
        service.SetListener(&listener);
        service.Initialize("1234567");
        fixture.Step(); // the house service reports itself initialised in its first frame
    }
    // Runs before any member is destroyed, so the current-service pointer never refers to a dead
    // service.
    ~VideoFixture() { RewardedVideoService::SetCurrent(nullptr); }

    // Members die in reverse order: the service first, while its listener and the scene still
    // exist.
    SceneFixture fixture;
    RecordingListener listener;
    Service service;
};

using HouseFixture = VideoFixture<HouseVideoService>;

TEST(HouseVideoServiceTest, AClipOpensInTheNextFramePlaysFifteenSecondsOfFramesAndFinishes) {
    HouseFixture house;
    EventRecorder events;
    ASSERT_TRUE(house.service.IsInitialized());
    EXPECT_TRUE(house.service.IsSupported());
    EXPECT_TRUE(house.service.IsReady());

    house.service.Show("BuyLives");
    EXPECT_TRUE(house.listener.calls.empty()) << "nothing is reported inside Show";
    EXPECT_FALSE(house.service.IsShowing());
    house.fixture.Step();
    const uint64_t startFrame = Time::frameCount();
    EXPECT_EQ(house.listener.Texts(), Texts{"start BuyLives"});
    EXPECT_EQ(events.Names({"onClipOpened"}).size(), 1u);
    EXPECT_TRUE(house.service.IsShowing());
    EXPECT_FALSE(house.service.IsReady());
    EXPECT_EQ(house.service.ShowingPlacement(), "BuyLives");
    // The full length is still left, so the frame that opens a clip does not count as played time.
    EXPECT_FLOAT_EQ(house.service.SecondsLeft(), HouseVideoService::ClipSeconds);

    // At 60 frames a second 15 s is 900 frames, counted from the frame after the opening. 899
    // leaves one to play, and the single step further down ends the clip.
    house.fixture.Step(899);
    EXPECT_TRUE(house.service.IsShowing()) << "one frame short of 15 s";
    EXPECT_EQ(house.listener.calls.size(), 1u);
    house.fixture.Step();
    // The finish and the ready come in the same frame, in this order. The clip is ready again only
    // once the finish has been told.
    EXPECT_EQ(house.listener.Texts(), (Texts{"start BuyLives", "finish BuyLives Finished", "ready BuyLives"}));
    EXPECT_EQ(house.listener.calls[1].frame, startFrame + 900);
    EXPECT_EQ(events.LastArguments("onClipClosed"), "\"BuyLives\"");
    EXPECT_FALSE(house.service.IsShowing());
    EXPECT_TRUE(house.service.IsReady());
    for (const auto& call : house.listener.calls)
        EXPECT_TRUE(call.onMainThread) << call.text;
}

TEST(HouseVideoServiceTest, TheCloseButtonIsRefusedBeforeFiveSecondsAndSkipsAfter) {
    HouseFixture house;
    house.service.Show("Door");
    house.fixture.Step(); // opens
    // 299 frames are 4.98 s, one short of the 300 that make 5 s.
    house.fixture.Step(299);
    EXPECT_FALSE(house.service.CanSkip());
    // A refused skip returns false and changes nothing; the clip plays on.
    EXPECT_FALSE(house.service.Skip());
    EXPECT_TRUE(house.service.IsShowing());

    house.fixture.Step();
    EXPECT_TRUE(house.service.CanSkip()) << "5 s played";
    EventRecorder events;
    // Skipping has two halves: the clip closes and its event fires inside the call, while the
    // listener hears of it in the next frame. Code that asks IsShowing right after Skip already
    // gets false.
    EXPECT_TRUE(house.service.Skip());
    EXPECT_FALSE(house.service.IsShowing()) << "the clip leaves the screen at once";
    EXPECT_EQ(events.Count("onClipClosed"), 1);
    EXPECT_EQ(house.listener.Texts(), Texts{"start Door"}) << "the finish comes in a later frame";
    const uint64_t skipFrame = Time::frameCount();
    house.fixture.Step();
    EXPECT_EQ(house.listener.Texts(), (Texts{"start Door", "finish Door Skipped", "ready Door"}));
    EXPECT_EQ(house.listener.calls[1].frame, skipFrame + 1);
    EXPECT_FALSE(house.service.Skip()) << "nothing shows";
}

TEST(HouseVideoServiceTest, AShowThatCannotPlayFailsInTheNextFrame) {
    const std::string notInitialized = std::string("error ") + HouseVideoService::NotInitializedMessage;
    const std::string alreadyShowing = std::string("error ") + HouseVideoService::AlreadyShowingMessage;
    {
        SCOPED_TRACE("before the service is initialised");
        SceneFixture fixture;
        fixture.GetScene().AddSystem<RewardedVideoSystem>();
        HouseVideoService service;
        RecordingListener listener;
        RewardedVideoService::SetCurrent(&service);
        service.SetListener(&listener);
        // No step separates Initialize from Show, so the show is judged while the service is still
        // uninitialised. The frame that follows completes the initialisation but does not rescue
        // the request.
        service.Initialize("1234567");
        EXPECT_FALSE(service.IsInitialized());
        EXPECT_FALSE(service.IsReady());
        service.Show("A");
        fixture.Step();
        EXPECT_TRUE(service.IsInitialized());
        EXPECT_FALSE(service.IsShowing()) << "initialised too late for that show";
        // A refused show makes two reports, the error with its reason and then a Failed finish, so
        // a caller waiting only for the finish still gets an answer.
        EXPECT_EQ(listener.Texts(), (Texts{notInitialized, "finish A Failed"}));
        // The service is local to this block and has no VideoFixture to unregister it.
        RewardedVideoService::SetCurrent(nullptr);
    }
    {
        SCOPED_TRACE("two shows in one frame");
        HouseFixture house;
        house.service.Show("A");
        // IsShowing is still false here, yet the second show is refused: a show that waits for its
        // frame already occupies the service.
        house.service.Show("B");
        house.fixture.Step();
        EXPECT_EQ(house.listener.Texts(), (Texts{"start A", alreadyShowing, "finish B Failed"}));
        EXPECT_EQ(house.service.ShowingPlacement(), "A");
    }
    {
        SCOPED_TRACE("a show while a clip plays");
        HouseFixture house;
        house.service.Show("A");
        // The first of these frames opens the clip and the other 59 play it.
        house.fixture.Step(60);
        house.service.Show("B");
        house.fixture.Step();
        // No "ready B" follows the failure, because A still holds the screen.
        EXPECT_EQ(house.listener.Texts(), (Texts{"start A", alreadyShowing, "finish B Failed"}));
        EXPECT_TRUE(house.service.IsShowing());
        // One second of A has been played by now, so 15 s more runs well past the 14 s it has
        // left.
        house.fixture.StepSeconds(15.0);
        EXPECT_EQ(house.listener.Texts().back(), "ready A") << "the first clip plays on to its end";
    }
}

TEST(HouseVideoServiceTest, AShowAskedForFromACallbackWaitsForTheNextFrame) {
    HouseFixture house;
    // Calls back into the service while it is delivering reports. The base class records first, so
    // the finish is logged before the new show is asked for, and the test on "A" keeps B's own
    // finish from asking again.
    struct ShowAgainOnFinish : RecordingListener {
        HouseVideoService* service = nullptr;
        void OnRewardedVideoFinish(const std::string& id, ShowResult result) override {
            RecordingListener::OnRewardedVideoFinish(id, result);
            if (id == "A")
                service->Show("B");
        }
    } listener;
    listener.service = &house.service;
    // Replaces the listener that the fixture registered, so house.listener hears nothing in this
    // test.
    house.service.SetListener(&listener);
    house.service.Show("A");
    // Half a second past the five-second limit, which leaves room for the opening frame.
    house.fixture.StepSeconds(5.5);
    ASSERT_TRUE(house.service.Skip());
    house.fixture.Step();
    // Show("B") was called during this frame's finish report, yet "ready A" still follows and
    // "start B" is absent. A request made in a callback must not join the batch being delivered.
    EXPECT_EQ(listener.Texts(), (Texts{"start A", "finish A Skipped", "ready A"}));
    house.fixture.Step();
    EXPECT_EQ(listener.Texts().back(), "start B");
}

TEST(HouseVideoServiceTest, AServiceGoneWithItsClipClosesItForWhoeverDrawsIt) {
    SceneFixture fixture;
    EventRecorder events;
    {
        HouseVideoService service;
        service.Initialize("1234567");
        // There is no video system in this scene, so the frames are played by hand: this one
        // completes the initialisation and the one after Show opens the clip.
        service.Advance(1.0f / 60);
        service.Show("A");
        service.Advance(1.0f / 60);
        ASSERT_TRUE(service.IsShowing());
    }
    // The service left its scope in mid-clip. Its destructor has to send the close event, or
    // whoever draws the clip would keep it on screen.
    EXPECT_EQ(events.Names({"onClipOpened", "onClipClosed"}),
              (std::vector<std::string>{"onClipOpened", "onClipClosed"}));
}

TEST(UnavailableVideoServiceTest, EveryShowFailsInTheNextFrame) {
    VideoFixture<UnavailableVideoService> unavailable;
    RewardedVideoService& service = unavailable.service;
    EXPECT_TRUE(service.IsInitialized());
    EXPECT_FALSE(service.IsSupported());
    EXPECT_FALSE(service.IsReady());
    service.Show("A");
    // Unlike the house service, this one does not refuse a second show as already showing: each
    // request gets its own error and Failed finish, in the order asked.
    service.Show("B");
    EXPECT_TRUE(unavailable.listener.calls.empty());
    const uint64_t showFrame = Time::frameCount();
    unavailable.fixture.Step();
    const std::string error = std::string("error ") + UnavailableVideoService::UnavailableMessage;
    EXPECT_EQ(unavailable.listener.Texts(), (Texts{error, "finish A Failed", error, "finish B Failed"}));
    for (const auto& call : unavailable.listener.calls) {
        EXPECT_EQ(call.frame, showFrame + 1);
        EXPECT_TRUE(call.onMainThread);
    }
    // Fifteen seconds of further frames bring no retry and no ready report.
    unavailable.fixture.Step(900);
    EXPECT_EQ(unavailable.listener.calls.size(), 4u);
}

TEST(RewardedVideoServiceTest, CallbacksGoToTheListenerOfTheMomentAndNoneAfterItIsRemoved) {
    VideoFixture<UnavailableVideoService> unavailable;
    unavailable.service.Show("A");
    // A's failure is still waiting at this point. The listener is looked up on delivery, not at
    // Show, so the reports reach nobody.
    unavailable.service.RemoveListener(&unavailable.listener);
    unavailable.fixture.Step();
    EXPECT_TRUE(unavailable.listener.calls.empty());
    EXPECT_EQ(unavailable.service.Listener(), nullptr);

    RecordingListener other;
    unavailable.service.SetListener(&other);
    unavailable.service.RemoveListener(&unavailable.listener); // not the one registered: no effect
    unavailable.service.Show("B");
    unavailable.fixture.Step();
    // Just B's error and finish. A's reports were used up in the frame without a listener and are
    // not kept for the next one.
    EXPECT_EQ(other.calls.size(), 2u);
}

TEST(RewardedVideoServiceTest, WithoutAServiceSetTheGameGetsAnUnavailableOneThatStartsOverWithEachScene) {
    // Outlives both scenes, so a callback that leaked from the first would be recorded here.
    RecordingListener listener;
    {
        SceneFixture fixture;
        RewardedVideoService& builtIn = RewardedVideoService::Current();
        EXPECT_NE(dynamic_cast<UnavailableVideoService*>(&builtIn), nullptr);
        builtIn.SetListener(&listener);
        // The scene ends without a step, leaving this failure undelivered. The step in the next
        // scene would expose it if it had survived.
        builtIn.Show("A");
    }
    SceneFixture next;
    EXPECT_EQ(RewardedVideoService::Current().Listener(), nullptr);
    next.GetScene().AddSystem<RewardedVideoSystem>();
    next.Step();
    EXPECT_TRUE(listener.calls.empty()) << "the last scene's callbacks are gone with it";
}

TEST(HouseVideoServiceTest, ReadsTheClipOrSaysWhyNot) {
    struct Case {
        const char* text;
        bool valid;
        HouseClip clip;
    };
    // Fields left out take the default 1. A level must be a whole number from 1 up, so 0 and 2.5
    // fail; a skill of 1.5 is out of range; and neither the string "7" nor true is converted to a
    // number.
    const Case cases[] = {
        {R"({"Level": 4, "Seed": -3, "BotSkill": 0.5})", true, {4, -3, 0.5f}},
        {"{}", true, {1, 1, 1.0f}},
        {"{\"Level\": ", false, {}},
        {"[1, 2]", false, {}},
        {R"({"Level": 0})", false, {}},
        {R"({"Level": 2.5})", false, {}},
        {R"({"Seed": "7"})", false, {}},
        {R"({"BotSkill": 1.5})", false, {}},
        {R"({"BotSkill": true})", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Result<HouseClip> clip = HouseVideoService::ParseClip(c.text);
        ASSERT_EQ(clip.Ok(), c.valid) << clip.Error();
        // A refused text has no clip to compare, but it must say why.
        if (!c.valid) {
            EXPECT_FALSE(clip.Error().empty());
            continue;
        }
        EXPECT_EQ(clip->Level, c.clip.Level);
        EXPECT_EQ(clip->Seed, c.clip.Seed);
        EXPECT_FLOAT_EQ(clip->BotSkill, c.clip.BotSkill);
    }
}

TEST(HouseVideoServiceTest, TheRunGetsTheHouseServiceUnlessVideosAreOffOrItsClipIsMissing) {
    // Checked first, so that a missing clip resource shows up here and not as a wrong service type
    // below.
    ASSERT_TRUE(HouseVideoService::LoadClip()) << HouseVideoService::LoadClip().Error();
    EXPECT_NE(dynamic_cast<HouseVideoService*>(CreateLocalVideoService(true).get()), nullptr);
    EXPECT_NE(dynamic_cast<UnavailableVideoService*>(CreateLocalVideoService(false).get()), nullptr);

    TempFolder emptyRoot;
    // The root is shared by the whole process, so it points at the empty folder only while the
    // service is made and is set again before the checks.
    Resources::SetRoot(emptyRoot.Path());
    LogCapture log;
    std::unique_ptr<RewardedVideoService> service = CreateLocalVideoService(true);
    Resources::SetRoot({});
    // A missing clip still yields a service, not null, so callers need no special case.
    EXPECT_NE(dynamic_cast<UnavailableVideoService*>(service.get()), nullptr);
    EXPECT_EQ(log.Count("Rewarded videos unavailable: no clip resource \"Videos/AttractClip\""), 1);
}

} // namespace
} // namespace quill
