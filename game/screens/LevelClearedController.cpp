/*
 * Carries the game from a cleared level to the next one. OnLevelSuccess closes the gameplay panel,
 * then either leaves the wormhole or plays a drawn sun effect whose completion callback starts the
 * panel sequence. awaitingContinue goes up when that sequence starts and comes down in HidePanels;
 * it gates both the continue action and the unload handler. The timer and the button meet in
 * LevelClearedContinueButtonAction, where the first to arrive loads the next level and a later
 * call finds the flag down.
 */
#include "game/screens/LevelClearedController.h"

#include "engine/core/ActionRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/resources/Resources.h"
#include "engine/services/RemoteSettings.h"
#include "engine/ui/PanelAnimator.h"
#include "game/audio/SFXController.h"
#include "game/config/LevelBiomeTable.h"
#include "game/config/ShippedTables.h"
#include "game/config/TableSource.h"
#include "game/levels/Level.h"
#include "game/levels/LevelController.h"
#include "game/levels/LevelReferee.h"
#include "game/screens/UIController.h"
#include "game/world/SunController.h"
#include "game/world/TerrainController.h"
#include "game/world/WormholeController.h"

namespace quill {

namespace {

// Draws are cast straight to SunEffectEnum, so this must equal the number of its values, which run
// from 0 to 4 without a gap.
constexpr int32_t NumSunEffects = 5;

} // namespace

void LevelClearedController::OnEnable() {
    ActionRegistry::Bind(this, "LevelClearedController.LevelClearedContinueButtonAction",
                         [this](std::optional<int32_t>) { LevelClearedContinueButtonAction(); });
    Listen(LevelReferee::onLevelSuccess, &LevelClearedController::OnLevelSuccess);
    Listen(LevelController::onLevelUnloaded, &LevelClearedController::OnLevelUnloaded);
}

void LevelClearedController::OnLevelSuccess(Level* level) {
    const LevelController* levels = LevelController::Instance;
    // A null level falls back to the controller's current ID, or to 0 when there is no controller
    // either.
    const int32_t levelID = level ? level->ID : (levels ? levels->currentLevelID : 0);
    if (IsLastLevel(levelID))
        return;
    CloseGameplayPanel();
    if (IsWormholeBiome(GetCurrentLevelBiomeConfig())) {
        ExitCurrentWormhole();
        StartPanelSequence(levelID);
        return;
    }
    // The callback captures the ID by value instead of the Level pointer, so it does not depend on
    // the level still existing when the effect ends.
    PlaySunEffect(ChooseSunEffect(levelID), level, [this, levelID] { StartPanelSequence(levelID); });
}

void LevelClearedController::PlaySunEffect(SunEffectEnum effect, Level* level, std::function<void()> onComplete) {
    SunController* sun = SunController::Instance;
    if (!sun) {
        onComplete();
        return;
    }
    // There is no default case: a new effect needs its own here, or onComplete would not run and
    // the panels would not start.
    switch (effect) {
    case SunEffectEnum::ShakeSun: StartSequence(sun->ExecuteShakeSun(level, std::move(onComplete))); break;
    case SunEffectEnum::TeslaCoil: StartSequence(sun->ExecuteTeslaCoil(level, std::move(onComplete))); break;
    case SunEffectEnum::Rotation: StartSequence(sun->ExecuteRotationEffect(level, std::move(onComplete))); break;
    case SunEffectEnum::RotateGradient:
        StartSequence(sun->ExecuteRotateGradientEffect(level, std::move(onComplete)));
        break;
    case SunEffectEnum::PanelsMoveInOut:
        StartSequence(sun->ExecutePanelsMoveInOut(level, std::move(onComplete)));
        break;
    }
}

LevelClearedController::SunEffectEnum LevelClearedController::ChooseSunEffect(int32_t levelID) {
    int32_t drawn = 0;
    // At most two of the five values are refused, so a fitting one is left to draw. On level 1
    // with lastLevelSuccessRand at 0, draws of 0 and 2 are repeated and 1, 3 or 4 is accepted. The
    // initial -1 matches no draw.
    do
        drawn = Random::Range(0, NumSunEffects);
    while ((levelID == 1 && drawn == static_cast<int32_t>(SunEffectEnum::Rotation)) || drawn == lastLevelSuccessRand);
    lastLevelSuccessRand = drawn;
    return static_cast<SunEffectEnum>(drawn);
}

void LevelClearedController::StartPanelSequence(int32_t levelID) {
    awaitingContinue = true;
    // A sequence still running from before would otherwise reach the end of its own wait and
    // continue the game too early.
    StopSequence(panelSequence);
    panelSequence = StartSequence(ExecuteLevelClearedPanels(levelID));
}

Sequence LevelClearedController::ExecuteLevelClearedPanels(int32_t levelID) {
    PanelAnimator::Show(LevelClearedPanel);
    co_await Wait(LevelClearedPanelSeconds);
    if (levelID == 1) {
        // The first clear explains that progress is kept, and waits for the player to go on.
        PanelAnimator::Show(LevelClearedSubPanel);
        // The sequence ends here but awaitingContinue stays true, which is what lets the button
        // work later.
        co_return;
    }
    LevelClearedContinueButtonAction();
}

void LevelClearedController::LevelClearedContinueButtonAction() {
    if (!awaitingContinue)
        return;
    // Must come before LoadNextLevel: it lowers awaitingContinue, so an unload event raised by the
    // load finds nothing pending in OnLevelUnloaded.
    HidePanels();
    if (LevelController* levels = LevelController::Instance)
        levels->LoadNextLevel();
    PlayButtonClick();
}

void LevelClearedController::OnLevelUnloaded(Level*) {
    if (awaitingContinue)
        HidePanels();
}

void LevelClearedController::HidePanels() {
    awaitingContinue = false;
    StopSequence(panelSequence);
    panelSequence = 0;
    PanelAnimator::Hide(LevelClearedPanel);
    PanelAnimator::Hide(LevelClearedSubPanel);
}

void LevelClearedController::CloseGameplayPanel() {
    if (UIController* ui = UIController::Instance)
        ui->CloseGameplayPanel();
}

bool LevelClearedController::IsLastLevel(int32_t levelID) {
    const LevelController* levels = LevelController::Instance;
    if (!levels || !levels->levelConfigs)
        return false;
    // With 50 configs, level 49 compares 50 < 50 and is not the last, while level 50 compares 50 <
    // 51 and is. Without a table, above, no level counts as the last.
    return levels->levelConfigs->Configs.size() < static_cast<size_t>(levelID) + 1;
}

void LevelClearedController::ExitCurrentWormhole() {
    if (WormholeController* wormholes = WormholeController::Instance)
        wormholes->ExitCurrentWormhole();
}

bool LevelClearedController::IsWormholeBiome(const LevelBiomeConfig* biome) {
    using Type = LevelBiomeConfig::LevelBiomeTypeEnum;
    // This is a range test on the enum's order: each type declared from Wormhole to HexagonFissure
    // counts, so inserting or moving a value between them changes the result. A null biome is no
    // wormhole.
    return biome && biome->LevelBiomeType >= Type::Wormhole && biome->LevelBiomeType <= Type::HexagonFissure;
}

const LevelBiomeConfig* LevelClearedController::GetCurrentLevelBiomeConfig() {
    // The terrain owns the biome table and answers for the current level; a scene without it
    // reads the same table the level banner reads, from the same sources, once.
    if (const TerrainController* terrain = TerrainController::Instance)
        return terrain->GetCurrentLevelBiomeConfig();
    if (!biomeTableTried) {
        // Set before loading, so a failed load is logged once and not tried again after each
        // cleared level. biomeTable then stays empty and the lookup answers null.
        biomeTableTried = true;
        auto table = LoadLevelBiomeTable();
        if (table)
            biomeTable = std::move(*table);
        else
            Log::Error("Cleared levels play their sun effect in every biome: " + table.Error());
    }
    const LevelController* levels = LevelController::Instance;
    if (!biomeTable || !levels)
        return nullptr;
    const int32_t levelID = levels->CurrentLevel ? levels->CurrentLevel->ID : levels->currentLevelID;
    return biomeTable->GetLevelBiomeConfigForLevelID(levelID);
}

void LevelClearedController::PlayButtonClick() {
    if (SFXController* sfx = SFXController::Instance)
        sfx->PlayButtonClick();
}

} // namespace quill
