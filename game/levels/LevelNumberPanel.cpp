/*
 * Runs the level banner each time its component is enabled: texts fade in, hold and fade out, then
 * the gameplay panel opens and the banner's object is deactivated. Two chained sequences set the
 * timing, while Update moves one shared alpha that ApplyAlpha copies to the three groups. The
 * biome comes from the terrain or, without one, from a table read here.
 */
#include "game/levels/LevelNumberPanel.h"

#include "engine/core/ActionRegistry.h"
#include "game/audio/SFXController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/math/Math.h"
#include "engine/resources/Resources.h"
#include "engine/services/RemoteSettings.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/config/LevelBiomeTable.h"
#include "game/config/ScreenText.h"
#include "game/config/ShippedTables.h"
#include "game/config/TableSource.h"
#include "game/levels/Level.h"
#include "game/levels/LevelController.h"
#include "game/world/TerrainController.h"

#include <string>

namespace quill {

namespace {

// The number, biome and bar fade through a group on their own object, so that whatever they
// carry (a glow, an outline) fades with them.
CanvasGroup* FadeGroupOf(Component* element) {
    // An unset element yields a null group, which ApplyAlpha skips.
    if (!element)
        return nullptr;
    GameObject& object = element->GetGameObject();
    CanvasGroup* group = object.GetComponent<CanvasGroup>();
    return group ? group : object.AddComponent<CanvasGroup>();
}

} // namespace

void LevelNumberPanel::Awake() {
    groups = {FadeGroupOf(LevelNumberText.Get()), FadeGroupOf(LevelBiomeText.Get()), FadeGroupOf(MiddleBar.Get())};
}

// The closing sequence deactivates the object, so activating it again for the next level replays
// the banner.
void LevelNumberPanel::OnEnable() { StartSequence(ExecuteShowBanner()); }

Sequence LevelNumberPanel::ExecuteShowBanner() {
    const LevelBiomeConfig* biome = GetCurrentLevelBiomeConfig();
    if (LevelAlertPanel)
        LevelAlertPanel->SetActive(biome && biome->IsWormhole());
    // Zero seconds hides the groups at once, so texts left from an earlier level do not show
    // during the delay.
    FadeTo(0.0f, 0.0f);
    co_await Wait(ShowDelay);
    ShowTexts(CurrentLevelID(), biome);
    FadeTo(1.0f, FadeInSeconds);
    co_await Wait(HoldSeconds);
    FadeTo(0.0f, FadeOutSeconds);
    // FadeTo returns immediately, so the closing delays run alongside the fade-out instead of
    // after it.
    StartSequence(ExecuteCloseBanner());
}

Sequence LevelNumberPanel::ExecuteCloseBanner() {
    co_await Wait(ReadyGoDelay);
    // The level is looked up again after the waits, so the sound follows the level current at this
    // moment.
    if (CurrentLevelID() == 1)
        PlayReadyGoSound();
    co_await Wait(CloseDelay);
    OpenGameplayPanel();
    GetGameObject().SetActive(false);
}

void LevelNumberPanel::ShowTexts(int32_t levelID, const LevelBiomeConfig* biome) {
    if (LevelNumberText)
        LevelNumberText->SetText(ScreenText::Upper("levelnumber") + " " + std::to_string(levelID));
    if (LevelBiomeText)
        LevelBiomeText->SetText(biome ? ScreenText::Upper(ToString(biome->LevelBiomeType)) : std::string());
}

void LevelNumberPanel::FadeTo(float alpha, float seconds) {
    // Starting from the present alpha lets a new fade take over from an unfinished one without a
    // jump.
    fade.from = fade.alpha;
    fade.to = alpha;
    fade.seconds = seconds;
    fade.elapsed = 0.0f;
    if (seconds <= 0.0f)
        fade.alpha = alpha;
    ApplyAlpha();
}

void LevelNumberPanel::Update() {
    // Reaching the target ends the fade. It also protects the division below: a fade of zero
    // seconds has already set alpha to its target, so it returns here.
    if (fade.alpha == fade.to)
        return;
    fade.elapsed += Time::deltaTime();
    fade.alpha = Math::Lerp(fade.from, fade.to, fade.elapsed / fade.seconds);
    ApplyAlpha();
}

void LevelNumberPanel::ApplyAlpha() {
    for (CanvasGroup* group : groups)
        if (group)
            group->alpha = fade.alpha;
}

const LevelBiomeConfig* LevelNumberPanel::GetCurrentLevelBiomeConfig() {
    // The terrain owns the biome table and answers for the current level; a scene without it
    // (a bare level test) has the banner read the same table itself, from the same sources, once.
    if (const TerrainController* terrain = TerrainController::Instance)
        return terrain->GetCurrentLevelBiomeConfig();
    if (!biomeTableTried) {
        // Marked before the load, so a failure is logged once and later calls simply return null.
        biomeTableTried = true;
        auto table = LoadLevelBiomeTable();
        if (table)
            biomeTable = std::move(*table);
        else
            Log::Error("The level banner shows no biome: " + table.Error());
    }
    return biomeTable ? biomeTable->GetLevelBiomeConfigForLevelID(CurrentLevelID()) : nullptr;
}

// Prefers the live level's own ID and otherwise uses the controller's number, which is -1 after an
// unload. Without a controller the answer is 0, so the level 1 sound is not played.
int32_t LevelNumberPanel::CurrentLevelID() {
    const LevelController* controller = LevelController::Instance;
    if (!controller)
        return 0;
    return controller->CurrentLevel ? controller->CurrentLevel->ID : controller->currentLevelID;
}

void LevelNumberPanel::PlayReadyGoSound() {
    if (SFXController* sfx = SFXController::Instance)
        sfx->PlayReadyGo();
    // Counts requests, so it rises even when no sound controller exists.
    ++readyGoSoundCount;
}

void LevelNumberPanel::OpenGameplayPanel() { ActionRegistry::Run("UIController.OpenGameplayPanel"); }

} // namespace quill
