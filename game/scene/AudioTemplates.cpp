#include "game/scene/AudioTemplates.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/audio/MusicController.h"
#include "game/audio/SFXController.h"
#include "game/screens/UIController.h"

#include <string>

namespace quill::AudioTemplates {

namespace {

AudioSource* AddPlayer(GameObject* object, const char* group) {
    auto* source = object->AddComponent<AudioSource>();
    source->outputGroup = group;
    return source;
}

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

SFXController::Clip Effect(const char* name) { return AudioClip::Load(std::string("Audio/SFX/") + name); }

void LoadEffects(SFXController& sfx) {
    // A missing or broken file logs one line and leaves its holder null: that effect is silent.
    sfx.LevelSuccess1 = Effect("LevelSuccess1");
    sfx.LevelSuccess2 = Effect("LevelSuccess2");
    sfx.LevelSuccess3 = Effect("LevelSuccess3");
    sfx.LevelFail2 = Effect("LevelFail2");
    sfx.ShapeExit = Effect("ShapeExit");
    sfx.Electricty = Effect("Electricty");
    sfx.ReadyGo = Effect("ReadyGo");
    sfx.GameOver = Effect("GameOver");
    sfx.ButtonClick = Effect("ButtonClick");
    sfx.PowerUp1 = Effect("PowerUp1");
    sfx.Timer = Effect("Timer");
    sfx.Bell = Effect("Bell");
    sfx.LevelMeter = Effect("LevelMeter");
    sfx.BossLevelMeter = Effect("BossLevelMeter");
    sfx.TypingShort = Effect("TypingShort");
    sfx.WormHoleAlarm = Effect("WormHoleAlarm");
    sfx.WormHoleEnter = Effect("WormHoleEnter");
    sfx.WormHoleExit = Effect("WormHoleExit");
    sfx.SunInOut = Effect("SunInOut");
    sfx.SunRotate = Effect("SunRotate");
    sfx.SunGradient = Effect("SunGradient");
    sfx.SunCoil = Effect("SunCoil");
    sfx.SunShake = Effect("SunShake");
    sfx.SunFresnel = Effect("SunFresnel");
    sfx.SunFresnelShort = Effect("SunFresnelShort");
    sfx.SunShrink = Effect("SunShrink");
    sfx.PreExplosion = Effect("PreExplosion");
    sfx.Explosion = Effect("Explosion");
    sfx.PostExplosion2 = Effect("PostExplosion2");
    sfx.PanelExplosion = Effect("PanelExplosion");
    sfx.FireWorks = Effect("FireWorks");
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
            return UIController::Instance && UIController::IsShowing(UIController::Instance->GameIntroPanel);
        };
}

} // namespace quill::AudioTemplates
