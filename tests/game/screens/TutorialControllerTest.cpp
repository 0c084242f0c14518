// The tutorials over the whole game scene, for a new player and for players who have come
// further: the first shape's panel and its arrow on the start point, the forgiven first chaser
// win and the shape it brings back, the lives panel once, the filled and closed shapes' limits,
// the gated panels of a player who has completed level 1 or 5, and the remote limits.
#include "game/screens/TutorialController.h"
#include "engine/core/ActionRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/levels/LevelQuadrant.h"
#include "game/levels/LevelShape.h"
#include "game/levels/ShapeReferee.h"
#include "game/player/Player.h"
#include "game/player/PowerUp.h"
#include "game/player/PowerUpSlot.h"
#include "game/player/PowerUpsController.h"
#include "game/screens/TutorialArrow.h"
#include "game/screens/UIController.h"
#include "game/tracing/Waypoint.h"
#include "support/EventRecorder.h"
#include "support/GameFixture.h"
#include "support/SceneFixture.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>

namespace quill {
namespace {

using State = GameManager::GameStateEnum;

// Level 1 and level 2, each with two shapes of `type` one after another.
std::string TwoLevels(const char* type) {
    // For type "o" this gives "s": ["3,2"], "r": "o", without braces, so that the same text can
    // follow either level's id. The closing quote is added separately because the raw string ends
    // just after the quote that opens the value.
    const std::string row = std::string(R"("s": ["3,2"], "r": ")") + type + "\"";
    return "[{\"id\": 1, " + row + "}, {\"id\": 2, " + row + "}]";
}

// The text in `extra` holds bare JSON members such as "Level_ShowTutorialsLimit": 2, without
// surrounding braces. Tutorials are switched on explicitly here, so a test that builds its own
// settings has to do the same to see any panel.
GameSettings WithTutorials(const char* type, std::string extra) {
    GameSettings settings{TwoLevels(type), "", std::move(extra)};
    settings.tutorials = true;
    return settings;
}

// A launch before this one, in which the player completed `completed`; returns the data folder.
std::filesystem::path PlayedBefore(const TempFolder& folder, std::initializer_list<int32_t> completed) {
    // An empty list starts no earlier game at all, so nothing has been saved in the folder and the
    // next launch is that of a new player.
    if (completed.size() > 0) {
        // The earlier game lives only inside this block. It must be gone before the path is
        // returned, because the next fixture is built from that path and the tests reach both
        // games through the same static instances, such as Player::Instance.
        GameFixture earlier(GameSettings{}, 1, folder.Path());
        for (int32_t level : completed)
            Player::Instance->CompletedLevels.insert(level);
        // The levels were put straight into the set, so the save is asked for explicitly, while
        // the earlier game and its player still exist.
        Player::Instance->SavePlayerData();
    }
    return folder.Path();
}

// The member order matters. The folder comes first because the game's initialiser writes into it,
// and since members are destroyed in reverse, it also outlives the game. The recorder comes last,
// so it exists only after the launch and its counts leave out what the launch itself raised.
struct TutorialGame {
    TempFolder folder;
    GameFixture game;
    EventRecorder events;

    /// A new launch of a player who has completed `completed`.
    explicit TutorialGame(const char* type = "o", std::initializer_list<int32_t> completed = {}, std::string extra = "")
        : game(WithTutorials(type, std::move(extra)), 1, PlayedBefore(folder, completed)) {}

    TutorialController& Tutorials() { return *TutorialController::Instance; }
    bool Showing(GameObject* panel) { return UIController::IsShowing(panel); }
    State GameState() { return GameManager::Instance->GameState; }
    void Press(const char* operation) {
        // The operation is run by its registered name, for example
        // TutorialController.HideLivesTutorialPanel, so a renamed or unregistered action fails
        // here. The assertion leaves only this helper; the calling test goes on to its next line.
        ASSERT_TRUE(ActionRegistry::Run(std::string("TutorialController.") + operation));
    }

    // Starts the level and steps the game until its shape has loaded. Tests assert that the result
    // is not null before they use it, since everything after depends on a loaded shape.
    LevelShape* Start(int levelID) {
        game.StartNewGame(levelID);
        return game.StepUntilShapeLoaded(2000);
    }
};

TEST(TutorialControllerTest, TheFirstShapeOfLevelOneShowsItsPanelAndAnArrowOnTheStartPoint) {
    TutorialGame t;
    LevelShape* shape = t.Start(1);
    ASSERT_NE(shape, nullptr);
    TutorialController& tutorials = t.Tutorials();
    EXPECT_TRUE(t.Showing(tutorials.FirstShapePanel));
    EXPECT_EQ(t.GameState(), State::Paused);
    ASSERT_NE(tutorials.arrowObject, nullptr);
    EXPECT_EQ(tutorials.arrowObject->Parent(), tutorials.ContainerObject);
    EXPECT_EQ(tutorials.arrowObject->SiblingIndex(), 0) << "drawn behind its siblings";

    // The tip sits on the start point, raised a little, on screen.
    const Vector3 start = shape->GetStartWaypoint()->GetTransform().Position();
    auto* arrow = tutorials.arrowObject->GetComponent<TutorialArrow>();
    // The target is compared in world units: the start waypoint's position with 0.15 added to y
    // and nothing to x or z.
    EXPECT_TRUE(Math::Equal(arrow->TargetPoint(), start + Vector3(0.0f, 0.15f, 0.0f)));
    // The arrow gets two steps to follow its target, and the layout is then run by hand, so that
    // the rectangle read below belongs to the arrow's present position.
    t.game.Step(2);
    t.game.Fixture().GetScene().GetSystem<UiSystem>()->Layout();
    const Vector3 expected = Camera::Main()->WorldToScreenPoint(arrow->TargetPoint());
    const UiRect drawn = tutorials.arrowObject->GetComponent<RectTransform>()->ScreenRect();
    // The tip is at the left edge of the rectangle when the arrow points left, otherwise at the
    // right edge. With min.x at 100 and a width of 40, it is at 100 or at 140. Vertically the tip
    // is at half the height, and both checks allow one pixel.
    const float tipX = arrow->PointsLeft() ? drawn.min.x : drawn.min.x + drawn.size.x;
    EXPECT_NEAR(tipX, expected.x, 1.0f);
    EXPECT_NEAR(drawn.min.y + drawn.size.y * 0.5f, expected.y, 1.0f);

    t.Press("FirstShapePanelExitButtonAction");
    EXPECT_EQ(t.GameState(), State::Playing);
    EXPECT_FALSE(t.Showing(tutorials.FirstShapePanel));

    // The next shape of level 1 has neither; unloading the first takes the arrow away.
    LevelQuadrant* quadrant = shape->CurrentLevelQuadrant;
    // The quadrant was taken from the shape beforehand, so the test can go on without touching the
    // shape after it has been unloaded.
    quadrant->UnloadCurrentLevelShape();
    EXPECT_EQ(tutorials.arrowObject, nullptr);
    quadrant->LoadLevelShapeWithLevelShapeID(1, 3, LevelShapeTypeEnum::Open, LevelShapeClassEnum::Standard);
    // The pointer is tested before its waypoints because the quadrant may hold no shape until the
    // new one has loaded. Waypoints being present is the sign used throughout these tests that a
    // shape is ready.
    ASSERT_TRUE(t.game.StepUntil(
        [&] { return quadrant->CurrentLevelShape && !quadrant->CurrentLevelShape->Waypoints.empty(); }));
    EXPECT_EQ(tutorials.arrowObject, nullptr);
    EXPECT_FALSE(t.Showing(tutorials.FirstShapePanel));
    EXPECT_EQ(t.GameState(), State::Playing);
}

TEST(TutorialControllerTest, TheFirstShapeOfLevelTwoShowsNoFirstShapePanelNorArrow) {
    TutorialGame t;
    // Level 2 holds the same kind of shapes as level 1, so only the level differs from the test
    // above. Other tests start at level 2 for the same reason: no first-shape panel has to be
    // dismissed before play.
    ASSERT_NE(t.Start(2), nullptr);
    EXPECT_FALSE(t.Showing(t.Tutorials().FirstShapePanel));
    EXPECT_EQ(t.Tutorials().arrowObject, nullptr);
    EXPECT_EQ(t.GameState(), State::Playing);
}

TEST(TutorialControllerTest, TheFirstChaserWinIsForgivenUntilItsPanelIsDismissedAndTheLivesPanelShowsOnce) {
    TutorialGame t;
    LevelShape* shape = t.Start(1);
    ASSERT_NE(shape, nullptr);
    TutorialController& tutorials = t.Tutorials();
    t.Press("FirstShapePanelExitButtonAction");
    LevelQuadrant* quadrant = shape->CurrentLevelQuadrant;

    // Raising the event directly stands for the chaser reaching the end first, so the test needs
    // no real race. The panel, the pause and the lives are checked straight after, without a step
    // in between.
    ShapeReferee::onLevelShapeFailed.Raise(shape, LevelFailureReason::AIWon);
    EXPECT_EQ(Player::Instance->Lives, 3) << "forgiven";
    EXPECT_TRUE(t.Showing(tutorials.AIWonTutorialPanel));
    EXPECT_EQ(t.GameState(), State::Paused);
    EXPECT_EQ(quadrant->CurrentLevelShape, shape) << "the tutorial brings the shape back, not the quadrant";
    t.Press("AIWonTutorialExitButtonAction");
    EXPECT_EQ(t.GameState(), State::Playing);
    LevelShape* again = quadrant->CurrentLevelShape;
    // A restarted shape is a new object with the same ID, which is why the pointers must differ
    // while the IDs match. Dismissing the panel is also what uses up the forgiveness, as the check
    // below shows.
    ASSERT_NE(again, shape);
    EXPECT_EQ(again->ID, shape->ID);
    EXPECT_FALSE(tutorials.CanAllowLifeForgiveness());

    // The second win costs a life; the lives panel tells the lives left, once.
    ASSERT_TRUE(t.game.StepUntil([&] { return !again->Waypoints.empty(); }));
    ShapeReferee::onLevelShapeFailed.Raise(again, LevelFailureReason::AIWon);
    EXPECT_EQ(Player::Instance->Lives, 2);
    EXPECT_FALSE(t.Showing(tutorials.AIWonTutorialPanel));
    EXPECT_TRUE(t.Showing(tutorials.LivesTutorialPanel));
    // The text is the count after the loss: 3 lives at the start, none taken by the forgiven win,
    // one by this win, so 2.
    EXPECT_EQ(tutorials.LivesText->GetText(), "2");
    EXPECT_EQ(t.GameState(), State::Paused);
    t.Press("HideLivesTutorialPanel");
    EXPECT_EQ(t.GameState(), State::Playing);

    // The shape is read from the quadrant again after each loss, as the failed one may have been
    // replaced, and its waypoints are awaited before the next failure is raised.
    LevelShape* third = quadrant->CurrentLevelShape;
    ASSERT_TRUE(t.game.StepUntil([&] { return !third->Waypoints.empty(); }));
    ShapeReferee::onLevelShapeFailed.Raise(third, LevelFailureReason::AIWon);
    EXPECT_EQ(Player::Instance->Lives, 1);
    EXPECT_FALSE(t.Showing(tutorials.LivesTutorialPanel));
    // The last life brings the lives offer instead, which pauses.
    EXPECT_TRUE(t.Showing(UIController::Instance->UpsellBuyMoreLivesPanel));
}

TEST(TutorialControllerTest, TheQuadrantAsksTheTutorialsWhicheverHearsTheChasersWinFirst) {
    TutorialGame t;
    LevelShape* shape = t.Start(1);
    ASSERT_NE(shape, nullptr);
    t.Press("FirstShapePanelExitButtonAction");
    // Switched off and on again, the tutorials hear the events after the quadrant, which then
    // sees a game still playing.
    t.game.SetTutorialsActive(false);
    ShapeReferee::onLevelShapeFailed.Raise(shape, LevelFailureReason::AIWon);
    EXPECT_EQ(Player::Instance->Lives, 2) << "no tutorials, no forgiveness";
    LevelShape* again = shape->CurrentLevelQuadrant->CurrentLevelShape;
    ASSERT_TRUE(t.game.StepUntil([&] { return !again->Waypoints.empty(); }));
    t.game.SetTutorialsActive(true);
    // The win heard while the tutorials were off took lives from 3 to 2 but did not use up the
    // forgiveness, so this second win is forgiven and the count stays at 2.
    ShapeReferee::onLevelShapeFailed.Raise(again, LevelFailureReason::AIWon);
    EXPECT_EQ(Player::Instance->Lives, 2);
    EXPECT_TRUE(t.Showing(t.Tutorials().AIWonTutorialPanel));
}

TEST(TutorialControllerTest, EitherPanelRestartsTheFailedShapeOrElseTheWholeLevel) {
    // Each exit action gets its own game, so the reload counts start from zero and the forgiveness
    // of one pass cannot affect the other.
    for (const char* exit : {"ShapeExitTutorialExitButtonAction", "AIWonTutorialExitButtonAction"}) {
        TutorialGame t;
        LevelShape* shape = t.Start(1);
        ASSERT_NE(shape, nullptr);
        t.Press("FirstShapePanelExitButtonAction");
        LevelQuadrant* quadrant = shape->CurrentLevelQuadrant;
        // The failure reason is chosen from the action's name: one beginning with AIWon goes with
        // a chaser win, the other with leaving the shape. A third action added to the loop would
        // be treated as ShapeExit unless this line changes too.
        const bool aiWon = std::string(exit).starts_with("AIWon");
        ShapeReferee::onLevelShapeFailed.Raise(shape,
                                               aiWon ? LevelFailureReason::AIWon : LevelFailureReason::ShapeExit);
        EXPECT_TRUE(t.Showing(aiWon ? t.Tutorials().AIWonTutorialPanel : t.Tutorials().ShapeExitTutorialPanel)) << exit;
        t.Press(exit);
        EXPECT_NE(quadrant->CurrentLevelShape, shape) << exit;
        EXPECT_EQ(t.events.Count("onLevelReloaded"), 0) << exit;
        EXPECT_EQ(t.Tutorials().currentLevelShape.Get(), nullptr) << exit << ": the shape is forgotten";

        // Nothing remembered (the shape is gone): the level starts again.
        t.Press(exit);
        EXPECT_EQ(t.events.Count("onLevelReloaded"), 1) << exit;
    }
}

TEST(TutorialControllerTest, PlayersWhoHaveComeFurtherSeeFewerPanels) {
    struct Case {
        const char* name;
        std::initializer_list<int32_t> completed;
        bool firstShape, firstPowerUp, firstBoss, shapeExit, forgiven;
    };
    // The three players mark the two steps at which panels stop. Completing level 1 ends the
    // first-shape, first power-up and first boss panels but keeps the exit panel and the
    // forgiveness; completing levels 1 to 5 ends those as well.
    const Case cases[] = {
        {"new player", {}, true, true, true, true, true},
        {"completed level 1", {1}, false, false, false, true, true},
        {"completed level 5", {1, 2, 3, 4, 5}, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        TutorialGame t("o", c.completed);
        TutorialController& tutorials = t.Tutorials();
        LevelShape* shape = t.Start(1);
        ASSERT_NE(shape, nullptr) << c.name;
        EXPECT_EQ(t.Showing(tutorials.FirstShapePanel), c.firstShape) << c.name;
        // The arrow goes with the last column, not the first: a player who has completed only
        // level 1 gets no panel here but still gets the arrow.
        EXPECT_EQ(tutorials.arrowObject != nullptr, c.forgiven) << c.name << ": the arrow shows while tutorials do";
        if (c.firstShape)
            t.Press("FirstShapePanelExitButtonAction");

        PowerUp powerUp(PowerUpTypeEnum::SlowAI, 1.0f);
        PowerUp::onPowerUpEarned.Raise(&powerUp);
        EXPECT_EQ(t.Showing(tutorials.EarnedFirstPowerUpPanel), c.firstPowerUp) << c.name;
        if (c.firstPowerUp)
            t.Press("EarnedFirstTutorialExitButtonAction");

        // The loaded shape is turned into a boss in place and announced again, which saves setting
        // up a level with a real boss. Both the class and the ID are set before the event, since
        // listeners read the shape while it is raised.
        shape->LevelShapeClass = LevelShapeClassEnum::Boss;
        shape->ID = 1;
        LevelQuadrant::onLevelShapeLoaded.Raise(shape);
        EXPECT_EQ(t.Showing(tutorials.FirstBossEncounterPanel), c.firstBoss) << c.name;
        if (c.firstBoss)
            t.Press("FirstBossEncounterExitButtonAction");

        ShapeReferee::onLevelShapeFailed.Raise(shape, LevelFailureReason::ShapeExit);
        EXPECT_EQ(t.Showing(tutorials.ShapeExitTutorialPanel), c.shapeExit) << c.name;
        if (c.shapeExit)
            t.Press("ShapeExitTutorialExitButtonAction");
        LevelShape* current = shape->CurrentLevelQuadrant->CurrentLevelShape;
        ASSERT_TRUE(t.game.StepUntil([&] { return !current->Waypoints.empty(); })) << c.name;
        ShapeReferee::onLevelShapeFailed.Raise(current, LevelFailureReason::AIWon);
        // The player starts with 3 lives and the ShapeExit failure above takes none, so 2 can only
        // come from the chaser win. A forgiven win also leaves the game paused behind its panel,
        // while an unforgiven one here plays on.
        EXPECT_EQ(Player::Instance->Lives, c.forgiven ? 3 : 2) << c.name;
        EXPECT_EQ(t.GameState(), c.forgiven ? State::Paused : State::Playing) << c.name;
    }
}

TEST(TutorialControllerTest, TheFirstPowerUpLeadsToThePowerUpPanelWhoseHidingResumesPlay) {
    TutorialGame t;
    TutorialController& tutorials = t.Tutorials();
    ASSERT_NE(t.Start(2), nullptr);
    PowerUp powerUp(PowerUpTypeEnum::FreezeAI, 1.0f);
    PowerUp::onPowerUpEarned.Raise(&powerUp);
    ASSERT_TRUE(t.Showing(tutorials.EarnedFirstPowerUpPanel));
    // Confirming swaps one panel for the other and keeps the game paused. Only hiding the second
    // panel marks the power-ups as seen and resumes play.
    t.Press("EarnedFirstPowerUpConfirmButtonAction");
    EXPECT_FALSE(t.Showing(tutorials.EarnedFirstPowerUpPanel));
    EXPECT_TRUE(t.Showing(tutorials.PowerUpTutorialPanel));
    EXPECT_EQ(t.GameState(), State::Paused);
    t.Press("HidePowerUpTutorialPanel");
    EXPECT_TRUE(tutorials.HasSeenPowerUps);
    EXPECT_EQ(t.GameState(), State::Playing);
    PowerUp::onPowerUpEarned.Raise(&powerUp);
    EXPECT_FALSE(t.Showing(tutorials.EarnedFirstPowerUpPanel)) << "once";

    // Once seen, the choose panel no longer brings the tutorial panel up.
    UIController::Instance->OpenSelectPowerUpPanel(nullptr);
    EXPECT_FALSE(t.Showing(tutorials.PowerUpTutorialPanel));
}

TEST(TutorialControllerTest, TheArrowAtTheSlotsShowsAfterALevelUntilASlotIsTappedOrThePowerUpsAreSeen) {
    TutorialGame t;
    TutorialController& tutorials = t.Tutorials();
    ASSERT_NE(t.Start(2), nullptr);
    GameObject* arrow = tutorials.PowerUpTutorialArrow;
    ASSERT_NE(arrow, nullptr);
    EXPECT_FALSE(arrow->ActiveSelf());
    LevelRefereeEvents::onLevelSuccess.Raise(t.game.CurrentLevel());
    EXPECT_TRUE(arrow->ActiveSelf());
    // Tapping a slot hides the arrow at once, whereas below, after the power-up panel has been
    // opened, the game is stepped once before the arrow is checked.
    PowerUpsController::Instance->SlotOne->SlotButtonAction();
    EXPECT_FALSE(arrow->ActiveSelf());

    LevelRefereeEvents::onLevelSuccess.Raise(t.game.CurrentLevel());
    UIController::Instance->OpenPowerUpPanel(nullptr); // marks the power-ups seen
    t.game.Step();
    EXPECT_FALSE(arrow->ActiveSelf());
}

TEST(TutorialControllerTest, FilledAndClosedShapePanelsShowOncePerLaunchBelowTheirLimits) {
    struct Case {
        const char* type;
        std::initializer_list<int32_t> completed;
        bool shows;
    };
    // Completing level 21 ends the filled panel and level 31 the closed one. Each list names a
    // single level to show that this very level counts, not the highest reached: with 31 completed
    // but not 21, the filled panel still appears.
    const Case cases[] = {
        {"f", {}, true}, {"f", {21}, false}, {"f", {31}, true}, {"c", {}, true}, {"c", {31}, false}, {"c", {21}, true},
    };
    for (const Case& c : cases) {
        const std::string name = std::string(c.type) + " after " + std::to_string(c.completed.size()) + " levels";
        TutorialGame t(c.type, c.completed);
        TutorialController& tutorials = t.Tutorials();
        GameObject* panel = c.type[0] == 'f' ? tutorials.FilledShapePanel : tutorials.ClosedShapePanel;
        LevelShape* shape = t.Start(2);
        ASSERT_NE(shape, nullptr) << name;
        EXPECT_EQ(t.Showing(panel), c.shows) << name;
        EXPECT_EQ(t.GameState(), c.shows ? State::Paused : State::Playing) << name;
        if (c.shows)
            t.Press(c.type[0] == 'f' ? "FilledShapePanelExitButtonAction" : "ClosedShapePanelExitButtonAction");
        EXPECT_EQ(t.GameState(), State::Playing) << name;

        LevelQuadrant* quadrant = shape->CurrentLevelQuadrant;
        // The reload brings back a shape of the same type, so the panel would appear again if it
        // were not limited to once per launch.
        quadrant->ReloadCurrentLevelShape(true);
        ASSERT_TRUE(t.game.StepUntil([&] { return !quadrant->CurrentLevelShape->Waypoints.empty(); })) << name;
        EXPECT_FALSE(t.Showing(panel)) << name << ": once";
    }
}

TEST(TutorialControllerTest, RemoteLimitsReplaceTheBuiltInOnesUnlessOutOfRange) {
    struct Case {
        const char* value;
        int32_t expected;
        bool logged;
    };
    // A limit of 0 is accepted as a real value, while -1 and 2000000000 are refused: the built-in
    // 5 stays and the refusal is logged once. The other two limits in the same settings are still
    // taken.
    const Case cases[] = {{"2", 2, false}, {"0", 0, false}, {"-1", 5, true}, {"2000000000", 5, true}};
    for (const Case& c : cases) {
        // The capture starts before the game is built, because the limits are read during the
        // launch and a refusal would otherwise be logged unheard.
        LogCapture log;
        const std::string extra =
            std::string(R"("Level_ShowTutorialsLimit": )") + c.value +
            R"(, "Level_ShowFilledShapeTutorialLimit": 3, "Level_ShowClosedShapeTutorialLimit": 4)";
        TutorialGame t("o", {}, extra);
        EXPECT_EQ(t.Tutorials().showTutorialsLimit, c.expected) << c.value;
        EXPECT_EQ(t.Tutorials().showFilledShapeLimit, 3) << c.value;
        EXPECT_EQ(t.Tutorials().showClosedShapeLimit, 4) << c.value;
        EXPECT_EQ(log.Count("Level_ShowTutorialsLimit"), c.logged ? 1 : 0) << c.value;
    }
    // A lower limit already reached ends the tutorials.
    TutorialGame t("o", {1, 2}, R"("Level_ShowTutorialsLimit": 2)");
    // With levels 1 and 2 completed, the limit of 2 has been reached. The built-in limit of 5
    // would still let this player see tutorials.
    EXPECT_FALSE(t.Tutorials().CanShowTutorials());
}

} // namespace
} // namespace quill
