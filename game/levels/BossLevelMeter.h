// Levels and rules: the boss meter. It follows the level meter once that is full and counts the
// shapes of the boss rounds (each chain ending with its open line counts one), beside a small
// preview of the level's largest outline drawn with the level number as seed. It bursts and
// sounds when full; pressing it opens level select.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/ObjectTemplate.h"
#include "game/levels/LevelMeterOutline.h"

#include <cstdint>

namespace quill {

class Image;
class Level;
class LevelShape;
class ParticleSystem;
class ProceduralShapeCreator;

class BossLevelMeter : public Component {
public:
    static constexpr int FullEffectParticles = 50;
    static constexpr float FullEffectSeconds = 1.0f;

    // Set in the template.
    Ref<Image> Fill;
    Ref<ParticleSystem> LevelCompleteEffect;
    /// The template of the preview's line pieces: empty, since the interface cannot draw 3D lines;
    /// the preview is painted into PreviewImage from the generator's points instead.
    ObjectTemplate ShapeLineRenderer;
    /// Shows the preview outline, painted in the outline's own hue.
    Ref<Image> PreviewImage;
    LevelMeterOutline::PaintStyle PreviewStyle;

    /// Set by the level meter controller.
    Ref<Level> CurrentLevel;
    int32_t numStartingShapes = 0;
    int32_t numShapesCompleted = 0;

    /// numShapesCompleted / numStartingShapes, 0..1; 0 when no shapes are expected.
    float GetFillFraction() const;
    void LevelMeterButtonAction();
    /// How often the boss-meter sound was asked for.
    int32_t GetBossMeterSoundCount() const { return bossMeterSoundCount; }
    /// The generator among the children (the preview's).
    ProceduralShapeCreator* GetShapeCreator() const { return shapeCreator; }

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;

private:
    void OnLevelShapeSuccess(LevelShape* levelShape);
    void UpdateFill();
    void DrawPreview(int32_t levelID);
    Sequence ExecuteFullEffect();
    void PlayBossMeterSound();
    void OpenSelectLevelPanel();

    ProceduralShapeCreator* shapeCreator = nullptr;
    bool isFull = false;
    int32_t bossMeterSoundCount = 0;
};

} // namespace quill
