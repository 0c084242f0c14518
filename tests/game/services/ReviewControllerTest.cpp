// ReviewController: the review rule (three prompts per UTC calendar year, maxRequestDays apart,
// the count reset by a new year), the level that allows level-based checks, the two remote keys,
// and the settings panel's check.
#include "game/services/ReviewController.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Clock.h"
#include "game/levels/Level.h"
#include "game/persistence/RoundTripDate.h"
#include "game/player/Player.h"
#include "game/screens/UIController.h"
#include "support/GameFixture.h"
#include "support/SceneFixture.h"

#include <gtest/gtest.h>

namespace quill {
namespace {

// Gives the ticks of a UTC date on the full hour. The result of FromParts is used without a check,
// so the parts must form a real date.
int64_t Utc(int year, int month, int day, int hour = 0) {
    return RoundTripDate::FromParts(year, month, day, hour, 0, 0, 0, RoundTripDate::KindEnum::Utc)->Ticks();
}

// The clock stands at `now` while it lives.
struct FixedClock {
    // The time is captured by value, so the override does not depend on the constructor's
    // parameter after it has returned.
    explicit FixedClock(int64_t now) {
        Clock::SetOverride([now] { return now; });
    }
    // Without this the fixed time would carry over into the tests that run afterwards in the same
    // process.
    ~FixedClock() { Clock::ClearOverride(); }
};

TEST(ReviewControllerTest, AtMostThreePromptsAYearAndAtLeastTheDaysApart) {
    // Noon on 15 June 2026 is the reference for the dates below: 14 June at noon is exactly one
    // day earlier, and 15 June at midnight is half a day earlier.
    FixedClock clock(Utc(2026, 6, 15, 12));
    SceneFixture fixture;
    Player* player = fixture.CreateObject("Player")->AddComponent<Player>();
    ReviewController* review = fixture.CreateObject("ReviewController")->AddComponent<ReviewController>();
    struct Case {
        const char* name;
        RoundTripDate lastPrompt;
        int32_t prompts;
        int32_t maxDays;
        bool answer;
        int32_t promptsAfter;
    };
    const RoundTripDate utc = RoundTripDate(Utc(2026, 6, 14, 12), RoundTripDate::KindEnum::Utc);
    const RoundTripDate halfDayAgo(Utc(2026, 6, 15, 0), RoundTripDate::KindEnum::Utc);
    const RoundTripDate lastYear(Utc(2025, 12, 31, 23), RoundTripDate::KindEnum::Utc);
    // Despite its name, maxDays is the least gap between prompts: a gap of exactly one day passes
    // when 1 is needed and fails when 2 are. A prompt from another year sets the count to 0 before
    // the limit of three applies, so five from last year still allow one. An allowed check does
    // not count itself: two stay two.
    const Case cases[] = {
        {"never prompted", RoundTripDate::MinValue(), 2, 1, true, 0},
        {"three this year, days passed", utc, 3, 1, false, 3},
        {"two this year, a day ago", utc, 2, 1, true, 2},
        {"two this year, half a day ago", halfDayAgo, 2, 1, false, 2},
        {"one this year, a day ago, two days needed", utc, 1, 2, false, 1},
        {"five last year", lastYear, 5, 1, true, 0},
    };
    for (const Case& c : cases) {
        player->LastReviewPrompt = c.lastPrompt;
        player->NumReviewPrompts = c.prompts;
        review->maxRequestDays = c.maxDays;
        // The check has a side effect, since it writes the yearly reset to the player. The count
        // is therefore compared only after the call.
        EXPECT_EQ(review->CanRequestReview(), c.answer) << c.name;
        EXPECT_EQ(player->NumReviewPrompts, c.promptsAfter) << c.name;
    }
}

TEST(ReviewControllerTest, OnlyTheRequestLevelAllowsLevelBasedChecks) {
    SceneFixture fixture;
    fixture.CreateObject("Player")->AddComponent<Player>();
    ReviewController& review = *fixture.CreateObject("ReviewController")->AddComponent<ReviewController>();
    Player& player = *Player::Instance;
    // A prompt from 2001 with a count of 3 works as a marker: a check that runs resets the count
    // to 0, and one that is skipped leaves it at 3. This also holds with the real clock, as the
    // current year is no longer 2001.
    player.LastReviewPrompt = RoundTripDate(Utc(2001, 1, 1), RoundTripDate::KindEnum::Utc);
    player.NumReviewPrompts = 3;
    GameObject* held = fixture.CreateObject("Held");
    held->SetActive(false);
    Level* level = held->AddComponent<Level>();

    level->ID = 4;
    LevelRefereeEvents::onLevelSuccess.Raise(level);
    EXPECT_FALSE(review.canRequestLevelReview);
    review.RequestLevelBasedReview();
    EXPECT_EQ(player.NumReviewPrompts, 3) << "no check before the level";

    // Taken from the controller instead of written as a number, so the test follows the configured
    // level.
    level->ID = review.requestLevelID;
    LevelRefereeEvents::onLevelSuccess.Raise(level);
    EXPECT_TRUE(review.canRequestLevelReview);
    review.RequestLevelBasedReview();
    EXPECT_EQ(player.NumReviewPrompts, 0) << "the check's yearly reset";
    // A later success on another level leaves the permission in place; it is not tied to the level
    // cleared last.
    level->ID = 6;
    LevelRefereeEvents::onLevelSuccess.Raise(level);
    EXPECT_TRUE(review.canRequestLevelReview) << "never cleared";
}

TEST(ReviewControllerTest, TheSettingsPanelChecksTheRuleOnceLevelBasedChecksAreAllowed) {
    GameFixture game;
    Player& player = *Player::Instance;
    for (bool allowed : {false, true}) {
        // Both values are set again on each pass, because the pass that allows the check resets
        // the count.
        player.LastReviewPrompt = RoundTripDate(Utc(2001, 1, 1), RoundTripDate::KindEnum::Utc);
        player.NumReviewPrompts = 3;
        ReviewController::Instance->canRequestLevelReview = allowed;
        UIController::Instance->OpenSettingsPanel();
        EXPECT_EQ(player.NumReviewPrompts, allowed ? 0 : 3);
        // Closed again so that the second pass opens the panel anew and triggers its check.
        UIController::Instance->CloseSettingsPanel();
    }
}

TEST(ReviewControllerTest, TheRuleTakesItsRemoteValuesWhenTheGameBecomesReady) {
    // The third setting is a raw fragment of JSON pairs without enclosing braces. Its keys must
    // match the names that the controller reads.
    GameFixture tuned(GameSettings("", "", R"("Days_RequestReview": 7, "Level_RequestReview": 12)"));
    EXPECT_EQ(ReviewController::Instance->maxRequestDays, 7);
    EXPECT_EQ(ReviewController::Instance->requestLevelID, 12);
}

TEST(ReviewControllerTest, WithoutRemoteValuesTheRuleKeepsItsOwn) {
    GameFixture plain;
    // These defaults of 1 day and level 5 differ from the 7 and 12 of the test above, so that test
    // cannot pass by leaving the fields untouched.
    EXPECT_EQ(ReviewController::Instance->maxRequestDays, 1);
    EXPECT_EQ(ReviewController::Instance->requestLevelID, 5);
}

} // namespace
} // namespace quill
