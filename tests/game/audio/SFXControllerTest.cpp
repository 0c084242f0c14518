// The sound effects: the success variants, the sounds the controller starts itself, the effects
// volume and its record, missing clips; checked on the rendered signal.

#include "game/audio/SFXController.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/SaveWriter.h"
#include "engine/ui/Slider.h"
#include "game/audio/MusicController.h"
#include "game/frame/GameEvents.h"
#include "game/persistence/StoredDataController.h"
#include "game/player/PowerUp.h"
#include "game/scene/AudioTemplates.h"
#include "game/screens/UIController.h"
#include "game/world/SunController.h"
#include "game/world/SunSupernova.h"
#include "support/GameFixture.h"
#include "tests/game/audio/AudioGameRig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

namespace quill {
namespace {

// The game's two controllers with their real clips, and the music turned down so that only the
// effects sound.
struct Effects {
    // The audio system is added first because the null device is then looked up in the scene, and
    // the controllers' Instance pointers are read only after the templates are built. The music is
    // turned down after one frame has run, and two more frames follow, so that the last block
    // holds digital silence when a test starts. Tests that expect a level of exactly zero rest on
    // this.
    Effects() {
        fixture.GetScene().AddSystem<AudioSystem>();
        device = NullDeviceOf(fixture.GetScene());
        AudioTemplates::Build(fixture.GetScene(), fixture.CreateObject("Game"));
        sfx = SFXController::Instance;
        fixture.Step();
        MusicController::Instance->SetMusicVolume(-80.0f);
        fixture.Step(2);
    }
    // Measures the most recent block alone, so a test has to read it straight after the step in
    // which it expects the sound. What earlier steps rendered is no longer part of the value.
    float Level() const { return Rms(device->LastBlock()); }

    // The two raw pointers below own nothing and are of use only while this fixture and its scene
    // live. Members are destroyed in reverse order, so the fixture goes last.
    SceneFixture fixture;
    NullAudioDevice* device = nullptr;
    SFXController* sfx = nullptr;
};

// Runs `action` in its Update once armed: a sound asked for during a frame.
class DuringUpdate : public Component {
public:
    // One-shot: empty means disarmed, and Update empties it again as it runs.
    std::function<void()> action;

protected:
    // std::exchange moves the callable out and leaves the member empty before the call is made. An
    // action therefore runs once, and it could arm a new one from inside itself without destroying
    // the function that is still running.
    void Update() override {
        if (action)
            std::exchange(action, nullptr)();
    }
};

// The events are raised from a component's Update, not between two steps, so the request arrives
// in the middle of a frame. The block rendered by that same Step must already contain the sound,
// which would fail if playback began a frame late.
TEST(SFXControllerTest, ASoundIsHeardInTheFrameOfTheEventThatPlayedIt) {
    Effects effects;
    ASSERT_EQ(effects.Level(), 0.0f);
    auto* trigger = effects.fixture.CreateObject("Trigger")->AddComponent<DuringUpdate>();
    // Gives the new component a frame with nothing armed before the first event is tried.
    effects.fixture.Step();
    using Raise = std::function<void()>;
    // The lambdas capture nothing. The PowerUp in the second one lives on the lambda's stack, so
    // handlers can use the pointer only for the length of the Raise.
    const Raise events[] = {
        [] { EdgeEvents::onShapeExit.Raise(nullptr); },
        [] {
            PowerUp used(PowerUp::PowerUpTypeEnum::SlowAI);
            PowerUp::onPowerUpUsed.Raise(&used);
        },
        [] { UIControllerEvents::onResumeSavedGame.Raise(); },
    };
    for (const Raise& raise : events) {
        effects.fixture.Step(240); // every earlier effect has ended
        // Without this silent baseline, the tail of the previous effect could satisfy the check
        // below in place of the new sound.
        ASSERT_EQ(effects.Level(), 0.0f);
        trigger->action = raise;
        // Update runs the armed action within this step, and the level is read from the block of
        // the same step.
        effects.fixture.Step();
        EXPECT_GT(effects.Level(), 0.001f);
    }
}

TEST(SFXControllerTest, TenSuccessesInARowNeverRepeatAVariantAndEachSounds) {
    Effects effects;
    // The controller starts at -1, which is no variant number, so the first success has nothing to
    // differ from and may be 1, 2 or 3.
    int32_t last = effects.sfx->LastLevelSuccess();
    EXPECT_EQ(last, -1);
    for (int i = 0; i < 10; ++i) {
        effects.sfx->PlayLevelSuccess();
        effects.fixture.Step();
        const int32_t variant = effects.sfx->LastLevelSuccess();
        EXPECT_GE(variant, 1);
        EXPECT_LE(variant, 3);
        // Compares with the success just before and no further back: 1, 2, 1 is allowed, 2, 2 is
        // not.
        EXPECT_NE(variant, last) << "success " << i;
        EXPECT_GT(effects.Level(), 0.001f) << "success " << i;
        last = variant;
        // Leaves 100 frames between successes, so that the next level reading belongs to the next
        // variant.
        effects.fixture.Step(100);
    }
}

TEST(SFXControllerTest, AResumedGameSaysReadyGoOnlyWhenTheIntroPanelIsNotShown) {
    Effects effects;
    // The silent case goes first. In the other order, the tail of the ready-go sound could still
    // be in the block that must be exactly zero.
    for (bool introShown : {true, false}) {
        // The panel test is a replaceable function on the controller, so the case needs no real
        // panel. The flag is captured by value because the controller keeps the lambda after this
        // pass of the loop has ended.
        effects.sfx->IsGameIntroPanelShown = [introShown] { return introShown; };
        effects.fixture.Step(120);
        UIControllerEvents::onResumeSavedGame.Raise();
        effects.fixture.Step();
        if (introShown)
            EXPECT_EQ(effects.Level(), 0.0f);
        else
            EXPECT_GT(effects.Level(), 0.001f);
    }
}

TEST(SFXControllerTest, TheFirstStartWritesTheEffectsFileAtOneDecibel) {
    Effects effects;
    // The settings are written through SaveWriter, so pending writes are flushed before the file
    // is read back.
    SaveWriter::Flush();
    std::optional<SFXData> stored = StoredDataController::LoadSFXData();
    ASSERT_TRUE(stored);
    // The stored record and the live controller are checked separately, since either could hold
    // the default without the other.
    EXPECT_FLOAT_EQ(stored->Volume, 1.0f);
    EXPECT_FLOAT_EQ(effects.sfx->GetSFXVolume(), 1.0f);
}

TEST(SFXControllerTest, TheFloorSilencesTheEffectsAndAMissingClipIsSilent) {
    Effects effects;
    // At -80 dB a plain gain would be 10^(-80/20) = 0.0001, which is quiet but not zero. The exact
    // zero expected below therefore requires the floor to be treated as mute.
    effects.sfx->SetSFXVolume(-80.0f);
    effects.fixture.Step();
    effects.sfx->PlayExplosion();
    effects.fixture.Step();
    EXPECT_EQ(effects.Level(), 0.0f);
    effects.sfx->SetSFXVolume(0.0f);
    // The explosion asked for while muted may still be running when the volume returns to 0 dB.
    // These 300 frames let it run out, as its tail would otherwise spoil the last check for
    // silence.
    effects.fixture.Step(300);
    // Capturing starts here, after the setup, so that the count of one line stands for the failed
    // load alone.
    LogCapture log;
    effects.sfx->ButtonClick = AudioClip::Load("Audio/SFX/NoSuchClip");
    EXPECT_EQ(log.Lines().size(), 1u);
    // Playing with the clip that failed to load must be harmless: the frame runs on and adds no
    // signal.
    effects.sfx->PlayButtonClick();
    effects.fixture.Step();
    EXPECT_EQ(effects.Level(), 0.0f);
}

// The effects decode on the loader's worker while the game runs; one asked for before it is in is
// still heard in the frame that asked, and in the end every holder has its clip.
TEST(SFXControllerTest, EffectsLoadBehindTheGameAndAnEarlyOneIsNotLate) {
    // Builds by hand what Effects would build, because the number of pending clips has to be read
    // before the first step.
    SceneFixture fixture;
    fixture.GetScene().AddSystem<AudioSystem>();
    NullAudioDevice* device = NullDeviceOf(fixture.GetScene());
    AudioTemplates::Build(fixture.GetScene(), fixture.CreateObject("Game"));
    SFXController* sfx = SFXController::Instance;
    // The exact count is tied to the clip list: a new holder changes this number and needs an
    // entry in the table further down.
    EXPECT_EQ(sfx->PendingClips(), 34u) << "31 holders and the three rockets";
    fixture.Step();
    MusicController::Instance->SetMusicVolume(-80.0f);
    fixture.Step(2);
    ASSERT_EQ(Rms(device->LastBlock()), 0.0f);
    // Being last in the queue, this clip is the one most likely to be still undecoded, which makes
    // it the hardest case for being heard in the frame that asks.
    sfx->PlayFireworksBurst(); // the last in the queue
    fixture.Step();
    EXPECT_GT(Rms(device->LastBlock()), 0.001f);

    // Waits until no clip is pending. The bound of 6000 turns a loader that never finishes into a
    // failed test and not an endless one.
    ASSERT_TRUE(fixture.StepUntil([sfx] { return sfx->PendingClips() == 0; }, 6000, true));
    using Holder = SFXController::Clip SFXController::*;
    // Pointers to members let one loop check all 31 holders. The three rockets are not in the
    // table and have a test of their own below.
    const Holder holders[] = {
        &SFXController::LevelSuccess1,   &SFXController::LevelSuccess2,  &SFXController::LevelSuccess3,
        &SFXController::LevelFail2,      &SFXController::ShapeExit,      &SFXController::Electricty,
        &SFXController::ReadyGo,         &SFXController::GameOver,       &SFXController::ButtonClick,
        &SFXController::PowerUp1,        &SFXController::Timer,          &SFXController::Bell,
        &SFXController::LevelMeter,      &SFXController::BossLevelMeter, &SFXController::TypingShort,
        &SFXController::WormHoleAlarm,   &SFXController::WormHoleEnter,  &SFXController::WormHoleExit,
        &SFXController::SunInOut,        &SFXController::SunRotate,      &SFXController::SunGradient,
        &SFXController::SunCoil,         &SFXController::SunShake,       &SFXController::SunFresnel,
        &SFXController::SunFresnelShort, &SFXController::SunShrink,      &SFXController::PreExplosion,
        &SFXController::Explosion,       &SFXController::PostExplosion2, &SFXController::PanelExplosion,
        &SFXController::FireWorks,
    };
    // The index in the message finds the entry in the table, counted from 0: holder 3 is
    // LevelFail2 and holder 30 is FireWorks.
    for (size_t i = 0; i < std::size(holders); ++i)
        EXPECT_TRUE(sfx->*holders[i]) << "holder " << i;
}

TEST(SFXControllerTest, TheRocketsLoadByTheirNumberedNames) {
    Effects effects;
    LogCapture log;
    // Six plays for three rockets, so at least one rocket is heard again. The threshold is a tenth
    // of the one used for the other effects in this fixture.
    for (int i = 0; i < 6; ++i) {
        effects.sfx->PlayFireworksRocket();
        effects.fixture.Step();
        EXPECT_GT(effects.Level(), 0.0001f) << i;
        effects.fixture.Step(90);
    }
    // A load that fails writes a line to the log, as the missing clip test shows, so an empty log
    // means that none did during the six plays.
    EXPECT_TRUE(log.Lines().empty());
}

// In the whole game, resuming at level 1 opens the story intro first (the level controller hears
// the event before the effects do), so the start sound waits for the intro's own way in.
TEST(SFXControllerTest, ResumingAtLevelOneUnderTheIntroPanelSaysNoReadyGo) {
    GameFixture game;
    NullAudioDevice* device = NullDeviceOf(game.Fixture().GetScene());
    MusicController::Instance->SetMusicVolume(-80.0f);
    // The main menu is hidden before the baseline is taken, so the game is already out of the menu
    // when the resume event comes.
    UIController::Instance->MainMenuPanel->SetActive(false);
    game.Step(30);
    ASSERT_EQ(Rms(device->LastBlock()), 0.0f);
    UIController::onResumeSavedGame.Raise();
    // Checked straight after the raise with no step between, so the panel has to be opened by an
    // event handler itself. If it were not showing, the silence below would prove nothing about
    // the intro.
    ASSERT_TRUE(UIController::IsShowing(UIController::Instance->GameIntroPanel));
    game.Step();
    EXPECT_EQ(Rms(device->LastBlock()), 0.0f);
}

// In the whole game the sun's five effects and its supernova are heard: each from silence (the
// main menu, the music down), its loudest frame well above it.
TEST(SFXControllerTest, TheSunsEffectsAndItsSupernovaAreHeard) {
    GameFixture game;
    NullAudioDevice* device = NullDeviceOf(game.Fixture().GetScene());
    MusicController::Instance->SetMusicVolume(-80.0f);
    SunController& sun = *SunController::Instance;
    // Four of the sun's delays are shortened to 0.2, which brings the parts of its effects closer
    // together.
    sun.SunEffectsRotateFresnelDelay = sun.SunEffectsRotateGradientFresnelDelay = 0.2f;
    sun.SunEffectsTeslaCoilFresnelDelay = sun.SunEffectsMoveInOutFresnelDelay = 0.2f;
    using Effect = Sequence (SunController::*)(Level*, SunController::Callback);
    // Each entry pairs a name for the failure message with a method that builds a sequence from a
    // level and a completion callback.
    const std::pair<const char*, Effect> effects[] = {
        {"shake", &SunController::ExecuteShakeSun},
        {"tesla coil", &SunController::ExecuteTeslaCoil},
        {"rotation", &SunController::ExecuteRotationEffect},
        {"move in and out", &SunController::ExecutePanelsMoveInOut},
        {"rotating gradient", &SunController::ExecuteRotateGradientEffect},
    };
    // Steps the game until the condition holds and returns the highest block level met on the way.
    // When the limit of 3600 runs out it records a failure but still returns that level, so the
    // caller's own check is made as well.
    auto loudestUntil = [&](const std::function<bool()>& done) {
        float loudest = 0.0f;
        EXPECT_TRUE(game.StepUntil(
            [&] {
                // Measured before the condition is tested, so the frame in which the effect
                // finishes counts too.
                loudest = std::max(loudest, Rms(device->LastBlock()));
                return done();
            },
            60 * 60));
        return loudest;
    };
    for (const auto& [name, effect] : effects) {
        game.StepSeconds(6.0); // whatever sounded has ended
        ASSERT_EQ(Rms(device->LastBlock()), 0.0f) << name;
        bool finished = false;
        // Passes no level. The callback sets the flag that ends the wait, so the whole effect is
        // listened to and not just its first frame.
        sun.StartSequence((sun.*effect)(nullptr, [&finished] { finished = true; }));
        EXPECT_GT(loudestUntil([&] { return finished; }), 0.005f) << name;
    }
    game.StepSeconds(6.0);
    ASSERT_EQ(Rms(device->LastBlock()), 0.0f);
    bool over = false;
    Subscriptions watch;
    // Subscribed before the event is raised, so that the completion cannot be missed.
    watch.Add(SunSupernova::onSupernovaComplete, [&over] { over = true; });
    // The test raises game over and leaves it to the game to start the supernova. The level
    // required is four times that of the single effects.
    LevelControllerEvents::onGameOver.Raise(nullptr);
    EXPECT_GT(loudestUntil([&] { return over; }), 0.02f) << "the collapse, the burst and its boom";
}

// The settings sliders in the whole game drive the mixer: 0 silences the music's bus, 0.5 stores
// about -6.02 dB.
TEST(SFXControllerTest, TheSettingsSlidersSetTheMasterLevels) {
    GameFixture game;
    NullAudioDevice* device = NullDeviceOf(game.Fixture().GetScene());
    ASSERT_TRUE(device && UIController::Instance && UIController::Instance->MusicVolumeSlider);
    game.Step(30);
    // Proves that the music is audible first; otherwise the silence after moving the slider to 0
    // would mean nothing.
    EXPECT_GT(Rms(device->LastBlock()), 0.01f) << "the music plays from the start";
    UIController::Instance->OpenSettingsPanel();
    // 1 dB is a gain of about 1.12, more than the slider can show, so it reads as 1. The panel is
    // opened first, before the slider's value is looked at.
    EXPECT_FLOAT_EQ(UIController::Instance->MusicVolumeSlider->Value(), 1.0f) << "1 dB shows as full volume";
    UIController::Instance->MusicVolumeSlider->SetValue(0.0f);
    game.Step(20); // past the panel's click
    EXPECT_EQ(Rms(device->LastBlock()), 0.0f);
    // Half the slider is half the amplitude: 20 * log10(0.5) = -6.02 dB, the value expected in
    // both records and in the live controller.
    UIController::Instance->MusicVolumeSlider->SetValue(0.5f);
    UIController::Instance->SFXVolumeSlider->SetValue(0.5f);
    game.Step(2);
    EXPECT_GT(Rms(device->LastBlock()), 0.005f);
    // Both volumes are read back from storage, so the pending writes have to be out first.
    SaveWriter::Flush();
    EXPECT_NEAR(StoredDataController::LoadMusicData()->Volume, -6.02f, 0.01f);
    EXPECT_NEAR(StoredDataController::LoadSFXData()->Volume, -6.02f, 0.01f);
    EXPECT_NEAR(MusicController::Instance->GetMusicVolume(), -6.02f, 0.01f);
}

} // namespace
} // namespace quill
