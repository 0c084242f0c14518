#include "game/levels/LevelMeterController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/levels/BossLevelMeter.h"
#include "game/levels/Level.h"
#include "game/levels/LevelController.h"
#include "game/levels/LevelMeter.h"

namespace quill {

void LevelMeterController::OnEnable() {
    Listen(LevelController::onLevelLoaded, &LevelMeterController::OnLevelLoaded);
    Listen(LevelMeter::onLevelMeterFull, &LevelMeterController::OnLevelMeterFull);
}

void LevelMeterController::OnLevelLoaded(Level* level) {
    DestroyLevelMeter();
    DestroyBossLevelMeter();
    GameObject* object = GetScene().Instantiate(LevelMeterTemplate, LevelMeterPanel);
    LevelMeter* meter = object ? object->GetComponent<LevelMeter>() : nullptr;
    if (!meter) {
        Log::Error("The level meter template has no LevelMeter");
        return;
    }
    meter->CurrentLevel = level;
    // Counted now, before the level's first shape is loaded: the meter's panel may still be hidden
    // (the banner opens it), so its first frame can come after shapes have left the queue.
    meter->numStartingShapes = level ? level->GetNumStandardShapes() : 0;
    CurrentLevelMeter = meter;
}

void LevelMeterController::OnLevelMeterFull(Level* level) {
    DestroyLevelMeter();
    // A boss meter already there would be left behind unowned; a second full meter replaces it.
    DestroyBossLevelMeter();
    GameObject* object = GetScene().Instantiate(BossLevelMeterTemplate, BossLevelMeterPanel);
    BossLevelMeter* meter = object ? object->GetComponent<BossLevelMeter>() : nullptr;
    if (!meter) {
        Log::Error("The boss level meter template has no BossLevelMeter");
        return;
    }
    meter->CurrentLevel = level;
    CurrentBossLevelMeter = meter;
}

void LevelMeterController::DestroyLevelMeter() {
    if (LevelMeter* meter = CurrentLevelMeter.Get())
        GetScene().Destroy(&meter->GetGameObject());
    CurrentLevelMeter = nullptr;
}

void LevelMeterController::DestroyBossLevelMeter() {
    if (BossLevelMeter* meter = CurrentBossLevelMeter.Get())
        GetScene().Destroy(&meter->GetGameObject());
    CurrentBossLevelMeter = nullptr;
}

} // namespace quill
