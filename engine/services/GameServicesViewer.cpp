/*
 * Prints what a game data folder holds as plain text, and renames its local profile. Show opens
 * the store read-only, asks it for the name and the leaderboards, prints each board and the
 * achievements, then turns to the analytics log whatever became of the database. SetName opens the
 * same store for writing. Show passes stored text through Printable before writing it.
 */
#include "engine/services/GameServicesViewer.h"

#include "engine/services/GameServicesStore.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iomanip>
#include <ostream>
#include <sstream>
#include <vector>

namespace quill {

namespace fs = std::filesystem;

namespace {

// Enough for far more than the last lines of any log the game writes.
constexpr std::streamoff AnalyticsTailBytes = 256 * 1024;
// Counted in bytes before the "..." is added, so a cut line comes out as 2003 bytes.
constexpr size_t MaxPrintedLineBytes = 2000;

// The report callback keeps a reference to `err`, so that stream must outlive the store built from
// these options.
GameServicesStore::Options StoreOptions(const fs::path& folder, std::ostream& err, bool readOnly) {
    GameServicesStore::Options options;
    options.file = folder / GameServicesStore::FileName;
    options.readOnly = readOnly;
    options.report = [&err](const std::string& line) { err << line << "\n"; };
    return options;
}

// Control characters would reach the terminal as commands.
std::string Printable(std::string line) {
    if (line.size() > MaxPrintedLineBytes)
        line = line.substr(0, MaxPrintedLineBytes) + "...";
    // The cast matters where char is signed: UTF-8 bytes from 0x80 up would be negative, count as
    // below 0x20 and turn into '?'. Tabs and line breaks are replaced too, which keeps one value
    // on one output line.
    for (char& c : line)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = '?';
    return line;
}

void PrintLeaderboard(GameServicesStore& store, const std::string& id, std::ostream& out) {
    std::optional<LeaderboardPage> page = store.LoadLeaderboard(id);
    if (!page) {
        out << "Leaderboard " << Printable(id) << ": cannot be read\n";
        return;
    }
    out << "Leaderboard " << Printable(id) << " (best " << page->scores.size() << "):\n";
    // setw holds for one insertion, but left and right stay in force, so right is restored after
    // the name; otherwise the value and the next row's rank would be padded on the wrong side.
    for (const LeaderboardEntry& row : page->scores)
        out << "  " << std::setw(3) << row.rank << "  " << std::left << std::setw(GameServicesStore::MaxNameBytes)
            << Printable(row.userName) << std::right << std::setw(8) << row.value << "  " << Printable(row.date)
            << (row.isLocalPlayer ? "  (you)" : "") << "\n";
    // A rank within PageSize belongs to the rows above, so this extra line is kept for a player
    // placed further down.
    if (page->localUserEntry && page->localUserEntry->rank > GameServicesStore::PageSize)
        out << "  you: rank " << page->localUserEntry->rank << ", " << page->localUserEntry->value << "\n";
}

void PrintAchievements(GameServicesStore& store, std::ostream& out) {
    std::optional<std::vector<AchievementState>> states = store.Achievements();
    if (!states) {
        out << "Achievements: cannot be read\n";
        return;
    }
    out << "Achievements (" << states->size() << "):\n";
    for (const AchievementState& state : *states) {
        // 100 gives "100.0%" and 7.5 gives "  7.5%", both six characters wide. snprintf cuts a
        // longer number to the buffer instead of running past it.
        char percent[16];
        std::snprintf(percent, sizeof percent, "%5.1f%%", state.percentCompleted);
        out << "  " << std::left << std::setw(36) << Printable(state.id) << std::right << percent;
        if (!state.unlockedDate.empty())
            out << "  unlocked " << Printable(state.unlockedDate);
        out << "\n";
    }
}

void PrintAnalytics(const fs::path& folder, std::ostream& out) {
    const fs::path log = GameServicesViewer::AnalyticsLog(folder);
    std::ifstream in(log, std::ios::binary);
    if (!in) {
        out << "Analytics: no log at " << log.string() << "\n";
        return;
    }
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    // Binary mode makes positions plain byte offsets. A log of 300000 bytes is read from 37856;
    // one of up to 262144 bytes is read from 0, where the first line is whole and is kept.
    const std::streamoff from = std::max<std::streamoff>(0, size - AnalyticsTailBytes);
    in.seekg(from);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(std::move(line));
    // Reading from the middle of the file starts inside a line.
    if (from > 0 && !lines.empty())
        lines.erase(lines.begin());
    const size_t first =
        lines.size() > GameServicesViewer::AnalyticsLines ? lines.size() - GameServicesViewer::AnalyticsLines : 0;
    out << "Analytics: the last " << lines.size() - first << " lines of " << log.string() << "\n";
    for (size_t i = first; i < lines.size(); ++i)
        out << "  " << Printable(lines[i]) << "\n";
}

} // namespace

fs::path GameServicesViewer::AnalyticsLog(const fs::path& folder) { return folder / "analytics" / "events.jsonl"; }

int GameServicesViewer::Show(const fs::path& folder, std::ostream& out, std::ostream& err) {
    const fs::path file = folder / GameServicesStore::FileName;
    std::error_code error;
    int result = ExitOk;
    // symlink_status does not follow links, so a dangling link counts as present and goes to the
    // store instead of being called a missing database.
    if (!fs::exists(fs::symlink_status(file, error))) {
        out << "Game services: no database at " << file.string() << "\n";
    } else {
        GameServicesStore store(StoreOptions(folder, err, true));
        std::optional<std::string> name = store.StoredUserName();
        // An empty optional means a failed read, while an empty name or list is valid and has its
        // own text below. A failed name skips the leaderboards, so one check covers both.
        std::optional<std::vector<std::string>> boards = name ? store.Leaderboards() : std::nullopt;
        if (!boards) {
            result = ExitBadFile;
        } else {
            out << "Game services database " << file.string() << "\n";
            out << "User name: " << (name->empty() ? "(no profile yet)" : Printable(*name)) << "\n";
            if (boards->empty())
                out << "Leaderboards: none\n";
            for (const std::string& id : *boards)
                PrintLeaderboard(store, id, out);
            PrintAchievements(store, out);
        }
    }
    PrintAnalytics(folder, out);
    return result;
}

int GameServicesViewer::SetName(const fs::path& folder, const std::string& name, std::ostream& out, std::ostream& err) {
    // Checked before the store exists, so an unusable name never opens the database for writing.
    if (GameServicesStore::SanitiseName(name).empty()) {
        err << "Not a usable name: " << Printable(name) << "\n";
        return ExitBadFile;
    }
    GameServicesStore store(StoreOptions(folder, err, false));
    // The name is read back after the write, so the line printed shows what was stored, which may
    // differ from what was typed.
    std::optional<std::string> stored = store.SetUserName(name) ? store.UserName() : std::nullopt;
    if (!stored)
        return ExitBadFile;
    out << "User name: " << *stored << "\n";
    return ExitOk;
}

} // namespace quill
