// The level banner in the whole game scene with the meter overlay: its texts, fade timings, the
// alert arrows of wormhole biomes and the ready-go call of level 1; and the arrows' rhythm.
#include "game/levels/LevelNumberPanel.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/DeviceLanguage.h"
#include "engine/ui/Text.h"
#include "game/levels/LevelAlertPanel.h"
#include "game/levels/LevelController.h"
#include "game/scene/MeterTemplates.h"
#include "support/EventRecorder.h"
#include "support/GameFixture.h"

#include <gtest/gtest.h>

namespace quill {
namespace {

// One level with what its banner should show: the biome text, whether the alert panel is active,
// and how many times the ready-go sound has played by the time the banner closes.
struct BannerCase {
    int level;
    const char* biome;
    bool alert;
    int readyGo;
};

// The banner's words are checked in English, whatever this machine's language.
class LevelNumberPanelTest : public testing::TestWithParam<BannerCase> {
protected:
    // This runs before the test body builds its game, so the banner texts are looked up in English
    // from the start. The result of FromName is dereferenced unchecked, so the name has to be one
    // it knows.
    void SetUp() override { DeviceLanguage::SetOverride(*DeviceLanguage::FromName("English")); }
    // The override is global and would otherwise carry over into later tests.
    void TearDown() override { DeviceLanguage::ClearOverride(); }
};

TEST_P(LevelNumberPanelTest, ShowsTheNumberAndBiomeFadesOutAndHandsOver) {
    const BannerCase& c = GetParam();
    GameFixture game;
    // The panel is found although it is inactive at this point, as the check further down
    // confirms.
    GameObject* panel = game.Fixture().GetScene().FindObject("LevelNumberPanel");
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(LevelController::Instance->LevelNumberPanel, panel);
    auto* banner = panel->GetComponent<LevelNumberPanel>();
    EXPECT_FALSE(panel->ActiveSelf());

    game.StartNewGame(c.level);
    ASSERT_TRUE(game.StepUntil([&] { return panel->ActiveSelf(); }));
    const double shownAt = Time::timeAsDouble();
    EXPECT_EQ(banner->LevelAlertPanel->ActiveSelf(), c.alert);
    EXPECT_FLOAT_EQ(banner->GetOpacity(), 0.0f);
    // The texts are read only once the delay has passed, with 0.05 s to spare for frame rounding.
    game.StepSeconds(LevelNumberPanel::ShowDelay + 0.05);
    EXPECT_EQ(banner->LevelNumberText->GetText(), "LEVEL " + std::to_string(c.level));
    EXPECT_EQ(banner->LevelBiomeText->GetText(), c.biome);
    // Now 0.75 s past the delay, the fade in is under way; the wide bounds avoid tying the test to
    // an exact curve. One second later it must be complete.
    game.StepSeconds(0.7);
    EXPECT_GT(banner->GetOpacity(), 0.3f);
    EXPECT_LT(banner->GetOpacity(), 0.7f);
    game.StepSeconds(1.0);
    EXPECT_FLOAT_EQ(banner->GetOpacity(), 1.0f);

    ASSERT_TRUE(game.StepUntil([&] { return !panel->ActiveSelf(); }));
    // 0.25 + 3 s to the fade out, then 1 + 1 s.
    EXPECT_NEAR(Time::timeAsDouble() - shownAt, 5.25, 3.0 / 60.0);
    EXPECT_FLOAT_EQ(banner->GetOpacity(), 0.0f);
    EXPECT_EQ(banner->GetReadyGoSoundCount(), c.readyGo);
}

// Level 9 is the only case with an alert and level 1 the only one with a ready-go call. The level
// number forms the test name, so each level may appear only once in this list.
INSTANTIATE_TEST_SUITE_P(Levels, LevelNumberPanelTest,
                         testing::Values(BannerCase{1, "GRID", false, 1}, BannerCase{2, "GRID", false, 0},
                                         BannerCase{9, "WORMHOLE", true, 0}, BannerCase{10, "OCEAN", false, 0}),
                         [](const auto& info) { return "Level" + std::to_string(info.param.level); });

TEST(LevelAlertPanelTest, ArrowsSwapEveryHalfSecondAndTheAlarmSoundsOnceASecond) {
    SceneFixture fixture;
    GameObject* object = fixture.CreateObject("LevelAlertPanel");
    auto* alert = object->AddComponent<LevelAlertPanel>();
    // Both arrow objects are assigned before the first step, so the panel has them when it begins
    // to run.
    alert->InnerArrows = fixture.CreateObject("InnerArrows", object);
    alert->OuterArrows = fixture.CreateObject("OuterArrows", object);
    fixture.Step();
    EXPECT_FALSE(alert->InnerArrows->ActiveSelf());
    EXPECT_TRUE(alert->OuterArrows->ActiveSelf());
    int swaps = 0;
    bool inner = false;
    // At 60 frames a second, 180 frames are 3 s: six swaps at one per half second and three alarms
    // at one per second. The tolerance of 1 covers an event falling just inside or outside the
    // window.
    for (int frame = 0; frame < 180; ++frame) { // 3 s
        fixture.Step();
        // Exactly one of the two arrow sets is visible in every frame, also in the frame of a
        // swap.
        EXPECT_NE(alert->InnerArrows->ActiveSelf(), alert->OuterArrows->ActiveSelf());
        if (alert->InnerArrows->ActiveSelf() != inner) {
            inner = !inner;
            ++swaps;
        }
    }
    EXPECT_NEAR(swaps, 6, 1);
    EXPECT_NEAR(alert->GetWormholeAlarmSoundCount(), 3, 1);
}

} // namespace
} // namespace quill
