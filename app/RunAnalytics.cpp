#include "app/RunAnalytics.h"

#include "engine/services/RemoteSettings.h"
#include "game/frame/GameManager.h"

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
    AnalyticsService::SetCurrent(nullptr);
    service.Flush();
    service.AttachUploader(nullptr);
}

// The command line names the endpoint for this run; the remote value serves the released game.
void RunAnalytics::OnGameStateReady() {
    if (!commandLineUrl.empty())
        return;
    std::string url = RemoteSettings::Current().GetString(UrlSettingKey, "");
    if (!url.empty())
        uploader.SetEndpoint(url);
}

} // namespace quill
