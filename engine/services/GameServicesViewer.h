// GameServicesViewer: the local game services for people (the quillrun-services tool). Show
// prints the profile's name, every leaderboard's rows, the achievements with their progress and
// unlock dates, and the last lines of the analytics log; it only reads, whatever the files hold.
// SetName renames the local profile, as the game would.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>

namespace quill {

class GameServicesViewer {
public:
    static constexpr int ExitOk = 0;
    /// The database cannot be read or written (or the name is unusable).
    static constexpr int ExitBadFile = 2;
    /// Lines of the analytics log that Show prints, the last ones.
    static constexpr int AnalyticsLines = 20;

    /// The analytics log in a data folder.
    static std::filesystem::path AnalyticsLog(const std::filesystem::path& folder);
    /// Prints what `folder` holds on `out`; a database that cannot be read is reported on `err`
    /// and makes the result ExitBadFile (a missing one is said on `out`).
    static int Show(const std::filesystem::path& folder, std::ostream& out, std::ostream& err);
    /// Renames the local profile of `folder` to `name` (made fit as the game makes it); the new
    /// name on `out`, a failure on `err`.
    static int SetName(const std::filesystem::path& folder, const std::string& name, std::ostream& out,
                       std::ostream& err);
};

} // namespace quill
