// The outside kits' start-up (the analytics SDK's dependency check, the social SDK's
// initialisation and app activation), the player's usage-statistics choice that gates what leaves
// the device, with its switch on the settings panel, and the social links of the main menu.
#include "game/services/AnalyticsSdkStarter.h"
#include "game/services/SocialMediaController.h"
#include "game/services/SocialSdkStarter.h"
#include "game/services/UsageStatisticsController.h"

#include "engine/core/ActionRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/WebPageOpener.h"
#include "engine/services/AnalyticsSdk.h"
#include "engine/services/SocialSdk.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/screens/UIController.h"
#include "game/screens/UsageStatisticsToggle.h"
#include "support/GameFixture.h"
#include "support/RecordingAnalytics.h"
#include "support/SceneFixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace quill {
namespace {

using Lines = std::vector<std::string>;

// Each fake is current while it lives and writes what it is asked into one journal.
class FakeAnalyticsSdk : public AnalyticsSdk {
public:
    explicit FakeAnalyticsSdk(Lines& journal) : journal(journal) { SetCurrent(this); }
    ~FakeAnalyticsSdk() override { SetCurrent(nullptr); }
    // Parks the callback instead of answering, so a test can look at the journal between the
    // question and the answer. Advance delivers the answer later, with whatever `status` holds by
    // then.
    void CheckAndFixDependencies(DependencyCallback done) override {
        journal.push_back("check dependencies");
        pending = std::move(done);
    }
    void SetAnalyticsCollectionEnabled(bool enabled) override {
        collecting = enabled;
        journal.push_back(enabled ? "collection on" : "collection off");
    }
    bool IsAnalyticsCollectionEnabled() const override { return collecting; }
    void Advance() override {
        // The exchange empties `pending` before the callback runs. A second Advance therefore
        // answers nothing, and a callback that asked again would have its new request kept rather
        // than wiped.
        if (pending)
            std::exchange(pending, {})(status);
    }

    // Read when Advance runs, not when the check is requested, so a test must set it before
    // advancing.
    DependencyStatus status = DependencyStatus::Available;
    bool collecting = false;

private:
    Lines& journal;
    DependencyCallback pending;
};

class FakeSocialSdk : public SocialSdk {
public:
    explicit FakeSocialSdk(Lines& journal) : journal(journal) { SetCurrent(this); }
    ~FakeSocialSdk() override { SetCurrent(nullptr); }
    bool IsInitialized() const override { return initialized; }
    // Like the analytics fake, it holds the callback until Advance, so no outcome is reported from
    // inside the call itself.
    void Initialize(std::function<void()> done) override {
        journal.push_back("initialize");
        pending = std::move(done);
    }
    void ActivateApp() override { journal.push_back("activate"); }
    void SetAdvertiserTrackingEnabled(bool enabled) override {
        tracking = enabled;
        journal.push_back(enabled ? "tracking on" : "tracking off");
    }
    bool IsAdvertiserTrackingEnabled() const override { return tracking; }
    void Advance() override {
        // With nothing requested, `initialized` is left alone. A case that starts with the SDK up
        // stays up when it is advanced.
        if (!pending)
            return;
        // The outcome is stored before the callback runs, because the callback carries no result
        // and its receiver can learn of success or failure only through IsInitialized.
        initialized = initializes;
        std::exchange(pending, {})();
    }

    bool initialized = false;
    // False makes a requested initialisation fail: the callback still runs, but IsInitialized
    // stays false.
    bool initializes = true;
    bool tracking = false;

private:
    Lines& journal;
    std::function<void()> pending;
};

class RecordingOpener : public WebPageOpener {
public:
    explicit RecordingOpener(Lines& journal) : journal(journal) { SetCurrent(this); }
    ~RecordingOpener() override { SetCurrent(nullptr); }

protected:
    // Journals the address in place of showing a page. A refused address leaves no entry here,
    // which the last test of this group relies on to tell refusal from opening.
    bool OpenAllowed(const std::string& url) override {
        journal.push_back("open " + url);
        return true;
    }

private:
    Lines& journal;
};

// Writes `text` as the usage-statistics file of the data folder in use.
void WriteChoiceFile(const std::string& text) {
    // An output stream creates a file but not its folders, so the parent must exist before the
    // write.
    std::filesystem::create_directories(UsageStatisticsController::FilePath().parent_path());
    std::ofstream(UsageStatisticsController::FilePath()) << text;
}

// Reads the file whole, line end included, so a test can compare the exact text. A file that can't
// be opened yields an empty string.
std::string ReadChoiceFile() {
    std::ifstream file(UsageStatisticsController::FilePath());
    return std::string(std::istreambuf_iterator<char>(file), {});
}

// Each case sets the dependency status and the player's choice, creates the starter, then advances
// the fake once to deliver the answer.
TEST(ServicesStartUpTest, TheAnalyticsSdkIsCheckedAndCollectsOnlyWithThePlayersChoice) {
    struct Case {
        DependencyStatus status;
        bool allowed;
    };
    const Case cases[] = {{DependencyStatus::Available, false},
                          {DependencyStatus::Available, true},
                          {DependencyStatus::UnavailableMissing, true}};
    for (const Case& c : cases) {
        // The journal is declared before the fake that refers to it, and the fixture after both,
        // so on the way out the scene goes first and the journal last.
        Lines journal;
        FakeAnalyticsSdk sdk(journal);
        sdk.status = c.status;
        SceneFixture fixture;
        // The controller and its choice have to be in place before the starter exists, since the
        // starter passes that choice on to the SDK.
        fixture.CreateObject("UsageStatisticsController")
            ->AddComponent<UsageStatisticsController>()
            ->AllowUsageStatistics = c.allowed;
        // Drops whatever creating the controller wrote, so the comparisons below see just the
        // starter's own calls.
        journal.clear();
        LogCapture log;
        auto* starter = fixture.CreateObject("AnalyticsSdkStarter")->AddComponent<AnalyticsSdkStarter>();
        EXPECT_EQ(journal, Lines{"check dependencies"}) << "asked at once, on creation";
        sdk.Advance();
        const bool available = c.status == DependencyStatus::Available;
        EXPECT_EQ(starter->CanUse, available);
        EXPECT_EQ(starter->App, available ? AnalyticsSdkStarter::DefaultApp : "");
        EXPECT_EQ(log.Count("Could not resolve all analytics SDK dependencies: UnavailableMissing"), available ? 0 : 1);
        // The choice is handed over after the check has answered, and also when the check failed:
        // the third case ends with CanUse false and App empty, yet still expects "collection on".
        EXPECT_EQ(journal, (Lines{"check dependencies", c.allowed ? "collection on" : "collection off"}));
    }
}

// Compares the whole journal, so the order counts too: the tracking choice has to reach the SDK
// before the activation is signalled.
TEST(ServicesStartUpTest, TheSocialSdkSignalsTheAppsActivationAndTracksOnlyWithThePlayersChoice) {
    struct Case {
        const char* name;
        bool initialized;
        bool initializes;
        bool allowed;
        Lines journal;
        int errors;
    };
    // An SDK that is already up gets neither "initialize" nor a tracking line, even with the
    // choice allowed. A failed one stops after "initialize" and logs a single error, with no
    // activation.
    const Case cases[] = {
        {"already up", true, true, true, {"activate"}, 0},
        {"comes up, not allowed", false, true, false, {"initialize", "tracking off", "activate"}, 0},
        {"comes up, allowed", false, true, true, {"initialize", "tracking on", "activate"}, 0},
        {"fails", false, false, true, {"initialize"}, 1},
    };
    for (const Case& c : cases) {
        Lines journal;
        FakeSocialSdk sdk(journal);
        sdk.initialized = c.initialized;
        sdk.initializes = c.initializes;
        SceneFixture fixture;
        fixture.CreateObject("UsageStatisticsController")
            ->AddComponent<UsageStatisticsController>()
            ->AllowUsageStatistics = c.allowed;
        journal.clear();
        LogCapture log;
        fixture.CreateObject("SocialSdkStarter")->AddComponent<SocialSdkStarter>();
        // Delivers the pending initialisation. In the "already up" case nothing is pending, and
        // the activation must have been journaled on creation.
        sdk.Advance();
        EXPECT_EQ(journal, c.journal) << c.name;
        EXPECT_EQ(log.Count("Failed to initialize the social SDK"), c.errors) << c.name;
    }
}

// The game with the fakes, tapping through the input layer.
struct Services {
    explicit Services(std::filesystem::path dataDir = {}, const GameSettings& settings = {})
        : analyticsSdk(journal), socialSdk(journal), opener(journal) {
        // Built in the body, after the fakes have made themselves current, so the game finds them
        // during its own start-up.
        game = std::make_unique<GameFixture>(settings, 1, std::move(dataDir));
        game->Fixture().GetScene().GetSystem<InputSystem>()->SetSource(&finger);
        game->StepSeconds(0.4);
    }

    // A failed ASSERT here leaves Tap but not the calling test, which carries on with its next
    // check.
    void Tap(const std::string& name) {
        GameObject* object = game->Fixture().GetScene().FindObject(name);
        ASSERT_NE(object, nullptr) << name;
        ASSERT_TRUE(object->ActiveInHierarchy()) << name;
        // Layout runs first so that the rectangle used for the press matches the present state of
        // the scene.
        game->Fixture().GetScene().GetSystem<UiSystem>()->Layout();
        finger.Press(object->GetComponent<RectTransform>()->ScreenRect().Center());
        // One frame with the finger down and another after its release, so the input layer sees
        // both edges of the tap.
        game->Step();
        finger.Release();
        game->Step();
    }

    // Looks the switch up afresh on each call. The result is dereferenced unchecked, so the scene
    // must hold the object.
    UsageStatisticsToggle& Toggle() {
        return *game->Fixture().GetScene().FindObject("UsageStatisticsToggle")->GetComponent<UsageStatisticsToggle>();
    }
    float KnobX() { return Toggle().Knob->AnchoredPosition().x; }

    // Declared first because the fakes below keep references to it; it has to be built before them
    // and destroyed after them.
    Lines journal;
    RecordingAnalytics analytics;
    FakeAnalyticsSdk analyticsSdk;
    FakeSocialSdk socialSdk;
    RecordingOpener opener;
    ScriptedInput finger;
    // Declared last so that it is destroyed first, while the fakes and the scripted finger it uses
    // still exist.
    std::unique_ptr<GameFixture> game;
};

// Runs two games one after the other on the same folder, turning the choice on in the first and
// off in the second, then reads the file that is left.
TEST(ServicesStartUpTest, UsageStatisticsStayOffUntilThePlayerTurnsThemOnAndTheChoiceIsKept) {
    TempFolder folder;
    {
        Services first(folder.Path());
        UsageStatisticsController& choice = *UsageStatisticsController::Instance;
        EXPECT_FALSE(choice.AllowUsageStatistics);
        EXPECT_FALSE(first.analyticsSdk.collecting);
        EXPECT_FALSE(first.socialSdk.tracking);
        Lines permissions;
        // The sink writes to a local vector by reference, so it must be removed before that vector
        // goes out of scope.
        choice.SetUploadPermissionSink([&](bool allowed) { permissions.push_back(allowed ? "upload" : "no upload"); });
        EXPECT_EQ(permissions, Lines{"no upload"}) << "told at once";

        // Tap refuses an inactive object, so the pause action and 0.4 seconds of frames come
        // before the switch is used.
        UIController::Instance->PauseButtonAction();
        first.game->StepSeconds(0.4);
        EXPECT_FLOAT_EQ(first.KnobX(), first.Toggle().KnobOffX);
        first.Tap("UsageStatisticsToggle");
        EXPECT_TRUE(choice.AllowUsageStatistics);
        EXPECT_EQ(permissions, (Lines{"no upload", "upload"}));
        EXPECT_TRUE(first.analyticsSdk.collecting);
        EXPECT_TRUE(first.socialSdk.tracking);
        EXPECT_FLOAT_EQ(first.KnobX(), first.Toggle().KnobOnX);
        // `permissions` is destroyed before `first`, so a sink still set while the game shuts down
        // could write to a dead vector.
        choice.SetUploadPermissionSink({});
    }
    {
        // A new game on the same folder must find the choice saved by the first one and pass it to
        // both SDKs without a tap.
        Services second(folder.Path());
        EXPECT_TRUE(UsageStatisticsController::Instance->AllowUsageStatistics);
        EXPECT_TRUE(second.analyticsSdk.collecting);
        EXPECT_TRUE(second.socialSdk.tracking);
        // Toggles through the registered action name instead of a tap. Both SDKs must follow
        // within the call, while the knob is compared after a further frame.
        ASSERT_TRUE(ActionRegistry::Run("UsageStatisticsController.ToggleUsageStatistics"));
        EXPECT_FALSE(second.analyticsSdk.collecting);
        EXPECT_FALSE(second.socialSdk.tracking);
        second.game->Step();
        EXPECT_FLOAT_EQ(second.KnobX(), second.Toggle().KnobOffX) << "the switch follows the choice";
    }
    // FilePath depends on the data folder in use, and the second game is gone by now, so this
    // fixture puts the shared folder back in use for the read.
    SceneFixture reader(1, {}, folder.Path());
    EXPECT_EQ(ReadChoiceFile(), "{\"allowAnonymousUsageStatistics\": false}\n");
}

TEST(ServicesStartUpTest, AChoiceFileThatSaysNothingUsableCountsAsOffWithOneLine) {
    // In order: cut-off JSON, a missing key, a value of the wrong type, an array in place of an
    // object, and a valid "true" in a file longer than MaxFileSize.
    const std::string cases[] = {
        "{\"allowAnonymousUsageStatistics\": true",
        "{}",
        "{\"allowAnonymousUsageStatistics\": \"yes\"}",
        "[true]",
        "{\"allowAnonymousUsageStatistics\": true, \"pad\": \"" +
            std::string(UsageStatisticsController::MaxFileSize, 'x') + "\"}",
    };
    for (const std::string& text : cases) {
        SceneFixture fixture;
        // Written after the fixture has set the data folder and before the controller is created,
        // as the controller takes its choice from the file on creation.
        WriteChoiceFile(text);
        LogCapture log;
        fixture.CreateObject("UsageStatisticsController")->AddComponent<UsageStatisticsController>();
        EXPECT_FALSE(UsageStatisticsController::IsAllowed()) << text.substr(0, 60);
        // Exactly one line per bad file. The message shows the first 60 characters, which keeps
        // the padded case readable.
        EXPECT_EQ(log.Count("usage statistics stay off"), 1) << text.substr(0, 60);
    }
}

TEST(ServicesStartUpTest, TheMainMenusSocialButtonsReportAndOpenTheirPages) {
    Services s;
    const std::pair<const char*, std::string> buttons[] = {
        {"MainMenu_FacebookButton", "mainmenu_facebook_click"},
        {"MainMenu_InstagramButton", "mainmenu_instagram_click"},
        {"MainMenu_TwitterButton", "mainmenu_twitter_click"},
    };
    const SocialMediaController& links = *SocialMediaController::Instance;
    // In the same order as `buttons`, since the loop pairs the two arrays by index.
    const std::string pages[] = {links.FacebookUrl, links.InstagramUrl, links.TwitterUrl};
    for (size_t i = 0; i < std::size(buttons); ++i) {
        s.journal.clear();
        s.analytics.sent.clear();
        s.Tap(buttons[i].first);
        // The sent line is the event name followed by its parameters, and "{}" means the click
        // carries none.
        EXPECT_EQ(s.analytics.sent, Lines{buttons[i].second + " {}"});
        EXPECT_EQ(s.journal, Lines{"open " + pages[i]});
        // A search from the end limited to position 0 can match only at the start, so this is a
        // prefix test.
        EXPECT_EQ(pages[i].rfind("https://", 0), 0u);
    }
}

TEST(ServicesStartUpTest, RemotePageAddressesReplaceTheBuiltInOnesAndOnlyHttpsIsOpened) {
    // The remote settings are given as bare members without outer braces. They replace two
    // addresses, one acceptable and one with a scheme that must be refused.
    Services s({}, GameSettings("", "", R"json("SocialMedia_FacebookUrl": "https://pages.example/ours",
                                              "SocialMedia_TwitterUrl": "javascript:alert(1)")json"));
    LogCapture log;
    SocialMediaController& links = *SocialMediaController::Instance;
    s.journal.clear();
    links.OpenFacebook();
    links.OpenTwitter();
    // A single entry shows that the second address was turned down before it reached the opener's
    // OpenAllowed.
    EXPECT_EQ(s.journal, Lines{"open https://pages.example/ours"});
    EXPECT_EQ(log.Count("Web page refused, not a well-formed https:// address: \"javascript:alert(1)\""), 1);
    EXPECT_EQ(s.analytics.Named("mainmenu_twitter_click").size(), 1u) << "the click is reported all the same";
}

} // namespace
} // namespace quill
