// Levels and rules: the meters of the gameplay interface. While a level runs, a level meter shows
// how many of its standard shapes have been begun; once it is full a boss meter replaces it and
// counts the boss-round shapes. The controller creates and replaces the two meters under their
// interface parents.
#pragma once

#include "engine/core/Object.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/SingleInstance.h"

namespace quill {

class BossLevelMeter;
class GameObject;
class Level;
class LevelMeter;

class LevelMeterController : public SingleInstance<LevelMeterController> {
public:
    // Set in the scene.
    ObjectTemplate LevelMeterTemplate;
    ObjectTemplate BossLevelMeterTemplate;
    GameObject* LevelMeterPanel = nullptr;
    GameObject* BossLevelMeterPanel = nullptr;

    Ref<LevelMeter> CurrentLevelMeter;
    Ref<BossLevelMeter> CurrentBossLevelMeter;

    /// Handlers of onLevelLoaded and onLevelMeterFull: a new level meter, then the boss meter.
    void OnLevelLoaded(Level* level);
    void OnLevelMeterFull(Level* level);

protected:
    void OnEnable() override;

private:
    void DestroyLevelMeter();
    void DestroyBossLevelMeter();
};

} // namespace quill
