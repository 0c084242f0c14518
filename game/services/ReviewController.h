// ReviewController: the rule that says whether the player may be asked to rate the game: at most
// three prompts per calendar year (UTC), at least maxRequestDays apart. Completing the level
// requestLevelID allows the settings panel to check the rule. Nothing in the game asks for a
// review on its answer; the lasting effect of a check is the yearly reset of the prompt count
// (in memory). The prompt log itself is the player profile's. Depends on the player profile,
// the remote settings and the level referee's success event.
#pragma once

#include "engine/core/SingleInstance.h"
#include "game/frame/GameEvents.h"

#include <cstdint>

namespace quill {

class ReviewController : public SingleInstance<ReviewController> {
public:
    /// Days that must pass since the last prompt; remote "Days_RequestReview".
    int32_t maxRequestDays = 1;
    /// The level whose completion allows a prompt; remote "Level_RequestReview".
    int32_t requestLevelID = 5;
    /// Set once that level has been completed; never cleared.
    bool canRequestLevelReview = false;

    /// The rule. A prompt log from an earlier year resets the count to 0 and answers yes.
    bool CanRequestReview();
    void RequestReview();
    /// The rule, if level-based requests are allowed.
    void RequestLevelBasedReview();

protected:
    void OnEnable() override;

private:
    void OnGameStateReady();
    void OnLevelSuccess(Level* level);
};

} // namespace quill
