// RunAnalytics: a run's analytics, current for as long as it lives: the local log in
// "<data>/analytics" (LocalAnalyticsService) and the uploader behind it. The endpoint is
// --analytics-url when given, else the remote setting "Analytics_Url" read when the game state is
// ready; either way nothing is uploaded until the player allows it (Uploader().SetUploadAllowed,
// driven by the settings panel's switch, connected when the game state is ready).
#pragma once

#include "engine/core/Event.h"
#include "engine/services/AnalyticsUploader.h"
#include "engine/services/LocalAnalyticsService.h"

#include <filesystem>
#include <string>

namespace quill {

class RunAnalytics {
public:
    /// Main thread, before the scene is built (so that the endpoint is in place before any other
    /// ready handler sends an event).
    RunAnalytics(const std::filesystem::path& dataFolder, std::string commandLineUrl);
    /// Writes the events still queued and puts the built-in service back.
    ~RunAnalytics();
    RunAnalytics(const RunAnalytics&) = delete;
    RunAnalytics& operator=(const RunAnalytics&) = delete;

    AnalyticsUploader& Uploader() { return uploader; }
    LocalAnalyticsService& Service() { return service; }

    /// The remote setting that names the endpoint.
    static constexpr const char* UrlSettingKey = "Analytics_Url";

private:
    void OnGameStateReady();

    AnalyticsUploader uploader;
    LocalAnalyticsService service;
    std::string commandLineUrl;
    HandlerId readyHandler = 0;
};

} // namespace quill
