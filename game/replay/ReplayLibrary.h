// ReplayLibrary: the player's last runs, kept as replays in "<data folder>/replays/", one file a
// run named by its start, "20240305T102030.1234567Z-7.qreplay" (UTC time, then the seed), so
// that names sort by time. At most KeptRuns stay: keeping a new one drops the oldest. Writes and
// removals go through SaveWriter, off the game thread; reads are bounded, and a file that is not
// a usable replay is skipped with one log line. Beside them, "best.qclip" is a film of the kept
// run that shows the player at their best, which the house videos play instead of the game's own
// clip. All functions are main thread only.
#pragma once

#include "game/replay/GhostPace.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace quill {

class ReplayLibrary {
public:
    static constexpr size_t KeptRuns = 20;
    static constexpr const char* FolderName = "replays";
    static constexpr const char* BestClipName = "best.qclip";

    struct KeptRun {
        std::filesystem::path path;
        /// The levels cleared in the run.
        std::vector<LevelPace> levels;
    };

    /// The folder in the data folder in use.
    static std::filesystem::path Folder();
    static std::filesystem::path BestClipPath() { return Folder() / BestClipName; }
    /// The file name of a run started at `startUtcTicks` (Clock's) from `seed`.
    static std::string FileNameFor(int64_t startUtcTicks, int32_t seed);

    /// The replays in `folder`, oldest first; nothing is read.
    static std::vector<std::filesystem::path> List(const std::filesystem::path& folder);
    /// Queues `bytes` as the replay `name` in `folder`, and the removal of the oldest replays on
    /// disk beyond KeptRuns with it.
    static void Keep(const std::filesystem::path& folder, const std::string& name, std::string bytes);
    /// The cleared levels of every replay in `folder`, oldest first.
    static std::vector<KeptRun> Load(const std::filesystem::path& folder);

    /// The fastest clear of each level among `runs`.
    static std::map<int32_t, std::shared_ptr<const LevelPace>> FastestClears(const std::vector<KeptRun>& runs);
    /// The run that shows the player at their best: the one that cleared the highest level, the
    /// fastest of those that did (the newest among equals); null when no run cleared a level.
    /// `level` receives that clear.
    static const KeptRun* BestRun(const std::vector<KeptRun>& runs, const LevelPace** level = nullptr);
    /// True when `candidate` is better than `than` by BestRun's rule, or as good and newer.
    static bool IsBetterClear(const LevelPace& candidate, const LevelPace& than);
};

} // namespace quill
