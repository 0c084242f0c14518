#include "app/RunAnalytics.h"

#include "engine/services/RemoteSettings.h"
#include "game/frame/GameManager.h"
#include "game/services/UsageStatisticsController.h"

#include <utility>

namespace quill {

namespace {

LocalAnalyticsOptions OptionsFor(const std::filesystem::path& dataFolder) {
    LocalAnalyticsOptions options;
    options.log.folder = dataFolder / "analytics";
    return options;
}

} // namespace

RunAnalytics::RunAnalytics(const std::filesystem::path& dataFolder, std::string url)
    : service(OptionsFor(dataFolder)), commandLineUrl(std::move(url)) {
    service.AttachUploader(&uploader);
    AnalyticsService::SetCurrent(&service);
    if (!commandLineUrl.empty())
        uploader.SetEndpoint(commandLineUrl);
    readyHandler = GameManager::onGameStateReady.Add([this] { OnGameStateReady(); });
}

RunAnalytics::~RunAnalytics() {
    GameManager::onGameStateReady.Remove(readyHandler);
    if (UsageStatisticsController::Instance)
        UsageStatisticsController::Instance->SetUploadPermissionSink({});
    AnalyticsService::SetCurrent(nullptr);
    service.Flush();
    service.AttachUploader(nullptr);
}

// The command line names the endpoint for this run; the remote value serves the released game.
void RunAnalytics::OnGameStateReady() {
    // The player's choice in the settings panel, now and after every change.
    if (UsageStatisticsController::Instance)
        UsageStatisticsController::Instance->SetUploadPermissionSink(
            [this](bool allowed) { uploader.SetUploadAllowed(allowed); });
    if (!commandLineUrl.empty())
        return;
    std::string url = RemoteSettings::Current().GetString(UrlSettingKey, "");
    if (!url.empty())
        uploader.SetEndpoint(url);
}

} // namespace quill
