/*
 * Connects the current game services to the game's own panels: enabling registers this object as
 * their screens, disabling withdraws it, and each present call is passed to the matching
 * controller's instance, or dropped when there is none. A separate named action fills the local
 * services with made-up data, the rivals at once and the player's own rows after a successful
 * sign-in.
 */
#include "game/screens/PlatformScreens.h"

#include "engine/core/ActionRegistry.h"
#include "engine/core/Log.h"
#include "engine/services/LocalGameServices.h"
#include "game/screens/AchievementsScreenController.h"
#include "game/screens/LeaderboardScreenController.h"

#include <utility>

namespace quill {

namespace {

struct SampleScore {
    const char* name;
    int64_t level;
};

constexpr SampleScore SampleRivals[] = {{"Nova", 23},  {"Pixel Fox", 18}, {"Quill Master", 15}, {"Sunrider", 12},
                                        {"Vertex", 9}, {"Trace Ace", 7},  {"Orbit", 5},         {"Comet", 3}};
// Falls between the rivals' 12 and 9, leaving four rivals above the local player and four below.
constexpr int64_t SampleLocalLevel = 11;

constexpr std::pair<const char*, double> SampleProgress[] = {
    {"shape_completed_10", 100.0},   {"shape_completed_100", 100.0},     {"shape_completed_nodeath_5", 100.0},
    {"powerup_use_slowai_5", 60.0},  {"powerup_earn_freeze_5", 40.0},    {"shape_completed_1000", 12.0},
    {"powerup_use_simplify_5", 0.0}, {"shape_completed_nodeath_15", 0.0}};

} // namespace

void PlatformScreens::Awake() {
    ActionRegistry::Bind(this, "PlatformScreens.AddSamples", [this](auto) { AddSamples(); });
}

void PlatformScreens::OnEnable() { GameServices::Current().SetScreens(this); }

void PlatformScreens::OnDisable() { GameServices::Current().RemoveScreens(this); }

void PlatformScreens::PresentLeaderboard(const Leaderboard& board) {
    if (LeaderboardScreenController* screen = LeaderboardScreenController::Instance)
        screen->Present(board);
}

void PlatformScreens::PresentAchievements(const std::vector<AchievementState>& achievements) {
    if (AchievementsScreenController* screen = AchievementsScreenController::Instance)
        screen->Present(achievements);
}

void PlatformScreens::AddSamples() {
    // The cast gives null for any other implementation, so samples are never reported to a service
    // that isn't the local one.
    auto* local = dynamic_cast<LocalGameServices*>(&GameServices::Current());
    LeaderboardScreenController* leaderboard = LeaderboardScreenController::Instance;
    if (!local || !leaderboard) {
        Log::Warning("Samples need the local game services and the leaderboard screen");
        return;
    }
    // A copy of its own, which the sign-in callback captures by value and can use after this
    // method has returned.
    const std::string board = leaderboard->LeaderboardId();
    for (const SampleScore& rival : SampleRivals)
        local->ReportRivalScore(rival.name, rival.level, board, {});
    // The local player's rows need a signed-in player: they follow the sign-in's answer.
    local->Activate({});
    // The callback does not capture this component, so it doesn't depend on the component still
    // existing; the services object must still exist when it runs.
    local->SignIn([local, board](bool success, const std::string&) {
        if (!success)
            return;
        local->ReportScore(SampleLocalLevel, board, {});
        for (const auto& [id, percent] : SampleProgress)
            local->ReportProgress(id, percent, {});
    });
}

} // namespace quill
