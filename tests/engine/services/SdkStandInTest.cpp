/*
 * Checks the local analytics and social SDKs, which answer through callbacks in a later frame and
 * send nothing. Some tests let SdkSystem drive the current SDKs through scene steps; others build
 * an SDK and call Advance themselves to reach its failure settings. The current SDKs are shared
 * state: a new scene brings fresh ones, dropping settings and waiting callbacks, and a destroyed
 * SDK gives its place back to the built-in one.
 */
#include "engine/services/LocalAnalyticsSdk.h"
#include "engine/services/LocalSocialSdk.h"
#include "engine/services/SdkSystem.h"

#include "engine/core/Log.h"
#include "support/SceneFixture.h"

#include <gtest/gtest.h>

#include <optional>

namespace quill {
namespace {

TEST(SdkStandInTest, TheAnalyticsSdkAnswersItsCheckInTheNextFrame) {
    SceneFixture fixture;
    fixture.GetScene().AddSystem<SdkSystem>();
    AnalyticsSdk& sdk = AnalyticsSdk::Current();
    std::optional<DependencyStatus> answer;
    sdk.CheckAndFixDependencies([&](DependencyStatus status) {
        answer = status;
        // A check asked for from the answer waits for the next frame too.
        sdk.CheckAndFixDependencies([&](DependencyStatus) { answer.reset(); });
    });
    EXPECT_FALSE(answer) << "never inside the call";
    fixture.Step();
    EXPECT_EQ(answer, DependencyStatus::Available);
    // Delivers the check asked for inside the first answer; its callback empties the optional
    // again.
    fixture.Step();
    EXPECT_FALSE(answer);

    LogCapture log;
    EXPECT_FALSE(sdk.IsAnalyticsCollectionEnabled());
    sdk.SetAnalyticsCollectionEnabled(true);
    // Setting the value it already has logs nothing, hence one line for two calls.
    sdk.SetAnalyticsCollectionEnabled(true);
    EXPECT_TRUE(sdk.IsAnalyticsCollectionEnabled());
    EXPECT_EQ(log.Count("Analytics SDK (local stand-in): collection on"), 1);
}

TEST(SdkStandInTest, AFailingAnalyticsSdkReportsItsStatus) {
    LocalAnalyticsSdk sdk;
    sdk.SetDependencyStatus(DependencyStatus::UnavailableMissing);
    std::optional<DependencyStatus> answer;
    sdk.CheckAndFixDependencies([&](DependencyStatus status) { answer = status; });
    EXPECT_EQ(sdk.PendingChecks(), 1u);
    sdk.Advance();
    EXPECT_EQ(answer, DependencyStatus::UnavailableMissing);
    EXPECT_STREQ(ToString(*answer), "UnavailableMissing");
}

TEST(SdkStandInTest, TheSocialSdkInitialisesInTheNextFrameAndOnlyRecordsWhatItIsTold) {
    SceneFixture fixture;
    fixture.GetScene().AddSystem<SdkSystem>();
    SocialSdk& sdk = SocialSdk::Current();
    std::optional<bool> initializedInCallback;
    // Reads the flag from inside the callback: it must already be true when the callback runs, not
    // just after the frame.
    sdk.Initialize([&] { initializedInCallback = sdk.IsInitialized(); });
    EXPECT_FALSE(sdk.IsInitialized());
    EXPECT_FALSE(initializedInCallback);
    fixture.Step();
    EXPECT_EQ(initializedInCallback, true);

    LogCapture log;
    sdk.ActivateApp();
    sdk.ActivateApp();
    sdk.SetAdvertiserTrackingEnabled(false);
    sdk.SetAdvertiserTrackingEnabled(true);
    EXPECT_TRUE(sdk.IsAdvertiserTrackingEnabled());
    EXPECT_EQ(static_cast<LocalSocialSdk&>(sdk).ActivationCount(), 2);
    // Four calls, two lines: the repeated activation is counted but not logged again, and turning
    // tracking on logs nothing.
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{
                               "Social SDK (local stand-in): app activation recorded, nothing sent",
                               "Social SDK (local stand-in): advertiser tracking off recorded, nothing sent"}));
}

TEST(SdkStandInTest, AFailingSocialSdkStillAnswersButStaysUninitialised) {
    LocalSocialSdk sdk;
    sdk.SetFailsToInitialize(true);
    bool answered = false;
    sdk.Initialize([&] { answered = true; });
    sdk.Advance();
    // Callers waiting for the callback are not left hanging by a failure; they must ask
    // IsInitialized for the outcome.
    EXPECT_TRUE(answered);
    EXPECT_FALSE(sdk.IsInitialized());
}

TEST(SdkStandInTest, EverySceneStartsWithFreshStandInsAndASetSdkIsUsedUntilItIsGone) {
    {
        SceneFixture fixture;
        SocialSdk::Current().Initialize({});
        SocialSdk::Current().Advance();
        AnalyticsSdk::Current().SetAnalyticsCollectionEnabled(true);
        // Left waiting when its scene ends; it would fail the test if a later step delivered it.
        AnalyticsSdk::Current().CheckAndFixDependencies([](DependencyStatus) { FAIL() << "from an old scene"; });
    }
    SceneFixture fixture;
    fixture.GetScene().AddSystem<SdkSystem>();
    fixture.Step();
    EXPECT_FALSE(SocialSdk::Current().IsInitialized());
    EXPECT_FALSE(AnalyticsSdk::Current().IsAnalyticsCollectionEnabled());

    AnalyticsSdk* builtIn = &AnalyticsSdk::Current();
    {
        LocalAnalyticsSdk own;
        AnalyticsSdk::SetCurrent(&own);
        EXPECT_EQ(&AnalyticsSdk::Current(), &own);
    }
    // Nobody called SetCurrent(nullptr): the destructor of the SDK unregistered it.
    EXPECT_EQ(&AnalyticsSdk::Current(), builtIn);
}

} // namespace
} // namespace quill
