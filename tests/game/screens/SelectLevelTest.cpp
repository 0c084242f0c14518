// Level select in the whole game scene: which tiles show what for a profile, the jump to a level
// (inside and outside a game), the previews, the scrolling list that keeps only the rows in view
// alive, and bad tables and level numbers. Tiles are tapped on screen through the input layer.
#include "game/screens/SelectLevelController.h"
#include "game/screens/SelectLevelItem.h"

#include "engine/core/ActionRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Material.h"
#include "engine/ui/Polyline.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollArea.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/frame/GameManager.h"
#include "game/levels/Level.h"
#include "game/levels/LevelController.h"
#include "game/levels/LevelMeterOutline.h"
#include "game/player/Player.h"
#include "game/player/PowerUp.h"
#include "game/player/PowerUpSlot.h"
#include "game/player/PowerUpsController.h"
#include "game/screens/LevelClearedUpsellController.h"
#include "game/screens/UIController.h"
#include "game/shapes/ProceduralShapeCreator.h"
#include "support/EventRecorder.h"
#include "support/GameFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace quill {
namespace {

// Runs level select inside a complete game scene: each test sets up the profile or a running game,
// opens the panel, then inspects tiles or presses them with a scripted finger. LevelSelect owns
// the scene and these steps, LookOf reduces a tile to two flags while checking that its parts
// agree, and event and log recorders show what a tap caused. Profile changes belong before
// opening, because the tiles take their look from the profile then. This helper counts the offer
// panels switched on, and gives 0 when there is no offer controller.
int VisibleOffers() {
    int shown = 0;
    if (LevelClearedUpsellController* offers = LevelClearedUpsellController::Instance)
        for (GameObject* panel : offers->UpsellPanels)
            shown += panel && panel->ActiveSelf() ? 1 : 0;
    return shown;
}

// Builds a level table as JSON with ids from 1 to count, each row holding the same single shape.
// Rows(2) gives [{"id": 1, "s": ["5,1"]}, {"id": 2, "s": ["5,1"]}], and Rows(0) an empty array.
std::string Rows(int count) {
    std::string rows = "[";
    for (int id = 1; id <= count; ++id)
        rows += (id > 1 ? ", " : "") + std::string(R"({"id": )") + std::to_string(id) + R"(, "s": ["5,1"]})";
    return rows + "]";
}

// Owns one game scene and the finger that drives it. Call Open before List or Tile: they
// dereference the level select controller, and Open is where its existence is asserted.
class LevelSelect {
public:
    ScriptedInput finger; // outlives the scene
    std::unique_ptr<GameFixture> game;

    // Leaves the game at the main menu with no level loaded, so a test that needs a running game
    // must call Play.
    explicit LevelSelect(const GameSettings& settings = {}) {
        game = std::make_unique<GameFixture>(settings, 1);
        game->Fixture().GetScene().GetSystem<InputSystem>()->SetSource(&finger);
        Settle();
    }

    Scene& GetScene() { return game->Fixture().GetScene(); }
    UIController& Ui() { return *UIController::Instance; }
    SelectLevelController& List() { return *SelectLevelController::Instance; }
    SelectLevelItem& Tile(int levelID) { return *List().GetItem(levelID); }
    bool Showing(GameObject* panel) { return UIController::IsShowing(panel); }
    void Settle() { game->StepSeconds(0.4); }

    // Writes straight to the current player's profile. An open panel does not have to follow, so
    // call this before Open.
    void Complete(std::initializer_list<int> levels) {
        for (int level : levels)
            Player::Instance->AddCompletedLevel(level);
    }
    /// A game running on `levelID`, its banner played out.
    void Play(int levelID) {
        game->StartNewGame(levelID);
        // Both conditions are needed, since a level can be loaded while its banner still keeps the
        // gameplay panel away.
        ASSERT_TRUE(game->StepUntil([&] { return game->CurrentLevel() && Showing(Ui().GameplayPanel); }, 60 * 10));
    }
    void Open() {
        Ui().OpenSelectLevelPanel();
        Settle();
        ASSERT_NE(SelectLevelController::Instance, nullptr);
    }
    void Close() {
        Ui().SelectLevelExitButtonAction();
        Settle();
    }

    Vector2 ScreenCentre(GameObject& object) {
        // Positions depend on scrolling and on which panels are open, so the layout is refreshed
        // before each reading.
        GetScene().GetSystem<UiSystem>()->Layout();
        return object.GetComponent<RectTransform>()->ScreenRect().Center();
    }
    // Checks what lies under the finger before pressing. A tap that has no effect then means that
    // the tile refused it, not that another object was in the way or that its row was scrolled out
    // of view.
    void Tap(int levelID) {
        GameObject& tile = Tile(levelID).GetGameObject();
        ASSERT_TRUE(tile.ActiveInHierarchy()) << "tile " << levelID << " is not in view";
        const GameObject* hit = GetScene().GetSystem<UiSystem>()->ObjectAt(ScreenCentre(tile));
        ASSERT_TRUE(hit && (hit == &tile || hit->IsChildOf(tile)))
            << (hit ? hit->name : "nothing") << " covers tile " << levelID;
        finger.Press(ScreenCentre(tile));
        game->Step();
        finger.Release();
        game->Step();
        Settle();
    }
    /// Presses on the tile and moves the finger up by `pixels` over a few frames, then lets go.
    void DragUp(int levelID, float pixels) {
        // The start is read once, because the tile itself moves with the list during the drag. The
        // finger covers the distance in six equal steps: 500 pixels become about 83 per frame.
        const Vector2 start = ScreenCentre(Tile(levelID).GetGameObject());
        finger.Press(start);
        game->Step();
        for (int step = 1; step <= 6; ++step) {
            finger.MoveTo(start + Vector2(0.0f, pixels * static_cast<float>(step) / 6.0f));
            game->Step();
        }
        finger.Release();
        // There is no settling here, so the list may still be moving on return and callers step on
        // before they measure.
        game->Step();
    }
};

// Looks at the object's own switch and ignores its parents; a null object counts as not shown.
bool Shows(GameObject* object) { return object && object->ActiveSelf(); }

// What a tile shows: its number and preview, or the padlock alone; and whether it is marked.
struct Look {
    bool available;
    bool highlighted;
};

// Number and preview must appear together and the padlock exactly when they do not; likewise the
// two backgrounds exclude each other and the particle goes with the highlight. A preview without
// points counts as missing. These are EXPECT checks because a fatal assertion cannot leave a
// function that returns a value.
Look LookOf(SelectLevelItem& tile) {
    const bool number = Shows(&tile.LevelIDText->GetGameObject());
    const bool preview = Shows(&tile.ShapeLineRenderer->GetGameObject()) && !tile.ShapeLineRenderer->Points().empty();
    const bool padlock = Shows(tile.PadlockClosed);
    EXPECT_EQ(number, preview) << "tile " << tile.LevelID;
    EXPECT_NE(number, padlock) << "tile " << tile.LevelID;
    const bool highlighted = Shows(tile.CurrentLevelBackgroundImage);
    EXPECT_NE(highlighted, Shows(tile.BackgroundImage)) << "tile " << tile.LevelID;
    EXPECT_EQ(highlighted, Shows(tile.CurrentlLevelParticle)) << "tile " << tile.LevelID;
    return {number, highlighted};
}

// A level is open if it is the first, is completed, follows a completed one or is being played.
// Completing only 5 opens 1, 5 and 6. Playing 7 opens 7 itself but not 8, since it is not
// completed.
TEST(SelectLevelTest, TilesShowTheLevelsTheProfileHasReached) {
    struct Case {
        const char* name;
        std::set<int> completed;
        int playing; // 0: the panel is opened outside a game
        std::set<int> available;
    };
    const Case cases[] = {
        {"fresh profile", {}, 0, {1}},
        {"completed 1 to 3", {1, 2, 3}, 0, {1, 2, 3, 4}},
        {"completed 5 only", {5}, 0, {1, 5, 6}},
        {"playing 7 without 6", {}, 7, {1, 7}},
        {"playing 2 within reach", {1, 2, 3}, 2, {1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new scene for each case, so completed levels do not carry over to the next.
        LevelSelect select;
        for (int level : c.completed)
            Player::Instance->AddCompletedLevel(level);
        if (c.playing)
            select.Play(c.playing);
        select.Open();
        ASSERT_EQ(select.List().GetItems().size(), 100u);
        for (int level = 1; level <= 12; ++level) {
            SelectLevelItem& tile = select.Tile(level);
            ASSERT_TRUE(tile.GetGameObject().ActiveSelf()) << level;
            const Look look = LookOf(tile);
            EXPECT_EQ(look.available, c.available.contains(level)) << "tile " << level;
            // With playing at 0 no level matches, so no tile may be highlighted outside a game.
            EXPECT_EQ(look.highlighted, level == c.playing) << "tile " << level;
        }
        EXPECT_EQ(select.Tile(1).LevelIDText->GetText(), "1");
    }
}

TEST(SelectLevelTest, ALockedTileIgnoresATapAndTheLookFollowsTheProfileOnTheNextOpening) {
    LevelSelect select;
    // Level 3 is played on an empty profile, which opens 1 and 3 and leaves 5 locked until 4 is
    // completed.
    select.Play(3);
    select.Open();
    // Created after the game has started and the panel is open, so the counts cover just the tap.
    EventRecorder events;
    select.Tap(5);
    EXPECT_TRUE(select.Showing(select.Ui().SelectLevelPanel));
    EXPECT_EQ(events.Count("onTeleportToLevel"), 0);
    EXPECT_EQ(LevelController::Instance->currentLevelID, 3);

    select.Close();
    select.Complete({4});
    select.Open();
    EXPECT_TRUE(LookOf(select.Tile(5)).available);
}

TEST(SelectLevelTest, AJumpDuringAGameKeepsLivesAndSlotsAndLoadsTheChosenLevel) {
    LevelSelect select;
    select.Complete({1, 2, 3});
    select.Play(2);
    // Moves the count away from its starting value. Had the jump started a new game, the lives
    // would be reset and the comparison below would fail.
    Player::Instance->RemoveLives(1);
    const int lives = Player::Instance->Lives;
    PowerUpSlot* slot = PowerUpsController::Instance->SlotOne;
    slot->SetSlot(std::make_shared<PowerUp>(PowerUpTypeEnum::FreezeAI, 0.5f), 0, 0.5f);
    // From the pause panel, as the player goes there.
    select.Ui().PauseButtonAction();
    select.Ui().SelectLevelButtonAction();
    select.Settle();
    EventRecorder events;
    select.Tap(4);

    EXPECT_EQ(events.Count("onStartNewGame"), 0);
    EXPECT_EQ(events.LastArguments("onTeleportToLevel"), "4");
    EXPECT_FALSE(select.Showing(select.Ui().SelectLevelPanel));
    EXPECT_FALSE(select.Showing(select.Ui().SettingsPanel));
    EXPECT_FALSE(select.Showing(select.Ui().GameplayPanel)) << "it comes back after the banner";
    // An offer can stand between the jump and the level, and loading waits until it is dismissed.
    select.game->SkipOffer();
    ASSERT_TRUE(select.game->StepUntil([&] { return events.Count("onLevelLoaded") == 1; }));
    EXPECT_EQ(select.game->CurrentLevel()->ID, 4);
    EXPECT_EQ(GameManager::Instance->GameState, GameManager::GameStateEnum::Playing);
    EXPECT_EQ(Player::Instance->Lives, lives);
    ASSERT_NE(slot->GetPowerUpInSlot(), nullptr);
    EXPECT_EQ(slot->GetPowerUpInSlot()->PowerUpType, PowerUpTypeEnum::FreezeAI);
    EXPECT_FLOAT_EQ(slot->GetPowerUpInSlot()->EarnedAmount, 0.5f);
    EXPECT_TRUE(select.game->StepUntil([&] { return select.Showing(select.Ui().GameplayPanel); }, 60 * 10));
}

TEST(SelectLevelTest, ChoosingTheLevelBeingPlayedReloadsItFromItsStart) {
    LevelSelect select;
    select.Play(2);
    // Kept for comparing addresses. The jump unloads this level, so the pointer must not be
    // dereferenced afterwards.
    Level* before = select.game->CurrentLevel();
    select.Open();
    EventRecorder events;
    select.Tap(2);
    EXPECT_EQ(events.Count("onLevelUnloaded"), 1);
    EXPECT_EQ(events.LastArguments("onTeleportToLevel"), "2");
    ASSERT_TRUE(select.game->StepUntil([&] { return events.Count("onLevelLoaded") == 1; }));
    ASSERT_NE(select.game->CurrentLevel(), nullptr);
    EXPECT_NE(select.game->CurrentLevel(), before);
    EXPECT_EQ(select.game->CurrentLevel()->ID, 2);
}

TEST(SelectLevelTest, AJumpOutsideAGameStartsANewGameAtThatLevelAnnouncedOnce) {
    LevelSelect select;
    select.Complete({1, 2});
    // One life makes the reset to the starting number visible, which tells a new game from a jump
    // within a running one.
    Player::Instance->Lives = 1;
    // At the main menu, with no level loaded.
    ASSERT_EQ(select.game->CurrentLevel(), nullptr);
    select.Open();
    EventRecorder events;
    select.Tap(3);
    EXPECT_EQ(events.LastArguments("onStartNewGame"), "3");
    // The new game has to come first, so that the jump acts on a game that is already set up.
    EXPECT_TRUE(events.HasInOrder({"onStartNewGame", "onTeleportToLevel"}));
    EXPECT_FALSE(select.Showing(select.Ui().MainMenuPanel));
    EXPECT_EQ(Player::Instance->Lives, Player::Instance->numStartingLives);
    // One offer before level 3, though the level was asked for twice (new game, then the jump).
    EXPECT_EQ(VisibleOffers(), 1);
    select.game->SkipOffer();
    // A full second leaves room for a second load to show up if the level had been queued twice.
    select.game->StepSeconds(1.0);
    EXPECT_EQ(events.Count("onLevelLoaded"), 1) << events.Dump();
    ASSERT_NE(select.game->CurrentLevel(), nullptr);
    EXPECT_EQ(select.game->CurrentLevel()->ID, 3);
}

TEST(SelectLevelTest, PreviewsAreDrawnOnceInTheGeneratorsColourAndAreTheSameOnEveryOpening) {
    struct Preview {
        std::vector<Vector2> points;
        Color color;
    };
    // Copies the points and colours out of the tiles, so the first set can be compared after the
    // panel has been closed and reopened.
    auto previews = [](LevelSelect& select) {
        std::vector<Preview> seen;
        for (int level = 1; level <= 8; ++level) {
            const Polyline& line = *select.Tile(level).ShapeLineRenderer.Get();
            seen.push_back({line.Points(), line.color});
        }
        return seen;
    };
    // The size check comes before the point loop and leaves the lambda on a mismatch, so the loop
    // cannot index past the shorter list.
    auto same = [](const std::vector<Preview>& a, const std::vector<Preview>& b) {
        for (size_t i = 0; i < a.size(); ++i) {
            ASSERT_EQ(a[i].points.size(), b[i].points.size()) << "tile " << i + 1;
            for (size_t p = 0; p < a[i].points.size(); ++p)
                EXPECT_EQ(a[i].points[p], b[i].points[p]) << "tile " << i + 1 << " point " << p;
            EXPECT_EQ(a[i].color, b[i].color) << "tile " << i + 1;
        }
    };
    LevelSelect select;
    // Completing 1 to 7 opens 8 as well, so all eight compared tiles have a preview and not a
    // padlock.
    select.Complete({1, 2, 3, 4, 5, 6, 7});
    select.Open();
    const std::vector<Preview> first = previews(select);
    for (int level = 1; level <= 8; ++level) {
        const SelectLevelItem& tile = select.Tile(level);
        // The level's largest shape, in [-0.5, 0.5], in the hue the generator picked.
        EXPECT_EQ(static_cast<int>(first[level - 1].points.size()),
                  LevelController::Instance->GetNumMaxPointsForLevelID(level));
        for (const Vector2& point : first[level - 1].points)
            EXPECT_LE(std::max(std::abs(point.x), std::abs(point.y)), 0.5f + 1e-5f);
        // The expected colour is taken from the material of the tile's own shape and passed
        // through the same display conversion, so no colour is fixed in the test.
        Material* hue = tile.GetShapeCreator()->GetShapeRenderer()->GetMaterial();
        EXPECT_EQ(first[level - 1].color, LevelMeterOutline::DisplayColor(hue->GetColor("MainColor")));
    }
    // Shapes of other levels are different outlines.
    EXPECT_NE(first[0].points, first[1].points);

    select.Close();
    select.Play(2);
    select.Open();
    same(first, previews(select));
    // The panel has been opened twice by now, so a count of 1 means that the second opening reused
    // the drawing.
    for (int level = 1; level <= 8; ++level)
        EXPECT_EQ(select.Tile(level).PreviewDrawCount(), 1) << level;

    // Another run of the game draws the same previews.
    LevelSelect again;
    again.Complete({1, 2, 3, 4, 5, 6, 7});
    again.Open();
    same(first, previews(again));
}

TEST(SelectLevelTest, OnlyTheRowsInViewAreAliveAndADragScrollsThemWithoutATap) {
    LevelSelect select;
    // Completing level 1 opens level 2, which is the tile the list should return to at the end.
    select.Complete({1});
    select.Open();
    SelectLevelController& list = select.List();
    ScrollArea& scroll = *list.ScrollView.Get();
    auto liveTiles = [&] {
        int live = 0;
        for (SelectLevelItem* tile : list.GetItems())
            live += tile->GetGameObject().ActiveSelf() ? 1 : 0;
        return live;
    };
    const int openedWith = liveTiles();
    // The bounds are loose on purpose: the first twelve tiles must be alive, but far fewer than
    // the hundred in the list.
    EXPECT_GT(openedWith, 12);
    EXPECT_LT(openedWith, 40);
    EXPECT_EQ(list.GetItem(100)->PreviewDrawCount(), 0);
    EXPECT_FALSE(list.GetItem(100)->GetGameObject().ActiveSelf());

    EventRecorder events;
    select.DragUp(9, 500.0f);
    // DragUp returns without settling, so the list gets two seconds to come to rest before its
    // offset is read.
    select.game->StepSeconds(2.0);
    EXPECT_GT(scroll.ScrollOffset(), 200.0f);
    EXPECT_EQ(events.Count("onTeleportToLevel"), 0);
    EXPECT_FALSE(list.GetItem(1)->GetGameObject().ActiveSelf());

    // Far down, the last tiles come alive (padlocks: nothing to draw) and the first rows rest.
    list.ScrollToLevel(100);
    // One frame is enough for the rows to be switched on and off for the new offset.
    select.game->Step();
    EXPECT_TRUE(list.GetItem(100)->GetGameObject().ActiveSelf());
    EXPECT_TRUE(Shows(list.GetItem(100)->PadlockClosed));
    // Scrolling can leave rows partly in view, so a few more tiles than at opening are allowed; a
    // larger rise would mean that rows left behind stay alive.
    EXPECT_LE(liveTiles(), openedWith + 4);
    EXPECT_FLOAT_EQ(scroll.ScrollOffset(), scroll.MaxScrollOffset());

    // A fresh opening comes back to the furthest level open.
    select.Close();
    select.Open();
    EXPECT_TRUE(list.GetItem(2)->GetGameObject().ActiveSelf());
    EXPECT_EQ(list.FocusLevelID(), 2);
}

TEST(SelectLevelTest, AShortLevelTableLocksTheLevelsItLacksWithOneLine) {
    // Starts capturing before the scene is built, so a line logged during start-up would be
    // counted too.
    LogCapture log;
    LevelSelect select(GameSettings{Rows(3), "", R"("Level_NumMaxLevels": 6)"});
    // By the profile alone all six levels would be open. Levels 4 to 6 are locked purely because
    // the table ends at row 3, while the number of tiles still follows the setting.
    select.Complete({1, 2, 3, 4, 5});
    select.Open();
    ASSERT_EQ(select.List().GetItems().size(), 6u);
    EXPECT_EQ(log.Count("Level select: the level table has 3 rows for 6 levels offered"), 1);
    for (int level = 1; level <= 6; ++level)
        EXPECT_EQ(LookOf(select.Tile(level)).available, level <= 3) << level;
    EventRecorder events;
    // The profile has reached level 4, so this shows that a missing table row is enough to refuse
    // the tap.
    select.Tap(4);
    EXPECT_EQ(events.Count("onTeleportToLevel"), 0);
    EXPECT_EQ(select.game->CurrentLevel(), nullptr);
}

TEST(SelectLevelTest, OddLevelCountsAndALevelBeyondTheListAreLoggedAndNothingBreaks) {
    {
        LogCapture log;
        LevelSelect select(GameSettings{"", "", R"("Level_NumMaxLevels": 5)"});
        // Level 7 can be played although the list stops at 5, so there is no tile to mark and the
        // highlight must not fall on another one.
        select.Play(7);
        select.Open();
        ASSERT_EQ(select.List().GetItems().size(), 5u);
        EXPECT_EQ(log.Count("the level being played, 7, has no tile"), 1);
        for (int level = 1; level <= 5; ++level)
            EXPECT_FALSE(LookOf(select.Tile(level)).highlighted) << level;
        // A script naming a level with no tile gets a line, not a crash.
        EXPECT_TRUE(ActionRegistry::Run("SelectLevelItem.SelectLevelButtonAction", 9));
        EXPECT_TRUE(log.Contains("Level select has no tile for level 9"));
    }
    // A negative count and a huge one must both end in a list no longer than MaxItems, so the
    // number of tiles is limited before they are created.
    for (const char* count : {R"("Level_NumMaxLevels": -4)", R"("Level_NumMaxLevels": 2000000000)"}) {
        LogCapture log;
        LevelSelect select(GameSettings{"", "", count});
        select.Open();
        EXPECT_LE(select.List().GetItems().size(), static_cast<size_t>(SelectLevelController::MaxItems)) << count;
        // A list may come out empty for such a count, and the drag needs tile 1 to start from.
        if (!select.List().GetItems().empty()) {
            select.DragUp(1, 300.0f);
            select.Settle();
        }
    }
}

} // namespace
} // namespace quill
