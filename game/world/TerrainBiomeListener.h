// World and effects: the ground's blend between biomes. TerrainBiomeListener sits on the ground
// plane; on a biome change it blends every terrain, mountain and river property of the ground's
// material from the values it last reached to the new biome's, each linearly over two seconds
// and on its own. The canyon shows the water plane, the rainbow biome cycles the grid's hue, and
// boss mode pulses the grid toward red. Depends on the terrain's biome event and the level
// events.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/render/Material.h"
#include "game/config/LevelBiomeConfig.h"
#include "game/frame/LevelHandles.h"

#include <optional>

namespace quill {

class GameObject;

class TerrainBiomeListener : public Component {
public:
    /// Blend parameters grow by this per second: a blend lasts two seconds.
    static constexpr float BlendRate = 0.5f;
    /// The local z of the water plane in the canyon.
    static constexpr float CanyonWaterZ = 26.0f;

    /// The ground plane's own material, taken before the first frame.
    Material* terrainMaterial = nullptr;
    /// Set in the scene: the grid-line particles' material and the water plane.
    MaterialPtr gridLineParticlesMaterial;
    Ref<GameObject> WaterTerrain;
    /// Seconds per full hue cycle of the rainbow grid; set in the scene.
    float RainbowGridColorSpeed = 10.0f;

    LevelBiomeConfig currentConfig;
    std::optional<LevelBiomeConfig> targetConfig;
    LevelBiomeConfig tmpConfig;
    bool isBossMode = false;
    Color bossModeGridColor{1.0f, 0.0f, 0.0f, 1.0f};

    float terrainColorT = 0.0f, gridColorT = 0.0f, terrainStrengthT = 0.0f, terrainNoiseScaleT = 0.0f;
    float mountainStrengthT = 0.0f, mountainNoiseScaleT = 0.0f;
    float mountainGradientLocation1T = 0.0f, mountainGradientLocation2T = 0.0f, mountainGradientLocation3T = 0.0f;
    float mountainGradientLocation4T = 0.0f, mountainGradientLocation5T = 0.0f, mountainGradientLocation6T = 0.0f;
    float riverDepthT = 0.0f, riverWaterHeightT = 0.0f, riverWindingStrengthT = 0.0f;
    float riverColorT = 0.0f, riverHighlightColorT = 0.0f;
    float riverLocation1T = 0.0f, riverLocation2T = 0.0f, riverLocation3T = 0.0f, riverLocation4T = 0.0f;

    void OnBiomeChanged(const LevelBiomeConfig& config);
    void LeaveBossMode();

protected:
    void OnEnable() override;
    void Start() override;
    void Update() override;

private:
    void TakeMaterial();
    void Blend(float deltaTime);
    void BlendFloat(const char* property, float LevelBiomeConfig::*field, float& t, float deltaTime);
    void BlendColor(const char* property, Color LevelBiomeConfig::*field, float& t, float deltaTime);
    void PulseBossGrid(float time);
    void OnBossModeStarted() { isBossMode = true; }
    void OnLevelLoaded(Level*) { isBossMode = false; }
};

} // namespace quill
