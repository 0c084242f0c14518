// Levels and rules: the level banner. Activated when a level starts, it fades in the level number
// and the biome's name, holds them, fades them out and hands over to the gameplay panel; level 1
// ends with the ready-go call, and wormhole biomes flash the alert arrows meanwhile.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/config/LevelBiomeConfigs.h"

#include <array>
#include <cstdint>
#include <optional>

namespace quill {

class CanvasGroup;
class GameObject;
class Graphic;
class Text;

class LevelNumberPanel : public Component {
public:
    // The banner's timings, in seconds of game time.
    static constexpr float ShowDelay = 0.25f;
    static constexpr float FadeInSeconds = 1.5f;
    static constexpr float HoldSeconds = 3.0f;
    static constexpr float FadeOutSeconds = 1.5f;
    static constexpr float ReadyGoDelay = 1.0f;
    static constexpr float CloseDelay = 1.0f;

    // Set in the template.
    Ref<Text> LevelNumberText;
    Ref<Text> LevelBiomeText;
    Ref<Graphic> MiddleBar;
    /// Carries a LevelAlertPanel; shown only in wormhole biomes.
    GameObject* LevelAlertPanel = nullptr;

    /// How often the ready-go call was asked for.
    int32_t GetReadyGoSoundCount() const { return readyGoSoundCount; }
    /// The opacity of the number, biome and bar now (they fade together).
    float GetOpacity() const { return fade.alpha; }

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    struct Fade {
        float alpha = 0.0f;
        float from = 0.0f;
        float to = 0.0f;
        float seconds = 0.0f;
        float elapsed = 0.0f;
    };

    Sequence ExecuteShowBanner();
    Sequence ExecuteCloseBanner();
    void ShowTexts(int32_t levelID, const LevelBiomeConfig* biome);
    /// Fades the three elements from where they are to `alpha` over `seconds` (0: at once).
    void FadeTo(float alpha, float seconds);
    void ApplyAlpha();
    const LevelBiomeConfig* GetCurrentLevelBiomeConfig();
    static int32_t CurrentLevelID();
    void PlayReadyGoSound();
    void OpenGameplayPanel();

    std::array<CanvasGroup*, 3> groups{};
    Fade fade;
    std::optional<LevelBiomeConfigs> biomeTable;
    bool biomeTableTried = false;
    int32_t readyGoSoundCount = 0;
};

} // namespace quill
