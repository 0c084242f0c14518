/*
 * Checks where a run's analytics events are written and which upload endpoint it takes. While a
 * RunAnalytics object lives, its service is the current one that senders reach, and its end puts
 * the former service back. The endpoint comes from the constructor's second argument or, failing
 * that, from the remote settings once the ready event is raised, so the settings must be fetched
 * before that event. Having an endpoint does not yet allow uploads.
 */
#include "app/RunAnalytics.h"

#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "game/frame/GameManager.h"
#include "support/SceneFixture.h"

#include <gtest/gtest.h>

#include <fstream>

namespace quill {
namespace {

namespace fs = std::filesystem;

// Settings with the endpoint, as the remote settings service would serve them.
RemoteSettingsOptions SettingsWithEndpoint(const TempFolder& folder, const std::string& url) {
    fs::path file = folder.Path() / "settings.json";
    // The address is pasted into the JSON unescaped, so it must hold no quotes or backslashes. The
    // temporary stream closes here, before the file's address is handed out.
    std::ofstream(file) << R"({"Analytics_Url": ")" + url + R"("})";
    RemoteSettingsOptions options;
    options.url = "file://" + file.string();
    return options;
}

TEST(RunAnalyticsTest, EventsGoToTheDataFolderWhileTheRunLasts) {
    SceneFixture fixture;
    // Kept to compare addresses: the same object has to be current again after the inner scope
    // ends.
    AnalyticsService* builtIn = &AnalyticsService::Current();
    {
        RunAnalytics analytics(fixture.DataDir(), "");
        EXPECT_EQ(&AnalyticsService::Current(), &analytics.Service());
        AnalyticsService::Current().Send("level_start", {{"level_index", 1}});
    }
    EXPECT_EQ(&AnalyticsService::Current(), builtIn);
    std::ifstream log(fixture.DataDir() / "analytics" / "events.jsonl");
    std::string line;
    ASSERT_TRUE(std::getline(log, line));
    EXPECT_NE(line.find(R"("name":"level_start")"), std::string::npos) << line;
}

TEST(RunAnalyticsTest, TheRemoteEndpointIsTakenWhenTheGameIsReadyUnlessTheCommandLineNamedOne) {
    TempFolder settings;
    SceneFixture fixture(1, SettingsWithEndpoint(settings, "https://stats.example.com/remote"));
    fixture.Remote().FetchConfigs({}, {});
    // The fetch has to finish before the ready event below, because that is when the endpoint is
    // read.
    ASSERT_TRUE(fixture.StepUntil([&] { return !fixture.Remote().IsFetching(); }, 10000, true));
    fixture.Step();

    LogCapture log;
    RunAnalytics fromSettings(fixture.DataDir() / "a", "");
    // Both objects exist before the single raise, so one event tests both the run that adopts the
    // remote address and the run that must ignore it.
    RunAnalytics fromCommandLine(fixture.DataDir() / "b", "https://stats.example.com/command-line");
    EXPECT_FALSE(fromSettings.Uploader().HasEndpoint());
    GameManager::onGameStateReady.Raise();
    EXPECT_TRUE(fromSettings.Uploader().HasEndpoint());
    EXPECT_TRUE(log.Contains("Analytics uploads go to https://stats.example.com/remote"));
    EXPECT_EQ(log.Count("https://stats.example.com/remote"), 1) << "the command line's run keeps its own";
    EXPECT_FALSE(fromSettings.Uploader().IsUploadAllowed()) << "the player decides";
}

} // namespace
} // namespace quill
