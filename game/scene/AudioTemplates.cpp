/*
 * Creates the music and effects controllers with their audio sources and clips, and in a separate
 * step gives the effects controller a way to ask about the screens. Build has to come before Link,
 * because Link reaches the effects controller through its static Instance and does nothing while
 * that is null. Music clips are opened inside Build, whereas effect clips are only queued there
 * and arrive over later frames.
 */
#include "game/scene/AudioTemplates.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/audio/MusicController.h"
#include "game/audio/SFXController.h"
#include "game/screens/UIController.h"

#include <string>
#include <utility>

namespace quill::AudioTemplates {

namespace {

AudioSource* AddPlayer(GameObject* object, const char* group) {
    auto* source = object->AddComponent<AudioSource>();
    source->outputGroup = group;
    return source;
}

// A track that fails to load is skipped, so positions in AudioClips need not match those in
// MusicTracks: if the second of the four fails, the third lands at index 1.
void AddMusicController(Scene& scene, GameObject* parent) {
    GameObject* object = scene.CreateObject("MusicController", parent);
    auto* music = object->AddComponent<MusicController>();
    // Streamed: a track is decoded as it plays, never whole.
    for (const char* track : MusicTracks)
        if (auto clip = AudioClip::Load(track, AudioClip::LoadEnum::Stream))
            music->AudioClips.push_back(std::move(clip));
    music->AudioSource1 = AddPlayer(scene.CreateObject("AudioSource1", object), "MusicSub1");
    music->AudioSource2 = AddPlayer(scene.CreateObject("AudioSource2", object), "MusicSub2");
}

// Each pair ties a clip member to its resource name, so "Bell" is asked for as "Audio/SFX/Bell".
// The clips are filled in place later, so the controller must stay where it is until the queue is
// done, and a clip may still be empty when its effect is first wanted.
void LoadEffects(SFXController& sfx) {
    // The interface's sounds first: they are the first to be asked for.
    const std::pair<SFXController::Clip*, const char*> effects[] = {
        {&sfx.ButtonClick, "ButtonClick"},
        {&sfx.TypingShort, "TypingShort"},
        {&sfx.ReadyGo, "ReadyGo"},
        {&sfx.Electricty, "Electricty"},
        {&sfx.LevelSuccess1, "LevelSuccess1"},
        {&sfx.LevelSuccess2, "LevelSuccess2"},
        {&sfx.LevelSuccess3, "LevelSuccess3"},
        {&sfx.LevelFail2, "LevelFail2"},
        {&sfx.ShapeExit, "ShapeExit"},
        {&sfx.GameOver, "GameOver"},
        {&sfx.PowerUp1, "PowerUp1"},
        {&sfx.Timer, "Timer"},
        {&sfx.Bell, "Bell"},
        {&sfx.LevelMeter, "LevelMeter"},
        {&sfx.BossLevelMeter, "BossLevelMeter"},
        {&sfx.WormHoleAlarm, "WormHoleAlarm"},
        {&sfx.WormHoleEnter, "WormHoleEnter"},
        {&sfx.WormHoleExit, "WormHoleExit"},
        {&sfx.SunInOut, "SunInOut"},
        {&sfx.SunRotate, "SunRotate"},
        {&sfx.SunGradient, "SunGradient"},
        {&sfx.SunCoil, "SunCoil"},
        {&sfx.SunShake, "SunShake"},
        {&sfx.SunFresnel, "SunFresnel"},
        {&sfx.SunFresnelShort, "SunFresnelShort"},
        {&sfx.SunShrink, "SunShrink"},
        {&sfx.PreExplosion, "PreExplosion"},
        {&sfx.Explosion, "Explosion"},
        {&sfx.PostExplosion2, "PostExplosion2"},
        {&sfx.PanelExplosion, "PanelExplosion"},
        {&sfx.FireWorks, "FireWorks"},
    };
    // Decoding every effect at once would hold start-up for about 90 ms; they come in one a frame.
    for (const auto& [holder, name] : effects)
        sfx.LoadLater(*holder, std::string("Audio/SFX/") + name);
}

void AddSFXController(Scene& scene, GameObject* parent) {
    GameObject* object = scene.CreateObject("SFXController", parent);
    // The player first: the controller takes it from its object as it awakes.
    AddPlayer(object, "SFX");
    LoadEffects(*object->AddComponent<SFXController>());
}

} // namespace

void Build(Scene& scene, GameObject* parent) {
    AddMusicController(scene, parent);
    AddSFXController(scene, parent);
}

void Link(Scene&) {
    if (SFXController* sfx = SFXController::Instance)
        sfx->IsGameIntroPanelShown = [] {
            // UIController::Instance is looked up on each call instead of being captured, so the
            // answer is false while no controller exists and follows whichever one is current.
            return UIController::Instance && UIController::IsShowing(UIController::Instance->GameIntroPanel);
        };
}

} // namespace quill::AudioTemplates
