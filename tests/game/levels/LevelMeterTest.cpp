// The level meter and the boss meter in the whole game scene with the meter overlay: the fill
// counts standard shapes begun, refreshed at the open line that ends each chain; the full meter
// hands over to the boss meter a second later; the boss meter counts the boss rounds' shapes.
// Successes are raised directly, as the referee would raise them.
#include "game/levels/LevelMeter.h"
#include "engine/core/ActionRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/levels/BossLevelMeter.h"
#include "game/levels/Level.h"
#include "game/levels/LevelController.h"
#include "game/levels/LevelMeterController.h"
#include "game/levels/LevelShape.h"
#include "game/levels/ShapeReferee.h"
#include "game/scene/MeterTemplates.h"
#include "game/screens/UIController.h"
#include "game/shapes/ProceduralShapeCreator.h"
#include "support/EventRecorder.h"
#include "support/GameFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

namespace quill {
namespace {

std::string Row(const std::string& members) { return "[{\"id\": 1, " + members + "}]"; }

struct MeterGame {
    /// `beforeMeterStarts` may change the level on onLevelLoaded, before the meter is made.
    explicit MeterGame(const std::string& row, std::function<void(Level&)> beforeMeterStarts = {})
        : game(GameSettings{Row(row)}) {
        HandlerId hook = LevelController::onLevelLoaded.Add([&](Level* level) {
            if (beforeMeterStarts && level)
                beforeMeterStarts(*level);
        });
        controller = LevelMeterController::Instance;
        game.StartNewGame(1);
        game.StepUntil([&] { return events.Count("onLevelLoaded") > 0; });
        LevelController::onLevelLoaded.Remove(hook);
        // The game's meter controller heard onLevelLoaded before the hook changed the level.
        if (beforeMeterStarts && LevelController::Instance && LevelController::Instance->CurrentLevel)
            controller->OnLevelLoaded(LevelController::Instance->CurrentLevel);
        // The meters live in the gameplay overlay, which the level banner opens a few seconds in.
        if (UIController::Instance)
            UIController::Instance->OpenGameplayPanel();
        game.Step();
    }
    LevelMeter* Meter() const { return controller->CurrentLevelMeter.Get(); }
    BossLevelMeter* BossMeter() const { return controller->CurrentBossLevelMeter.Get(); }

    /// Steps until a shape not yet completed is loaded and completes it; null if none came.
    LevelShape* CompleteNextShape(int maxFrames = 1200) {
        LevelShape* next = nullptr;
        game.StepUntil(
            [&] {
                for (LevelShape* shape : game.HostedShapes())
                    if (!shape->Waypoints.empty() && !completed.count(shape->InstanceId()))
                        next = shape;
                return next != nullptr;
            },
            maxFrames);
        if (next) {
            completed.insert(next->InstanceId());
            ShapeReferee::onLevelShapeSuccess.Raise(next);
        }
        return next;
    }

    EventRecorder events;
    GameFixture game;
    LevelMeterController* controller = nullptr;
    std::set<uint32_t> completed;
};

TEST(LevelMeterTest, FourStandardShapesFillAQuarterPerChainThenTheBossMeterTakesOverASecondLater) {
    MeterGame meters(R"("s": ["3,4"], "r": "o")");
    LevelMeter* meter = meters.Meter();
    ASSERT_NE(meter, nullptr);
    EXPECT_EQ(meter->LevelNumberText->GetText(), "1");
    EXPECT_EQ(meter->numStartingShapes, 4);
    EXPECT_FLOAT_EQ(meter->Fill->fillAmount, 0.0f);
    for (float expected : {0.25f, 0.5f, 0.75f, 1.0f}) {
        ASSERT_NE(meters.CompleteNextShape(), nullptr);
        EXPECT_FLOAT_EQ(meter->Fill->fillAmount, expected);
    }
    EXPECT_EQ(meter->GetLevelMeterSoundCount(), 1);
    EXPECT_EQ(meter->LevelCompleteEffect->Particles().size(), 50u);
    EXPECT_EQ(meters.BossMeter(), nullptr);

    const double fullAt = Time::timeAsDouble();
    ASSERT_TRUE(meters.game.StepUntil([&] { return meters.BossMeter() != nullptr; }));
    EXPECT_NEAR(Time::timeAsDouble() - fullAt, LevelMeter::FullEffectSeconds, 2.0 / 60.0);
    EXPECT_EQ(meters.events.Count("onLevelMeterFull"), 1);
    meters.game.Step();
    EXPECT_EQ(meters.Meter(), nullptr);
    EXPECT_EQ(meters.game.Fixture().GetScene().FindObject("LevelMeter"), nullptr);
    EXPECT_EQ(meters.BossMeter()->GetGameObject().Parent()->name, "BossLevelMeterPanel");
}

TEST(LevelMeterTest, AClosedShapeAndItsFilledSuccessorsLeaveTheFillUntilTheirOpenLine) {
    MeterGame meters(R"("s": ["4,2"], "r": "c")");
    LevelMeter* meter = meters.Meter();
    ASSERT_NE(meter, nullptr);
    std::vector<LevelShapeTypeEnum> types;
    for (;;) {
        LevelShape* shape = meters.CompleteNextShape();
        ASSERT_NE(shape, nullptr);
        types.push_back(shape->LevelShapeType);
        if (shape->LevelShapeType == LevelShapeTypeEnum::Open)
            break;
        EXPECT_FLOAT_EQ(meter->Fill->fillAmount, 0.0f) << "after shape " << types.size();
    }
    EXPECT_EQ(types.size(), 3u); // closed 4, filled 3, open line of 2
    EXPECT_FLOAT_EQ(meter->Fill->fillAmount, 0.5f);
}

TEST(LevelMeterTest, ALevelWithoutStandardShapesNeverFillsItsMeterNorShowsTheBossMeter) {
    // The tables refuse such rows, so the level's standard queues are emptied by hand.
    MeterGame meters(R"("s": ["3,1"], "b": ["3,1"], "bu": ["3,2"], "r": "o")", [](Level& level) {
        level.startingStandardShapes.clear();
        level.currentStandardShapes.clear();
    });
    ASSERT_NE(meters.Meter(), nullptr);
    EXPECT_EQ(meters.Meter()->numStartingShapes, 0);
    while (meters.events.Count("onLevelSuccess") == 0 && meters.CompleteNextShape())
        ;
    meters.game.Step(120);
    EXPECT_EQ(meters.events.Count("onLevelSuccess"), 1);
    ASSERT_NE(meters.Meter(), nullptr);
    EXPECT_FLOAT_EQ(meters.Meter()->Fill->fillAmount, 0.0f);
    EXPECT_EQ(meters.events.Count("onLevelMeterFull"), 0);
    EXPECT_EQ(meters.BossMeter(), nullptr);
}

TEST(LevelMeterTest, TheBossMeterCountsTenShapesForBossesOfThreeWithFourUnderlingsAndPreviewsTheLevel) {
    MeterGame meters(R"("s": ["3,2"], "r": "o")");
    meters.CompleteNextShape();
    meters.CompleteNextShape();
    ASSERT_TRUE(meters.game.StepUntil([&] { return meters.BossMeter() != nullptr; }));
    meters.game.Step();
    BossLevelMeter* boss = meters.BossMeter();
    EXPECT_EQ(boss->numStartingShapes, 10); // (3 − 1) rounds × (1 boss + 4 underlings)
    EXPECT_FLOAT_EQ(boss->Fill->fillAmount, 0.0f);
    // The preview: the level's largest standard shape, drawn with the level number as seed.
    ProceduralShapeCreator* preview = boss->GetShapeCreator();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->PointsCount, 3);
    EXPECT_EQ(preview->GetPoints().size(), 3u);
    ASSERT_TRUE(boss->PreviewImage->sprite.texture);
    const std::vector<uint8_t>& texels = boss->PreviewImage->sprite.texture->rgba;
    int opaque = 0;
    for (size_t i = 3; i < texels.size(); i += 4)
        opaque += texels[i] > 128;
    EXPECT_GT(opaque, 200);

    int completedBossShapes = 0;
    while (meters.events.Count("onLevelSuccess") == 0 && meters.CompleteNextShape()) {
        ++completedBossShapes;
        EXPECT_FLOAT_EQ(boss->Fill->fillAmount, std::min(completedBossShapes / 10.0f, 1.0f));
        EXPECT_EQ(boss->GetBossMeterSoundCount(), completedBossShapes >= 10 ? 1 : 0);
        if (completedBossShapes == 10) {
            EXPECT_EQ(boss->LevelCompleteEffect->Particles().size(), 50u);
        }
    }
    EXPECT_EQ(completedBossShapes, 10);
}

TEST(LevelMeterTest, BothMetersBindTheirButtonActionsByName) {
    MeterGame meters(R"("s": ["3,1"], "r": "o")");
    EXPECT_TRUE(ActionRegistry::Run("LevelMeter.LevelMeterButtonAction"));
    meters.CompleteNextShape();
    ASSERT_TRUE(meters.game.StepUntil([&] { return meters.BossMeter() != nullptr; }));
    EXPECT_TRUE(ActionRegistry::Run("BossLevelMeter.LevelMeterButtonAction"));
}

} // namespace
} // namespace quill
