/*
 * Names, lists, stores and reads back the kept replays, and picks the best clears among them. List
 * puts the files in name order, which is their order of age, and both Keep and Load build on it:
 * Keep to find the oldest files, Load to return runs oldest first. FastestClears and BestRun rely
 * on that order, because on a tie they let the later run win.
 */
#include "game/replay/ReplayLibrary.h"

#include "engine/core/Log.h"
#include "engine/input/InputRecordingFile.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/SaveWriter.h"
#include "game/persistence/RoundTripDate.h"

#include <algorithm>
#include <system_error>

namespace quill {

namespace fs = std::filesystem;

namespace {

// The highest level cleared in the run, fastest first.
const LevelPace* BestClearOf(const ReplayLibrary::KeptRun& run) {
    // The result points into the run's own levels and is null when it cleared none.
    const LevelPace* best = nullptr;
    for (const LevelPace& level : run.levels)
        if (!best || ReplayLibrary::IsBetterClear(level, *best))
            best = &level;
    return best;
}

} // namespace

fs::path ReplayLibrary::Folder() { return DataFolder::Path() / FolderName; }

std::string ReplayLibrary::FileNameFor(int64_t startUtcTicks, int32_t seed) {
    // Start times outside the range a RoundTripDate can hold are moved to its nearest end.
    const int64_t ticks = std::clamp<int64_t>(startUtcTicks, 0, RoundTripDate::MaxTicks);
    std::string time = RoundTripDate(ticks, RoundTripDate::KindEnum::Utc).ToRoundTripString();
    // Windows allows no colon in a file name. The seed is appended afterwards, so a negative one
    // keeps its sign: -7 ends the name in "Z--7".
    std::erase_if(time, [](char c) { return c == '-' || c == ':'; });
    return time + "-" + std::to_string(seed) + InputRecordingFile::Extension;
}

std::vector<fs::path> ReplayLibrary::List(const fs::path& folder) {
    std::vector<fs::path> replays;
    std::error_code error;
    // The error code overloads make a missing folder an empty list instead of an exception. The
    // extension test also passes over the best clip, which lies in the same folder.
    for (fs::directory_iterator entries(folder, error), end; !error && entries != end; entries.increment(error))
        if (entries->path().extension() == InputRecordingFile::Extension && entries->is_regular_file(error))
            replays.push_back(entries->path());
    // A directory is listed in no particular order, so age order comes from this sort alone.
    std::sort(replays.begin(), replays.end());
    return replays;
}

void ReplayLibrary::Keep(const fs::path& folder, const std::string& name, std::string bytes) {
    std::vector<fs::path> replays = List(folder);
    const fs::path kept = folder / name;
    // The write is only queued below, so the new file is usually not listed yet and is counted by
    // hand; a name already there must not count twice.
    if (std::find(replays.begin(), replays.end(), kept) == replays.end()) {
        replays.push_back(kept);
        std::sort(replays.begin(), replays.end());
    }
    SaveWriter::Write(kept, std::move(bytes));
    // Written as a sum because the sizes are unsigned: with 5 replays, 5 - 20 would wrap round to
    // a huge number. With 22, indices 0 and 1 are removed.
    for (size_t i = 0; i + KeptRuns < replays.size(); ++i)
        SaveWriter::Remove(replays[i]);
}

std::vector<ReplayLibrary::KeptRun> ReplayLibrary::Load(const fs::path& folder) {
    std::vector<KeptRun> runs;
    for (const fs::path& path : List(folder)) {
        FileRead file = SaveWriter::Read(path, InputRecordingFile::MaxBytes);
        // A failed read becomes a failed replay with the same reason, so one check below covers
        // both.
        Result<InputRecording> replay = file.Status == FileRead::StatusEnum::Read
                                            ? InputRecordingFile::Read(file.Bytes)
                                            : Result<InputRecording>::Failure(file.Reason);
        const std::string* section = replay ? replay->Section(GhostPaceSection::Name) : nullptr;
        // A replay without a pace section is still a kept run, with no levels.
        Result<std::vector<LevelPace>> levels =
            section ? GhostPaceSection::Read(*section) : Result<std::vector<LevelPace>>(std::vector<LevelPace>{});
        if (!replay || !levels) {
            Log::Warning("Kept replay " + path.string() + " skipped: " + (replay ? levels.Error() : replay.Error()));
            continue;
        }
        runs.push_back({path, std::move(*levels)});
    }
    return runs;
}

std::map<int32_t, std::shared_ptr<const LevelPace>> ReplayLibrary::FastestClears(const std::vector<KeptRun>& runs) {
    std::map<int32_t, std::shared_ptr<const LevelPace>> fastest;
    for (const KeptRun& run : runs)
        for (const LevelPace& level : run.levels) {
            auto& best = fastest[level.levelId];
            // Less or equal, so of two clears with the same time the one from the later run stays.
            if (!best || level.clearMs <= best->clearMs)
                best = std::make_shared<const LevelPace>(level);
        }
    return fastest;
}

bool ReplayLibrary::IsBetterClear(const LevelPace& candidate, const LevelPace& than) {
    // The level outranks the time: level 12 in 90000 ms beats level 11 in 20000 ms. Equal clears
    // count as better both ways round, so this cannot serve as an ordering for std::sort.
    if (candidate.levelId != than.levelId)
        return candidate.levelId > than.levelId;
    return candidate.clearMs <= than.clearMs;
}

// Both the returned run and the clear point into `runs`, which must outlive them.
const ReplayLibrary::KeptRun* ReplayLibrary::BestRun(const std::vector<KeptRun>& runs, const LevelPace** level) {
    const KeptRun* bestRun = nullptr;
    const LevelPace* bestClear = nullptr;
    for (const KeptRun& run : runs) // oldest first, so a newer run wins a tie
        if (const LevelPace* clear = BestClearOf(run); clear && (!bestClear || IsBetterClear(*clear, *bestClear))) {
            bestRun = &run;
            bestClear = clear;
        }
    if (level)
        *level = bestClear;
    return bestRun;
}

} // namespace quill
