// Levels and rules: the level meter. It shows the level number and how many of the level's
// standard shapes have been begun, refreshed each time a chain of shapes ends with its open line;
// when it is full it bursts, sounds and, a second later, raises onLevelMeterFull. Pressing it
// opens level select.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

#include <cstdint>

namespace quill {

class Image;
class Level;
class LevelShape;
class ParticleSystem;
class Text;

class LevelMeter : public Component {
public:
    static inline Event<Level*> onLevelMeterFull{"onLevelMeterFull"};

    /// Particles the full effect emits, and seconds from it to onLevelMeterFull.
    static constexpr int FullEffectParticles = 50;
    static constexpr float FullEffectSeconds = 1.0f;

    // Set in the template.
    Ref<Text> LevelNumberText;
    /// Filled in part: its fillAmount is the meter's fraction.
    Ref<Image> Fill;
    Ref<ParticleSystem> LevelCompleteEffect;

    /// Set by the level meter controller.
    Ref<Level> CurrentLevel;
    int32_t numStartingShapes = 0;

    /// The share of the level's standard shapes begun, 0..1; 0 without a level or shapes.
    float GetFillFraction() const;
    void LevelMeterButtonAction();
    /// How often the level-meter sound was asked for.
    int32_t GetLevelMeterSoundCount() const { return levelMeterSoundCount; }

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;

private:
    void OnLevelShapeSuccess(LevelShape* levelShape);
    void UpdateFill();
    Sequence ExecuteFullEffect();
    void PlayLevelMeterSound();
    void OpenSelectLevelPanel();

    bool isFull = false;
    int32_t levelMeterSoundCount = 0;
};

} // namespace quill
