// PlatformScreens: the game services' own screens, drawn by the game. While enabled it is where
// the current game services show them (GameServices::SetScreens): a presented leaderboard goes to
// the LeaderboardScreenController, presented achievements to the AchievementsScreenController.
// Developer aid "PlatformScreens.AddSamples": with the local game services, signs in and stores a
// few made-up rivals, the local player's best and some achievement progress, so that the screens
// have something to show (screenshots, trying the panels).
#pragma once

#include "engine/core/Component.h"
#include "engine/services/GameServices.h"

namespace quill {

class PlatformScreens : public Component, public GameServicesScreens {
public:
    void PresentLeaderboard(const Leaderboard& board) override;
    void PresentAchievements(const std::vector<AchievementState>& achievements) override;

    /// The developer aid's samples, on the leaderboard screen's board.
    void AddSamples();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace quill
