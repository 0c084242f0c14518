// AdvertisingController in the game scene: it starts the service as its listener, shows the seven
// placements, reports to analytics, announces only videos watched to the end, and takes the
// remote placement ids when the game becomes ready.
#include "game/services/AdvertisingController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/services/AnalyticsService.h"
#include "engine/services/HouseVideoService.h"
#include "support/EventRecorder.h"
#include "support/GameFixture.h"

#include <gtest/gtest.h>

namespace quill {
namespace {

using Lines = std::vector<std::string>;

// A service whose state the test sets; it records what it is asked and calls back only when the
// test makes it.
class ScriptedVideoService : public RewardedVideoService {
public:
    // Notes whether a listener was already set at the moment of the call, which lets a test check
    // the order of registering and initialising from the recorded text alone.
    void Initialize(const std::string& gameId) override {
        calls.push_back(std::string(Listener() ? "initialize with listener " : "initialize ") + gameId);
    }
    void Show(const std::string& placementId) override { calls.push_back("show " + placementId); }
    bool IsInitialized() const override { return initialized; }
    bool IsSupported() const override { return supported; }
    bool IsReady() const override { return ready; }
    void Advance(float) override {}

    bool initialized = true, supported = true, ready = true;
    Lines calls;
};

class RecordingAnalytics : public AnalyticsService {
public:
    // Becomes the current analytics as soon as it is built, so it has to be created before the
    // scene whose events it should catch.
    RecordingAnalytics() { SetCurrent(this); }
    void Send(std::string_view name, const AnalyticsParameters& parameters) override {
        sent.push_back(Describe(name, parameters));
    }
    Lines sent;
};

// The game scene with `Service` current, built after it so the controller finds it.
template <class Service>
struct AdvertisingFixture {
    explicit AdvertisingFixture(const std::string& extraSettings = "")
        : installed(&service), game(GameSettings("", "", extraSettings)) {}

    AdvertisingController& Controller() { return *AdvertisingController::Instance; }

    RecordingAnalytics analytics;
    Service service;
    // Members are built in the order they are declared: the service, then this guard that makes it
    // current, then the game. They are destroyed in reverse, so the controller leaves while the
    // service still exists, and the pointer is cleared before the service goes.
    struct Installed {
        explicit Installed(RewardedVideoService* service) { RewardedVideoService::SetCurrent(service); }
        ~Installed() { RewardedVideoService::SetCurrent(nullptr); }
    } installed;
    GameFixture game;
};

// The events the advertising controller sends itself; the screens report the rewards they grant.
Lines ShowReports(const Lines& sent) {
    // Keeps the events whose name starts with "show_adplacement", so the "_error" and "_failed"
    // variants stay in too.
    Lines own;
    for (const std::string& event : sent)
        if (event.rfind("show_adplacement", 0) == 0)
            own.push_back(event);
    return own;
}

// Lists the id fields an announced video can be compared with. A placement field left out here
// would make a matching id look as if no offer held it.
std::vector<std::string> PlacementFields(const AdvertisingController& controller) {
    return {controller.BUY_LIVES,         controller.GAME_OVER_BUY_LIVES,   controller.UPSELL_BUY_LIVES,
            controller.DAILY_POWER_UP,    controller.POWER_UP_STARTER_PACK, controller.UPSELL_POWERUP_EARNRATE,
            controller.UPSELL_CHOOSE_DOOR};
}

TEST(AdvertisingControllerTest, RegistersAsTheListenerThenInitialisesTheServiceOnce) {
    AdvertisingFixture<ScriptedVideoService> ads;
    ASSERT_NE(AdvertisingController::Instance, nullptr);
    EXPECT_EQ(ads.service.Listener(), AdvertisingController::Instance);
    // Comparing the whole list checks three things: the listener was set before the call, the
    // default game id was used, and there was just one call.
    EXPECT_EQ(ads.service.calls,
              Lines{std::string("initialize with listener ") + AdvertisingController::DefaultGameId});

    // A second controller loses the single-instance claim before it could take the service.
    GameObject* second = ads.game.Fixture().CreateObject("SecondAdvertisingController");
    second->AddComponent<AdvertisingController>();
    ads.game.Step();
    EXPECT_EQ(ads.service.Listener(), AdvertisingController::Instance);
    EXPECT_EQ(ads.service.calls.size(), 1u);
}

TEST(AdvertisingControllerTest, EachOfferShowsItsPlacementAndReportsTheServiceState) {
    AdvertisingFixture<ScriptedVideoService> ads;
    AdvertisingController& controller = ads.Controller();
    const std::vector<std::pair<void (AdvertisingController::*)(), const char*>> offers{
        {&AdvertisingController::ShowBuyLivesRewardedVideo, "BuyLivesRewardedVideo"},
        {&AdvertisingController::ShowGameOverBuyLivesRewardedVideo, "GameOverLivesRewardedVideo"},
        {&AdvertisingController::ShowUpsellBuyLivesRewardedVideo, "UpsellBuyLivesRewardedVideo"},
        {&AdvertisingController::ShowDailyPowerUpRewardedVideo, "DailyPowerUpRewardedVideo"},
        {&AdvertisingController::ShowPowerUpStarterPackRewardedVideo, "PowerUpStarterPackRewardedVideo"},
        {&AdvertisingController::ShowUpsellPowerUpEarnRate, "UpsellPowerUpEarnRateRewardedVideo"},
        {&AdvertisingController::ShowUpsellChooseDoor, "UpsellChooseDoorRewardedVideo"},
    };
    // A service that is not ready does not hold the show back: the controller still asks for the
    // video and leaves the outcome to the service's callbacks.
    ads.service.ready = false; // reported as the service has it, whatever it is
    for (const auto& [show, placement] : offers) {
        SCOPED_TRACE(placement);
        // Without clearing, the list would still hold the initialise call or the offer before this
        // one.
        ads.service.calls.clear();
        ads.analytics.sent.clear();
        (controller.*show)();
        EXPECT_EQ(ads.service.calls, Lines{std::string("show ") + placement});
        EXPECT_EQ(ads.analytics.sent, Lines{std::string("show_adplacement {placementId: \"") + placement +
                                            "\", isInitialized: true, isSupported: true, isReady: false}"});
    }
}

TEST(AdvertisingControllerTest, EachCallbackDoesWhatItsResultCallsFor) {
    AdvertisingFixture<ScriptedVideoService> ads;
    // The test speaks to the controller through the same interface as a real service, so each
    // result can be produced without playing a clip.
    RewardedVideoListener& listener = *ads.service.Listener();
    struct Case {
        const char* name;
        std::function<void()> callback;
        Lines analytics;
        const char* completed; // the event's argument, or null when it is not raised
    };
    // Only Finished raises the completion event. Errors and failures go to analytics instead, and
    // a skipped video does neither, so a player who leaves early is granted nothing and no failure
    // is reported.
    const std::vector<Case> cases{
        {"ready", [&] { listener.OnRewardedVideoReady("BuyLivesRewardedVideo"); }, {}, nullptr},
        {"start", [&] { listener.OnRewardedVideoStart("BuyLivesRewardedVideo"); }, {}, nullptr},
        {"error",
         [&] { listener.OnRewardedVideoError("no fill"); },
         {"show_adplacement_error {message: \"no fill\"}"},
         nullptr},
        {"failed",
         [&] { listener.OnRewardedVideoFinish("BuyLivesRewardedVideo", ShowResult::Failed); },
         {"show_adplacement_failed {placementId: \"BuyLivesRewardedVideo\"}"},
         nullptr},
        {"skipped", [&] { listener.OnRewardedVideoFinish("BuyLivesRewardedVideo", ShowResult::Skipped); }, {}, nullptr},
        {"finished",
         [&] { listener.OnRewardedVideoFinish("BuyLivesRewardedVideo", ShowResult::Finished); },
         {},
         "\"BuyLivesRewardedVideo\""},
        // No field holds it, so no screen grants anything, but the event still goes out.
        {"finished, unknown placement",
         [&] { listener.OnRewardedVideoFinish("Elsewhere", ShowResult::Finished); },
         {},
         "\"Elsewhere\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ads.analytics.sent.clear();
        // Built anew for each case, so that an event from an earlier callback is not counted.
        EventRecorder events;
        c.callback();
        // A finished video makes the screens grant their reward and send events of their own, so
        // only the controller's reports are compared.
        EXPECT_EQ(ShowReports(ads.analytics.sent), c.analytics);
        EXPECT_EQ(events.Count("onRewardedVideoComplete"), c.completed ? 1 : 0);
        if (c.completed) {
            EXPECT_EQ(events.LastArguments("onRewardedVideoComplete"), c.completed);
        }
    }
}

TEST(AdvertisingControllerTest, ARemotePlacementIdReplacesTheOldOneWhichThenGrantsNothing) {
    // The first value is a string and replaces the field; the second is a number, so that field
    // keeps its default. One unusable value does not stop the other from being taken.
    AdvertisingFixture<ScriptedVideoService> ads(R"("BuyLivesRewardedVideoPlacementId": "BuyLives_v2",
        "UpsellChooseDoorRewardedVideoPlacementId": 12)");
    AdvertisingController& controller = ads.Controller();
    EXPECT_EQ(controller.BUY_LIVES, "BuyLives_v2");
    EXPECT_EQ(controller.UPSELL_CHOOSE_DOOR, "UpsellChooseDoorRewardedVideo") << "not a string: kept";
    controller.ShowBuyLivesRewardedVideo();
    EXPECT_EQ(ads.service.calls.back(), "show BuyLives_v2");

    // A video shown before the change finishes under the old id: it is announced, but no offer
    // holds that id any more, so a listener comparing with the fields grants nothing.
    std::vector<std::string> matched;
    // The probe does what a screen does: it compares the announced id with the fields as they are
    // when the event arrives, not as they were when the video was shown.
    HandlerId probe = AdvertisingController::onRewardedVideoComplete.Add([&](const std::string& id) {
        for (const std::string& field : PlacementFields(*AdvertisingController::Instance))
            if (id == field)
                matched.push_back(field);
    });
    ads.service.Listener()->OnRewardedVideoFinish("BuyLivesRewardedVideo", ShowResult::Finished);
    EXPECT_TRUE(matched.empty());
    ads.service.Listener()->OnRewardedVideoFinish("BuyLives_v2", ShowResult::Finished);
    // The list holds exactly one entry, so the new id belongs to a single offer and one video
    // cannot grant two rewards.
    EXPECT_EQ(matched, Lines{"BuyLives_v2"});
    // The event is static and outlives this test, while the probe refers to the local `matched`,
    // so it has to be removed before that list is gone.
    AdvertisingController::onRewardedVideoComplete.Remove(probe);
}

TEST(AdvertisingControllerTest, AnEmptyOrSharedRemoteIdIsRefusedWithOneLineEach) {
    // The capture starts before the fixture is built, because the ids are taken and refused while
    // the game becomes ready inside its constructor.
    LogCapture log;
    // The upsell takes the buy-lives id (refused), the door takes the earn-rate id that the
    // earn-rate offer gives up in the same fetch (accepted), the daily prize is emptied (refused).
    AdvertisingFixture<ScriptedVideoService> ads(R"("UpsellBuyLivesRewardedVideoPlacementId": "BuyLivesRewardedVideo",
        "UpsellPowerUpEarnRateRewardedVideoPlacementId": "EarnRate_v2",
        "UpsellChooseDoorRewardedVideoPlacementId": "UpsellPowerUpEarnRateRewardedVideo",
        "DailyPowerUpRewardedVideoPlacementId": "")");
    const AdvertisingController& controller = ads.Controller();
    EXPECT_EQ(controller.UPSELL_BUY_LIVES, "UpsellBuyLivesRewardedVideo");
    EXPECT_EQ(controller.UPSELL_POWERUP_EARNRATE, "EarnRate_v2");
    // An id counts as shared by comparing the offers after the whole fetch, not one by one against
    // the old values. The earn-rate offer moves to "EarnRate_v2", which leaves its former id free
    // for the door.
    EXPECT_EQ(controller.UPSELL_CHOOSE_DOOR, "UpsellPowerUpEarnRateRewardedVideo");
    EXPECT_EQ(controller.DAILY_POWER_UP, "DailyPowerUpRewardedVideo");
    EXPECT_EQ(log.Count("Remote UpsellBuyLivesRewardedVideoPlacementId \"BuyLivesRewardedVideo\" is another "
                        "offer's placement too; keeping \"UpsellBuyLivesRewardedVideo\""),
              1);
    EXPECT_EQ(log.Count("Remote DailyPowerUpRewardedVideoPlacementId is empty; keeping \"DailyPowerUpRewardedVideo\""),
              1);
    // Two lines in all: the accepted changes and the placements the settings do not mention log
    // nothing of this kind.
    EXPECT_EQ(log.Count("Remote "), 2);
}

TEST(AdvertisingControllerTest, WithTheHouseServiceAShowBeforeItIsInitialisedIsReportedAndFails) {
    RecordingAnalytics analytics;
    HouseVideoService service;
    // The service is installed by hand and the bare scene fixture is used, because the show has to
    // be requested before the first frame has run.
    RewardedVideoService::SetCurrent(&service);
    {
        SceneFixture fixture;
        fixture.BuildGame(); // the controller initialises the service; that completes in frame 1
        AdvertisingController::Instance->ShowBuyLivesRewardedVideo();
        // The show is reported at once with the state at that moment, so initialised is still
        // false even though the service is ready for use one step later.
        EXPECT_EQ(analytics.sent, Lines{"show_adplacement {placementId: \"BuyLivesRewardedVideo\", isInitialized: "
                                        "false, isSupported: true, isReady: false}"});
        fixture.Step();
        // The service answers in the following frame, with the error first and the failure of the
        // placement after it. Reusing the first entry says that it is unchanged and that exactly
        // two lines were added.
        EXPECT_EQ(analytics.sent,
                  (Lines{analytics.sent[0], "show_adplacement_error {message: \"Rewarded videos are not initialized\"}",
                         "show_adplacement_failed {placementId: \"BuyLivesRewardedVideo\"}"}));
        EXPECT_TRUE(service.IsInitialized());
    }
    // The inner block has destroyed the scene while the service is still alive. A listener left
    // behind here would point to a destroyed controller.
    EXPECT_EQ(service.Listener(), nullptr) << "the controller leaves with its scene";
    // The service is a local of this test, so the current pointer must be cleared before it goes
    // out of scope.
    RewardedVideoService::SetCurrent(nullptr);
}

TEST(AdvertisingControllerTest, InTheGameAHouseClipWatchedToTheEndAnnouncesItsPlacement) {
    AdvertisingFixture<HouseVideoService> ads;
    EventRecorder events;
    ads.Controller().ShowDailyPowerUpRewardedVideo();
    // Stepping for exactly the clip's length does not complete it; the two further frames below
    // let it close and announce the result.
    ads.game.StepSeconds(HouseVideoService::ClipSeconds);
    EXPECT_EQ(events.Count("onRewardedVideoComplete"), 0);
    ads.game.Step(2);
    // The order matters as well as the presence: the clip is closed before the reward is
    // announced, so the screens grant it with the clip already gone.
    EXPECT_EQ(events.Names({"onClipOpened", "onClipClosed", "onRewardedVideoComplete"}),
              (Lines{"onClipOpened", "onClipClosed", "onRewardedVideoComplete"}));
    EXPECT_EQ(events.LastArguments("onRewardedVideoComplete"), "\"DailyPowerUpRewardedVideo\"");
    EXPECT_EQ(ShowReports(ads.analytics.sent).size(), 1u) << "only the show was reported";
}

} // namespace
} // namespace quill
