// The house videos' clip on screen, in the whole game scene with the house service current: an
// offer's video button opens it over everything and pauses the game, its close button skips only
// after the skip time (no reward), and a clip watched to the end grants the offer's lives.
#include "game/screens/RewardedVideoPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/ClipFile.h"
#include "engine/render/ClipRecording.h"
#include "engine/services/HouseVideoService.h"
#include "engine/ui/Button.h"
#include "engine/ui/Polyline.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/frame/GameManager.h"
#include "game/player/Player.h"
#include "game/replay/ReplayLibrary.h"
#include "game/screens/AttractClipPlayer.h"
#include "game/screens/UIController.h"
#include "support/GameFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace quill {
namespace {

using State = GameManager::GameStateEnum;

// Drives one complete game scene through the house video flow: a scripted finger presses buttons,
// the scene is stepped frame by frame, and panels, lives and game state are read back by object
// name or through the singletons. ClipScreens prepares a running game on level 1, and most tests
// then enter by way of the lives offer. Member order matters: the fixture is declared last, so the
// scene is destroyed first, while the finger and the video service it refers to still exist. Time
// spent settling the interface also runs the clip, which the expected countdowns and frames take
// into account.
class ClipScreens {
public:
    HouseVideoService videos; // current before the scene is built, so the adverts start it
    // Withdraws the service again when the test ends. Being declared after videos, it is destroyed
    // before it, so the current-service pointer does not outlive the object it points to.
    struct Installed {
        explicit Installed(RewardedVideoService* service) { RewardedVideoService::SetCurrent(service); }
        ~Installed() { RewardedVideoService::SetCurrent(nullptr); }
    } installed{&videos};
    ScriptedInput finger; // outlives the scene
    std::unique_ptr<GameFixture> game;

    ClipScreens() {
        game = std::make_unique<GameFixture>();
        game->Fixture().GetScene().GetSystem<InputSystem>()->SetSource(&finger);
        game->StartNewGame(1);
        // A fatal ASSERT_ macro cannot be used in a constructor, so a game that fails to reach its
        // panel is recorded as a failure and the test body still runs.
        EXPECT_TRUE(game->StepUntil([this] { return Showing("GameplayPanel"); }));
        Settle();
    }

    GameObject* Find(const std::string& name) { return game->Fixture().GetScene().FindObject(name); }
    bool Showing(const std::string& name) { return UIController::IsShowing(Find(name)); }
    State GameState() { return GameManager::Instance->GameState; }
    int32_t Lives() { return Player::Instance->Lives; }
    std::string Countdown() {
        return std::string(Find("RewardedVideoPanel_Countdown")->GetComponent<Text>()->GetText());
    }
    RewardedVideoPanel& Panel() { return *Find("RewardedVideo")->GetComponent<RewardedVideoPanel>(); }
    /// The pool's polylines that draw, in pool order.
    std::vector<const Polyline*> DrawnStrokes() {
        // Keeps the pool's order, so index 0 is the first stroke of the frame. The pointers belong
        // to the panel's pool and which of them draw changes with the clip, so fetch the list
        // again after stepping.
        std::vector<const Polyline*> drawn;
        for (const Polyline* line : Panel().ClipPlayer->Strokes)
            if (line->IsActiveAndEnabled())
                drawn.push_back(line);
        return drawn;
    }
    bool CloseEnabled() { return Find("RewardedVideoPanel_CloseButton")->GetComponent<Button>()->interactable; }
    // On an open clip these 0.4 s count as watched time, so each Tap or Back moves the clip on by
    // that much plus the frames it steps itself.
    void Settle() { game->StepSeconds(0.4); }

    void Back() {
        finger.PressBack();
        game->Step();
        Settle();
    }

    // Press and release each get their own frame, so the input layer sees both states. The
    // assertions leave this helper but not the calling test, which carries on after a missing or
    // hidden object.
    void Tap(const std::string& name) {
        GameObject* object = Find(name);
        ASSERT_NE(object, nullptr) << name;
        ASSERT_TRUE(object->ActiveInHierarchy()) << name << " is not on screen";
        // The layout is brought up to date before the rectangle is read, otherwise the finger
        // could land where the button was before the last change.
        game->Fixture().GetScene().GetSystem<UiSystem>()->Layout();
        finger.Press(object->GetComponent<RectTransform>()->ScreenRect().Center());
        game->Step();
        finger.Release();
        game->Step();
        Settle();
    }

    /// The lives offer in play, its video button pressed: the clip is on screen.
    void WatchFromTheLivesOffer() {
        UIController::Instance->OpenBuyLivesPanel();
        Settle();
        ASSERT_EQ(GameState(), State::Paused) << "the offer pauses the game";
        Tap("BuyLives_WatchButton");
        ASSERT_TRUE(Showing("RewardedVideoPanel"));
    }
};

TEST(RewardedVideoPanelTest, TheCloseButtonIsRefusedBeforeTheSkipTimeThenSkipsWithoutAReward) {
    ClipScreens screens;
    const int32_t lives = screens.Lives();
    screens.WatchFromTheLivesOffer();
    EXPECT_EQ(screens.Countdown(), "15");
    EXPECT_FALSE(screens.CloseEnabled());
    EXPECT_EQ(screens.GameState(), State::Paused);

    // The button is not interactable yet, so this tap has to change nothing, neither in the panel
    // nor in the service.
    screens.Tap("RewardedVideoPanel_CloseButton");
    EXPECT_TRUE(screens.Showing("RewardedVideoPanel")) << "closed before the skip time";
    EXPECT_TRUE(screens.videos.IsShowing());
    // The back key is the close button here: it leaves the offer underneath alone.
    screens.Back();
    EXPECT_TRUE(screens.Showing("RewardedVideoPanel"));
    EXPECT_TRUE(screens.Showing("BuyMoreLivesPanel"));
    EXPECT_EQ(screens.GameState(), State::Paused);

    // The tap and the back press have already used over a second of clip, so a full skip time on
    // top is sure to pass the threshold.
    screens.game->StepSeconds(HouseVideoService::SkipAfterSeconds);
    EXPECT_TRUE(screens.CloseEnabled());
    // The countdown rounds up, which is why it still read 15 after the first 0.4 s. The expected
    // text is computed from the service because the exact time left depends on the frames stepped
    // so far.
    EXPECT_EQ(screens.Countdown(), std::to_string(static_cast<int>(std::ceil(screens.videos.SecondsLeft()))));
    screens.Tap("RewardedVideoPanel_CloseButton");
    screens.game->Step(2);
    EXPECT_FALSE(screens.Showing("RewardedVideoPanel"));
    EXPECT_FALSE(screens.videos.IsShowing());
    EXPECT_EQ(screens.Lives(), lives) << "a skipped clip grants nothing";
    EXPECT_TRUE(screens.Showing("BuyMoreLivesPanel")) << "the offer stays, and keeps the game paused";
    EXPECT_EQ(screens.GameState(), State::Paused);
}

TEST(RewardedVideoPanelTest, OnceTheClipMayBeSkippedTheBackKeySkipsIt) {
    ClipScreens screens;
    screens.WatchFromTheLivesOffer();
    screens.game->StepSeconds(HouseVideoService::SkipAfterSeconds);
    // One press must be used up by the clip. If it also reached the offer underneath, that panel
    // would close and the game would resume.
    screens.Back();
    EXPECT_FALSE(screens.Showing("RewardedVideoPanel"));
    EXPECT_TRUE(screens.Showing("BuyMoreLivesPanel"));
    EXPECT_EQ(screens.GameState(), State::Paused);
}

TEST(RewardedVideoPanelTest, AClipWatchedToTheEndGrantsTheOffersLivesAndLeaves) {
    ClipScreens screens;
    const int32_t lives = screens.Lives();
    screens.WatchFromTheLivesOffer();
    // The countdown runs down whole seconds, and the game stays paused throughout.
    screens.game->StepSeconds(HouseVideoService::ClipSeconds - 1.0f);
    EXPECT_EQ(screens.Countdown(), "1");
    EXPECT_EQ(screens.GameState(), State::Paused);
    EXPECT_TRUE(screens.Showing("RewardedVideoPanel"));
    // One more second exceeds the 0.6 s or so that remain, so the clip ends by itself and the
    // reward is paid without any press.
    screens.game->StepSeconds(1.0);
    screens.Settle();
    EXPECT_FALSE(screens.Showing("RewardedVideoPanel"));
    EXPECT_EQ(screens.Lives(), lives + UIController::Instance->rewardedAdLivesAmount);
    EXPECT_FALSE(screens.Showing("BuyMoreLivesPanel"));
}

TEST(RewardedVideoPanelTest, AClipOpenedInPlayPausesTheGameAndGivesPlayBackWhenSkipped) {
    ClipScreens screens;
    ASSERT_EQ(screens.GameState(), State::Playing);
    // The action is called directly, with no offer panel open, so the pause can come only from the
    // clip. That is why skipping returns to Playing here, while in the offer tests the game stays
    // paused.
    UIController::Instance->BuyLives_WatchRewardedVideoAction();
    screens.Settle();
    ASSERT_TRUE(screens.Showing("RewardedVideoPanel"));
    EXPECT_EQ(screens.GameState(), State::Paused);
    screens.game->StepSeconds(HouseVideoService::SkipAfterSeconds);
    // Skip reports whether it was accepted, which it is because the skip time has passed. The
    // panel is given one frame to follow the service.
    EXPECT_TRUE(screens.videos.Skip());
    screens.game->Step();
    EXPECT_FALSE(screens.Showing("RewardedVideoPanel"));
    EXPECT_EQ(screens.GameState(), State::Playing);
}

TEST(RewardedVideoPanelTest, AClipOfAServiceThatIsNotCurrentIsIgnored) {
    ClipScreens screens;
    HouseVideoService stranger;
    // The event is static and shared by all house services, so the panel hears this one too and
    // has to compare the sender with the current service.
    HouseVideoService::onClipOpened.Raise(&stranger);
    screens.game->Step();
    EXPECT_FALSE(screens.Showing("RewardedVideoPanel"));
    EXPECT_EQ(screens.GameState(), State::Playing);
}

// Three frames of a second each: a line, then a closed triangle and a dot, then nothing.
std::shared_ptr<const ClipRecording> ThreeSecondClip() {
    // The tables refer to each other by index. An outline is first point, point count and closed
    // flag; a stroke is outline and style; a frame is first stroke and stroke count. Frame 1, {1,
    // 2}, thus draws strokes 1 and 2, the triangle from points 2 to 4 and the dot at point 5.
    // Coordinates and widths are stored at four times their drawn size, so x = 400 is drawn at 100
    // and width 40 at 10.
    auto clip = std::make_shared<ClipRecording>();
    clip->framesPerSecond = 1;
    clip->styles = {{{255, 0, 0, 255}, {255, 0, 0, 128}, 40}, {{0, 255, 0, 255}, {0, 0, 0, 0}, 4}};
    clip->points = {{-400, 0}, {400, 0}, {0, 400}, {-400, -400}, {400, -400}, {40, 80}};
    clip->outlines = {{0, 2, false}, {2, 3, true}, {5, 1, false}};
    clip->strokes = {{0, 0}, {1, 1}, {2, 0}};
    clip->frames = {{0, 1}, {1, 2}, {3, 0}};
    return clip;
}

TEST(RewardedVideoPanelTest, TheClipDrawsTheRecordedStrokesOfItsSecondBehindTheCountdown) {
    ClipScreens screens;
    // The recording is set before the clip opens. At one frame per second, 0.4 s falls in frame 0,
    // 1.4 s in frame 1, and any time from 2 s on in the empty frame 2.
    screens.Panel().ClipPlayer->SetRecording(ThreeSecondClip());
    screens.WatchFromTheLivesOffer(); // 0.4 s in
    EXPECT_TRUE(screens.Panel().IsPlayingRecording());
    EXPECT_FALSE(screens.Find("RewardedVideoPanel_Attract")->ActiveInHierarchy()) << "no drawn loop over the play";
    EXPECT_TRUE(screens.Find("RewardedVideoPanel_Title")->ActiveInHierarchy());
    EXPECT_TRUE(screens.Find("RewardedVideoPanel_Label")->ActiveInHierarchy());

    std::vector<const Polyline*> drawn = screens.DrawnStrokes();
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0]->Points(), (std::vector<Vector2>{{-100.0f, 0.0f}, {100.0f, 0.0f}}));
    EXPECT_FALSE(drawn[0]->closed);
    EXPECT_FLOAT_EQ(drawn[0]->width, 10.0f);
    EXPECT_EQ(drawn[0]->color, Color(1.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_GT(drawn[0]->glowSize, 0.0f);

    screens.game->StepSeconds(1.0); // 1.4 s: the triangle and the dot
    drawn = screens.DrawnStrokes();
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0]->Points().size(), 3u);
    EXPECT_TRUE(drawn[0]->closed);
    // The stored width 4 would come to 1 at the quarter scale, so the player's minimum is expected
    // in its place.
    EXPECT_FLOAT_EQ(drawn[0]->width, screens.Panel().ClipPlayer->MinWidth) << "a hairline is drawn readable";
    EXPECT_EQ(drawn[1]->Points(), (std::vector<Vector2>{{10.0f, 20.0f}}));

    screens.game->StepSeconds(HouseVideoService::SkipAfterSeconds); // past the recording: its last frame
    EXPECT_TRUE(screens.DrawnStrokes().empty());
    EXPECT_TRUE(screens.videos.Skip());
    screens.game->Step();
    EXPECT_TRUE(screens.DrawnStrokes().empty());
}

TEST(RewardedVideoPanelTest, WithoutARecordingTheDrawnLoopPlaysAndOneLineSaysWhy) {
    ClipScreens screens;
    // The scene is already built when the path changes, so this works because the panel loads its
    // recording on opening and not at construction.
    screens.Panel().ClipResource = "Videos/NoSuchClip.qclip";
    LogCapture log;
    // The second showing tries the missing resource again, or remembers that it is missing; either
    // way the log must not grow by another line.
    for (int show = 0; show < 2; ++show) {
        screens.WatchFromTheLivesOffer();
        EXPECT_FALSE(screens.Panel().IsPlayingRecording());
        EXPECT_TRUE(screens.Find("RewardedVideoPanel_Attract")->ActiveInHierarchy());
        EXPECT_TRUE(screens.DrawnStrokes().empty());
        screens.game->StepSeconds(HouseVideoService::SkipAfterSeconds);
        ASSERT_TRUE(screens.videos.Skip());
        screens.Settle();
    }
    EXPECT_EQ(log.Count("No house clip recording"), 1);
}

TEST(RewardedVideoPanelTest, TheShippedRecordingPlaysTheGameBehindTheClip) {
    ClipScreens screens;
    screens.WatchFromTheLivesOffer();
    ASSERT_TRUE(screens.Panel().IsPlayingRecording()) << "resources/Videos/AttractClip.qclip must parse";
    screens.game->StepSeconds(3.0);
    EXPECT_GE(screens.DrawnStrokes().size(), 3u) << "the sun and a shape at least";
}

TEST(RewardedVideoPanelTest, TheFilmOfThePlayersBestRunPlaysInsteadOfTheShippedClipUnlessItIsDamaged) {
    for (bool damaged : {false, true}) {
        ClipScreens screens;
        const std::filesystem::path film = ReplayLibrary::BestClipPath();
        std::filesystem::create_directories(film.parent_path());
        // The stream is a temporary, so the film is flushed and closed at the end of this
        // statement, before the panel opens it. Binary mode keeps the bytes from being translated.
        std::ofstream(film, std::ios::binary)
            << (damaged ? std::string("QCLP no film") : ClipFile::Write(*ThreeSecondClip()));
        LogCapture log;
        screens.WatchFromTheLivesOffer();
        ASSERT_TRUE(screens.Panel().IsPlayingRecording()) << damaged;
        std::vector<const Polyline*> drawn = screens.DrawnStrokes();
        if (damaged) {
            EXPECT_EQ(log.Count("The film of the player's best run"), 1);
            // The film's first frame holds a single stroke, so two or more show that the shipped
            // clip took over.
            EXPECT_GE(drawn.size(), 2u) << "the shipped clip plays";
        } else {
            ASSERT_EQ(drawn.size(), 1u);
            EXPECT_EQ(drawn[0]->Points(), (std::vector<Vector2>{{-100.0f, 0.0f}, {100.0f, 0.0f}}));
            EXPECT_EQ(log.Count("The film of the player's best run"), 0);
        }
    }
}

TEST(RewardedVideoPanelTest, TheTracerRunsRoundTheOutlineByLength) {
    // A 100 × 50 rectangle: 300 units round.
    const std::vector<Vector2> corners{{0.0f, 0.0f}, {100.0f, 0.0f}, {100.0f, 50.0f}, {0.0f, 50.0f}};
    struct Case {
        float fraction;
        Vector2 point;
    };
    // Distances are measured along the edges. 0.25 is 75 units, still on the first edge; 0.5 is
    // 150, exactly the second corner; 0.9 is 270, which is 20 past the last corner at 250, so y
    // falls from 50 to 30. Both 1 and -1 give the starting corner.
    for (Case c : {Case{0.0f, {0.0f, 0.0f}}, Case{0.25f, {75.0f, 0.0f}}, Case{0.5f, {100.0f, 50.0f}},
                   Case{0.9f, {0.0f, 30.0f}}, Case{1.0f, {0.0f, 0.0f}}, Case{-1.0f, {0.0f, 0.0f}}}) {
        const Vector2 point = RewardedVideoPanel::PointOnOutline(corners, c.fraction);
        EXPECT_NEAR(point.x, c.point.x, 1e-3f) << c.fraction;
        EXPECT_NEAR(point.y, c.point.y, 1e-3f) << c.fraction;
    }
    // An outline without points has no edge to walk and gives the origin.
    EXPECT_EQ(RewardedVideoPanel::PointOnOutline({}, 0.5f), Vector2(0.0f, 0.0f));
}

} // namespace
} // namespace quill
