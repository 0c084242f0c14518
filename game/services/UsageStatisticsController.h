// UsageStatisticsController: the player's choice, in the settings panel, to allow anonymous usage
// statistics. Off until the player turns it on. It is kept in a small file of its own in the
// data folder ("usagestatistics.json", written atomically like the save files) and decides
// whether analytics may leave the device: the uploader's permission, the analytics SDK's
// collection and the social SDK's advertiser tracking all follow it. A file that cannot be read
// counts as off, with one log line. Depends on the engine's data folder, save writer and SDKs.
#pragma once

#include "engine/core/SingleInstance.h"

#include <filesystem>
#include <functional>
#include <string_view>

namespace quill {

class UsageStatisticsController : public SingleInstance<UsageStatisticsController> {
public:
    static constexpr std::string_view FileName = "usagestatistics.json";
    /// The file holds a few dozen bytes; anything larger is not ours.
    static constexpr uintmax_t MaxFileSize = 4096;

    /// What the player chose; false until the file says otherwise.
    bool AllowUsageStatistics = false;

    /// Sets the choice, saves it and applies it everywhere; the same value again does nothing.
    void SetAllowUsageStatistics(bool allowed);
    void ToggleUsageStatistics() { SetAllowUsageStatistics(!AllowUsageStatistics); }

    /// Where the analytics uploader learns the choice: called at once with the current value and
    /// after every change. An empty function removes it.
    void SetUploadPermissionSink(std::function<void(bool allowed)> sink);

    /// The instance's choice; false without one.
    static bool IsAllowed();
    static std::filesystem::path FilePath();

protected:
    void Awake() override;

private:
    void Load();
    void Save() const;
    void Apply() const;

    std::function<void(bool)> uploadPermissionSink;
};

} // namespace quill
