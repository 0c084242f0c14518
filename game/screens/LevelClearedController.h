// Screens: what follows a cleared level. A sun effect celebrates it (none in a wormhole biome,
// where the wormhole is left instead), then the level-cleared panel shows for a while; on
// level 1 a second panel explains that progress is kept and waits for its continue button,
// on later levels the game goes on by itself. Continuing loads the next level.
#pragma once

#include "engine/core/SingleInstance.h"
#include "game/config/LevelBiomeConfigs.h"

#include <cstdint>
#include <functional>
#include <optional>

namespace quill {

class GameObject;
class Level;

class LevelClearedController : public SingleInstance<LevelClearedController> {
public:
    /// The sun's celebrations, by the number drawn for them.
    enum class SunEffectEnum : int32_t {
        ShakeSun = 0,
        TeslaCoil = 1,
        Rotation = 2,
        RotateGradient = 3,
        PanelsMoveInOut = 4,
    };
    /// Seconds the level-cleared panel shows before the game goes on.
    static constexpr float LevelClearedPanelSeconds = 3.5f;

    // Set in the scene.
    GameObject* LevelClearedPanel = nullptr;
    GameObject* LevelClearedSubPanel = nullptr;

    /// The sun effect played last (a SunEffectEnum value); -1 before the first.
    int32_t lastLevelSuccessRand = -1;

    /// Handler of LevelReferee.onLevelSuccess.
    void OnLevelSuccess(Level* level);
    /// The continue button: hides both panels and loads the next level. Does nothing unless a
    /// cleared level waits for it, so a second press never skips a level.
    void LevelClearedContinueButtonAction();

    /// Draws the effect for clearing `levelID` (never Rotation on level 1, never the last one
    /// again) and remembers it in lastLevelSuccessRand.
    SunEffectEnum ChooseSunEffect(int32_t levelID);
    /// True while the panels wait for the game to go on.
    bool IsAwaitingContinue() const { return awaitingContinue; }

protected:
    void OnEnable() override;

private:
    /// A level unloaded by anything but the continue button (a new game) drops the pending
    /// continue, which would otherwise load a level after the new one.
    void OnLevelUnloaded(Level* level);
    void HidePanels();
    Sequence ExecuteLevelClearedPanels(int32_t levelID);
    void StartPanelSequence(int32_t levelID);
    /// The sun plays `effect` for `level` and reports its end; without a sun it ends at once.
    void PlaySunEffect(SunEffectEnum effect, Level* level, std::function<void()> onComplete);
    void CloseGameplayPanel();
    /// The biome row of the level being cleared, or null without a biome table.
    const LevelBiomeConfig* GetCurrentLevelBiomeConfig();
    static bool IsWormholeBiome(const LevelBiomeConfig* biome);
    /// The game-won sequence takes over after the table's last level.
    static bool IsLastLevel(int32_t levelID);

    // Seams to the parts of the game that come later.
    /// The wormhole's ExitCurrentWormhole.
    void ExitCurrentWormhole();
    /// The button-click sound.
    static void PlayButtonClick();

    std::optional<LevelBiomeConfigs> biomeTable;
    bool biomeTableTried = false;
    SequenceHandle panelSequence = 0;
    bool awaitingContinue = false;
};

} // namespace quill
