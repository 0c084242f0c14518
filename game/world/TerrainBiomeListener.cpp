/*
 * Keeps the ground material's look in step with the current biome. A biome event stores its row in
 * targetConfig, and Update then moves each property from its value in currentConfig to the target,
 * with a blend parameter of its own. Once TakeMaterial has filled it, currentConfig changes only
 * when a property arrives, so it holds the start of running blends and the grid colour that boss
 * mode pulses from and returns to. While boss mode is on, blending stands still and later resumes
 * where it stopped.
 */
#include "game/world/TerrainBiomeListener.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"
#include "game/frame/GameEvents.h"
#include "game/world/TerrainController.h"

#include <cmath>

namespace quill {

using BiomeType = LevelBiomeConfig::LevelBiomeTypeEnum;

namespace {

// The float properties in blend order, with their row fields; the colours are listed apart.
struct FloatProperty {
    const char* name;
    // A pointer to member, so that one table entry can address the same field in currentConfig,
    // targetConfig and tmpConfig.
    float LevelBiomeConfig::*field;
};

// Blend pairs these entries by index with its mountainT list, so a new or moved entry needs the
// same change there; the loop runs to this table's length.
constexpr FloatProperty MountainFloats[] = {
    {"MountainStrength", &LevelBiomeConfig::mountainStrength},
    {"MountainNoiseScale", &LevelBiomeConfig::mountainNoiseScale},
    {"GradientLocation1", &LevelBiomeConfig::mountainGradientLocation1},
    {"GradientLocation2", &LevelBiomeConfig::mountainGradientLocation2},
    {"GradientLocation3", &LevelBiomeConfig::mountainGradientLocation3},
    {"GradientLocation4", &LevelBiomeConfig::mountainGradientLocation4},
    {"GradientLocation5", &LevelBiomeConfig::mountainGradientLocation5},
    {"GradientLocation6", &LevelBiomeConfig::mountainGradientLocation6},
};

// Paired by index with riverT in Blend, as RiverLocations is with locationT.
constexpr FloatProperty RiverFloats[] = {
    {"RiverDepth", &LevelBiomeConfig::riverDepth},
    {"RiverWaterHeight", &LevelBiomeConfig::riverWaterHeight},
    {"RiverWindingStrength", &LevelBiomeConfig::riverWindingStrength},
};

constexpr FloatProperty RiverLocations[] = {
    {"RiverLocation1", &LevelBiomeConfig::riverLocation1},
    {"RiverLocation2", &LevelBiomeConfig::riverLocation2},
    {"RiverLocation3", &LevelBiomeConfig::riverLocation3},
    {"RiverLocation4", &LevelBiomeConfig::riverLocation4},
};

// Alpha is left out: two colours that differ in alpha alone count as equal, and BlendColor then
// leaves the material as it is.
bool SameRgb(const Color& a, const Color& b) {
    return Math::Approximately(a.r, b.r) && Math::Approximately(a.g, b.g) && Math::Approximately(a.b, b.b);
}

Color LerpVector(const Color& a, const Color& b, float t) {
    const float c = Math::Clamp01(t);
    return a + (b - a) * c;
}

} // namespace

void TerrainBiomeListener::OnEnable() {
    Listen(TerrainController::onBiomeChanged, &TerrainBiomeListener::OnBiomeChanged);
    Listen(LevelEvents::onBossModeStarted, &TerrainBiomeListener::OnBossModeStarted);
    Listen(LevelEvents::onBossModeEnded, &TerrainBiomeListener::LeaveBossMode);
    Listen(LevelControllerEvents::onLevelLoaded, &TerrainBiomeListener::OnLevelLoaded);
}

void TerrainBiomeListener::Start() { TakeMaterial(); }

void TerrainBiomeListener::TakeMaterial() {
    // Start and every biome event call this, but the material is read once: reading it again later
    // would overwrite the blend starts in currentConfig with half-blended or pulsing values.
    if (terrainMaterial)
        return;
    auto* renderer = GetGameObject().GetComponent<MeshRenderer>();
    if (!renderer)
        return;
    terrainMaterial = renderer->GetMaterial();
    // The blend starts from whatever the material shows now.
    const Material& m = *terrainMaterial;
    currentConfig.terrainColor = m.GetColor("TerrainColor");
    currentConfig.gridColor = m.GetColor("GridLinesColor");
    currentConfig.terrainStrength = m.GetFloat("TerrainStrength");
    currentConfig.terrainNoiseScale = m.GetFloat("TerrainNoiseScale");
    for (const FloatProperty& p : MountainFloats)
        currentConfig.*p.field = m.GetFloat(p.name);
    for (const FloatProperty& p : RiverFloats)
        currentConfig.*p.field = m.GetFloat(p.name);
    currentConfig.riverColor = m.GetColor("RiverColor");
    currentConfig.riverHighlightColor = m.GetColor("RiverHighlightColor");
    for (const FloatProperty& p : RiverLocations)
        currentConfig.*p.field = m.GetFloat(p.name);
    tmpConfig = LevelBiomeConfig{};
}

void TerrainBiomeListener::OnBiomeChanged(const LevelBiomeConfig& config) {
    // An event may come before Start; without the material the gradient vectors below would be
    // skipped, and no later step sets them.
    TakeMaterial();
    // Besides ending the pulse this repaints the grid with currentConfig's colour, which also
    // clears a hue left by the rainbow biome; BlendColor would not write it if the old and new
    // grid colours were equal.
    LeaveBossMode();
    // The wormhole takes over; the ground keeps its target for when it returns.
    if (config.IsWormhole())
        return;
    targetConfig = config;
    const bool canyon = config.LevelBiomeType == BiomeType::Canyon;
    const bool walls = canyon || config.LevelBiomeType == BiomeType::Abyss;
    const Vector4 gradient = walls ? Vector4(1.0f) : Vector4(0.0f);
    if (terrainMaterial) {
        terrainMaterial->SetVector("GradientColor3", gradient);
        terrainMaterial->SetVector("GradientColor4", gradient);
    }
    if (GameObject* water = WaterTerrain.Get()) {
        if (canyon) {
            water->SetActive(true);
            Vector3 position = water->GetTransform().LocalPosition();
            position.z = CanyonWaterZ;
            water->GetTransform().SetLocalPosition(position);
        } else {
            water->SetActive(false);
        }
    }
}

void TerrainBiomeListener::LeaveBossMode() {
    isBossMode = false;
    if (!terrainMaterial)
        return;
    // The last finished grid blend, not the target: a blend cut short by the pulse starts over.
    terrainMaterial->SetColor("GridLinesColor", currentConfig.gridColor);
    terrainMaterial->SetColor("GlowColor", currentConfig.gridColor);
}

void TerrainBiomeListener::Update() {
    if (!terrainMaterial)
        return;
    if (isBossMode) {
        PulseBossGrid(Time::time());
        return;
    }
    // Empty until the first biome that is not a wormhole.
    if (!targetConfig)
        return;
    Blend(Time::deltaTime());
    // Comes after Blend so that the hue replaces the grid colour just written. The test for a
    // positive speed also keeps a zero out of the division. At time 23 with a speed of 10, 2.3
    // cycles leave a hue of 0.3.
    if (targetConfig->LevelBiomeType == BiomeType::Rainbow && RainbowGridColorSpeed > 0.0f) {
        const float cycles = Time::time() / RainbowGridColorSpeed;
        terrainMaterial->SetColor("GridLinesColor", Math::HSVToRGB(cycles - std::floor(cycles), 1.0f, 1.0f));
    }
}

void TerrainBiomeListener::PulseBossGrid(float time) {
    // Follows the running time, not the start of boss mode: at time 1 the grid is fully
    // bossModeGridColor, at 1.5 half way back and at 2 at its own colour.
    const Color c = Math::Lerp(currentConfig.gridColor, bossModeGridColor, Math::PingPong(time, 1.0f));
    terrainMaterial->SetColor("GridLinesColor", c);
    terrainMaterial->SetColor("GlowColor", c);
}

void TerrainBiomeListener::Blend(float deltaTime) {
    BlendColor("TerrainColor", &LevelBiomeConfig::terrainColor, terrainColorT, deltaTime);
    BlendColor("GridLinesColor", &LevelBiomeConfig::gridColor, gridColorT, deltaTime);
    BlendFloat("TerrainStrength", &LevelBiomeConfig::terrainStrength, terrainStrengthT, deltaTime);
    BlendFloat("TerrainNoiseScale", &LevelBiomeConfig::terrainNoiseScale, terrainNoiseScaleT, deltaTime);
    float* mountainT[] = {&mountainStrengthT,          &mountainNoiseScaleT,        &mountainGradientLocation1T,
                          &mountainGradientLocation2T, &mountainGradientLocation3T, &mountainGradientLocation4T,
                          &mountainGradientLocation5T, &mountainGradientLocation6T};
    for (size_t i = 0; i < std::size(MountainFloats); ++i)
        BlendFloat(MountainFloats[i].name, MountainFloats[i].field, *mountainT[i], deltaTime);
    float* riverT[] = {&riverDepthT, &riverWaterHeightT, &riverWindingStrengthT};
    for (size_t i = 0; i < std::size(RiverFloats); ++i)
        BlendFloat(RiverFloats[i].name, RiverFloats[i].field, *riverT[i], deltaTime);
    BlendColor("RiverColor", &LevelBiomeConfig::riverColor, riverColorT, deltaTime);
    BlendColor("RiverHighlightColor", &LevelBiomeConfig::riverHighlightColor, riverHighlightColorT, deltaTime);
    float* locationT[] = {&riverLocation1T, &riverLocation2T, &riverLocation3T, &riverLocation4T};
    for (size_t i = 0; i < std::size(RiverLocations); ++i)
        BlendFloat(RiverLocations[i].name, RiverLocations[i].field, *locationT[i], deltaTime);
}

// From 0 to 4 with frames of 0.25 seconds, t grows by 0.125: the first call writes 0, the second
// 0.5 and the ninth 4, which sets t to 0 and makes 4 the new start. Later calls return at the
// equality test.
void TerrainBiomeListener::BlendFloat(const char* property, float LevelBiomeConfig::*field, float& t, float deltaTime) {
    const float s = currentConfig.*field;
    const float g = *targetConfig.*field;
    if (Math::Approximately(s, g))
        return;
    const float v = Math::Lerp(s, g, t);
    // a + (b - a) need not round back to b exactly; a blend at its end has arrived all the same.
    const bool arrived = v == g || t >= 1.0f;
    tmpConfig.*field = v;
    terrainMaterial->SetFloat(property, v);
    t += deltaTime * BlendRate;
    if (arrived) {
        t = 0.0f;
        currentConfig.*field = g;
    }
}

void TerrainBiomeListener::BlendColor(const char* property, Color LevelBiomeConfig::*field, float& t, float deltaTime) {
    const Color s = currentConfig.*field;
    const Color g = *targetConfig.*field;
    if (SameRgb(s, g))
        return;
    const Color v = LerpVector(s, g, t);
    const bool arrived = v == g || t >= 1.0f;
    tmpConfig.*field = v;
    terrainMaterial->SetColor(property, v);
    t += deltaTime * BlendRate;
    if (arrived) {
        t = 0.0f;
        currentConfig.*field = g;
        // The particles get the new grid colour once, on arrival, not during the blend; comparing
        // member pointers tells the grid colour from the others that pass through here.
        if (field == &LevelBiomeConfig::gridColor && gridLineParticlesMaterial)
            gridLineParticlesMaterial->SetColor("GlowColor", g);
    }
}

} // namespace quill
