/*
 * Keeps one yes-or-no choice in memory, on disk and in the services that depend on it. At start-up
 * the file is read first and the result is then pushed out; a later change is stored in memory,
 * saved and pushed out in that order. The upload sink may be registered at any time and gets the
 * value at once.
 */
#include "game/services/UsageStatisticsController.h"

#include "engine/core/ActionRegistry.h"
#include "engine/core/Log.h"
#include "engine/json/Json.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/SaveWriter.h"
#include "engine/services/AnalyticsSdk.h"
#include "engine/services/SocialSdk.h"

#include <utility>

namespace quill {

namespace {

constexpr const char* AllowMember = "allowAnonymousUsageStatistics";

// The choice in the file, or none (with the reason) when the file says nothing usable.
std::optional<bool> ReadChoice(const FileRead& file, std::string& fault) {
    if (file.Status != FileRead::StatusEnum::Read) {
        fault = file.Reason;
        return std::nullopt;
    }
    auto document = JsonDocument::Parse(file.Bytes);
    if (!document) {
        fault = document.Error();
        return std::nullopt;
    }
    // Only a JSON boolean counts; a missing member or another type leaves the result empty and
    // sets the reason for the log.
    std::optional<bool> allowed = document->Root().Get(AllowMember).AsBool();
    if (!allowed)
        fault = std::string("no boolean \"") + AllowMember + "\"";
    return allowed;
}

} // namespace

std::filesystem::path UsageStatisticsController::FilePath() { return DataFolder::Path() / FileName; }

bool UsageStatisticsController::IsAllowed() { return Instance && Instance->AllowUsageStatistics; }

void UsageStatisticsController::Awake() {
    ActionRegistry::Bind(this, "UsageStatisticsController.ToggleUsageStatistics",
                         [this](std::optional<int32_t>) { ToggleUsageStatistics(); });
    // Load comes before Apply so the services start with the stored choice instead of the default.
    Load();
    Apply();
}

void UsageStatisticsController::Load() {
    const std::filesystem::path path = FilePath();
    const FileRead file = SaveWriter::Read(path, MaxFileSize);
    // No file means no choice has been saved yet, so the default stays and nothing is logged.
    if (file.Status == FileRead::StatusEnum::NotFound)
        return;
    std::string fault;
    std::optional<bool> allowed = ReadChoice(file, fault);
    if (!allowed) {
        Log::Warning("Usage statistics choice in " + path.string() + " is unusable (" + fault +
                     "); usage statistics stay off");
        return;
    }
    // Assigned directly, not through SetAllowUsageStatistics, which would write the file straight
    // back.
    AllowUsageStatistics = *allowed;
}

void UsageStatisticsController::Save() const {
    std::string text = std::string("{\"") + AllowMember + "\": " + (AllowUsageStatistics ? "true" : "false") + "}\n";
    SaveWriter::Write(FilePath(), std::move(text));
}

void UsageStatisticsController::SetAllowUsageStatistics(bool allowed) {
    if (allowed == AllowUsageStatistics)
        return;
    // The member must change before the next two calls, since both read it.
    AllowUsageStatistics = allowed;
    Save();
    Apply();
}

void UsageStatisticsController::SetUploadPermissionSink(std::function<void(bool)> sink) {
    uploadPermissionSink = std::move(sink);
    // Awake may already have run Apply without a sink, so a late one is told the value here.
    if (uploadPermissionSink)
        uploadPermissionSink(AllowUsageStatistics);
}

void UsageStatisticsController::Apply() const {
    if (uploadPermissionSink)
        uploadPermissionSink(AllowUsageStatistics);
    AnalyticsSdk::Current().SetAnalyticsCollectionEnabled(AllowUsageStatistics);
    // Before its start-up has initialised it, the social SDK's starter applies the choice.
    SocialSdk& social = SocialSdk::Current();
    if (social.IsInitialized())
        social.SetAdvertiserTrackingEnabled(AllowUsageStatistics);
}

} // namespace quill
