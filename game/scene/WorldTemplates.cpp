#include "game/scene/WorldTemplates.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"
#include "game/levels/Level.h"
#include "game/levels/LevelController.h"
#include "game/world/MeshPlane.h"
#include "game/world/SkyboxController.h"
#include "game/world/TerrainBiomeListener.h"
#include "game/world/TerrainController.h"

namespace quill::WorldTemplates {

namespace {

// The camera looks along +z from z = −12 at the shapes' plane (z = 0). The ground lies below
// the shapes and runs from just behind the camera to FarZ, where the sky's horizon line meets
// its far edge.
constexpr float CameraZ = -12.0f;
constexpr float CameraY = 0.0f;
constexpr float GroundY = -6.0f;
constexpr float NearZ = -14.0f;
constexpr float FarZ = 300.0f;
constexpr float GroundWidth = 240.0f;
// Finer across than along: the hills' shapes run along, the river's valley is narrow across.
constexpr int GroundCellsAcross = 128;
constexpr int GroundCellsAlong = 64;
// The canyon's water lies at the very bottom of its river's channel (about 1.8 deep), under the
// river the ground draws there itself, so the two never show as two waters.
constexpr float WaterY = GroundY - 1.7f;
constexpr float WaterStartZ = 26.0f;
// The sky stands just behind the ground's far edge, tall and wide enough for any portrait view,
// and reaches low enough to fill the lower screen when the ground is hidden.
constexpr float SkyZ = FarZ + 5.0f;
constexpr float SkyWidth = 800.0f;
constexpr float SkyTop = 400.0f;
constexpr float SkyBottom = -250.0f;

// Per-frame scroll steps, in the shader's coordinates: the ground spans 8 noise units, 60 grid
// lines and 15 circle rings from near to far, so these move all three at one speed (about
// 10 world units per second at 60 frames per second).
constexpr float MovementSpeed = 0.004f;
constexpr float GridLinesMovementSpeed = 0.03f;
constexpr float GridCirclesMovementSpeed = 0.0075f;
constexpr float StarGridMovementSpeed = 0.0004f;
constexpr float RainbowGridColorSpeed = 6.0f;

// The sky: deep violet at the zenith, a warm haze at the horizon, a bright line on it.
const Color SkyTopColor{0.004f, 0.002f, 0.02f, 1.0f};
const Color SkyHorizonColor{0.09f, 0.02f, 0.12f, 1.0f};
const Color HorizonLineColor{1.6f, 0.45f, 1.4f, 1.0f};
const Color StarColor{0.9f, 0.85f, 1.2f, 1.0f};
const Vector4 StarGridSize{120.0f, 66.0f, 0.0f, 0.0f};
// The canyon's river water as the ground draws it (its colour held as dark), with pale glints.
const Color WaterColor{0.018f, 0.05f, 0.06f, 1.0f};
const Color WaterGlintColor{0.3f, 0.5f, 0.55f, 1.0f};

// The horizon's height on the sky plane: where the view to the ground's far edge meets it.
constexpr float HorizonHeight = CameraY + (GroundY - CameraY) * (SkyZ - CameraZ) / (FarZ - CameraZ);

GameObject* AddPlane(Scene& scene, GameObject* parent, const char* name, MaterialPtr material, int cellsAcross,
                     int cellsAlong) {
    GameObject* object = scene.CreateObject(name, parent);
    object->AddComponent<MeshFilter>();
    object->AddComponent<MeshRenderer>()->SetSharedMaterial(std::move(material));
    auto* plane = object->AddComponent<MeshPlane>();
    plane->meshWidth = cellsAcross;
    plane->meshHeight = cellsAlong;
    return object;
}

// Lays a plane of cellsAcross × cellsAlong unit cells flat, `width` × `depth`, its near left
// corner at `corner`; texture u runs across, v away from the camera, and the plane's −z points up.
void LayFlat(GameObject& object, const Vector3& corner, float width, float depth, int cellsAcross, int cellsAlong) {
    Transform& transform = object.GetTransform();
    transform.SetLocalPosition(corner);
    transform.SetLocalRotation(Math::Euler(90.0f, 0.0f, 0.0f));
    transform.SetLocalScale({width / static_cast<float>(cellsAcross), depth / static_cast<float>(cellsAlong), 1.0f});
}

void SetBiome(Material& material, const LevelBiomeConfig& config) {
    material.SetColor("TerrainColor", config.terrainColor);
    material.SetColor("GridLinesColor", config.gridColor);
    material.SetColor("GlowColor", config.gridColor);
    material.SetFloat("TerrainStrength", config.terrainStrength);
    material.SetFloat("TerrainNoiseScale", config.terrainNoiseScale);
    material.SetFloat("MountainStrength", config.mountainStrength);
    material.SetFloat("MountainNoiseScale", config.mountainNoiseScale);
    const float gradient[] = {config.mountainGradientLocation1, config.mountainGradientLocation2,
                              config.mountainGradientLocation3, config.mountainGradientLocation4,
                              config.mountainGradientLocation5, config.mountainGradientLocation6};
    for (int i = 0; i < 6; ++i)
        material.SetFloat("GradientLocation" + std::to_string(i + 1), gradient[i]);
    material.SetFloat("RiverDepth", config.riverDepth);
    material.SetFloat("RiverWaterHeight", config.riverWaterHeight);
    material.SetFloat("RiverWindingStrength", config.riverWindingStrength);
    material.SetColor("RiverColor", config.riverColor);
    material.SetColor("RiverHighlightColor", config.riverHighlightColor);
    const float river[] = {config.riverLocation1, config.riverLocation2, config.riverLocation3, config.riverLocation4};
    for (int i = 0; i < 4; ++i)
        material.SetFloat("RiverLocation" + std::to_string(i + 1), river[i]);
    material.SetVector("GradientColor3", Vector4(0.0f));
    material.SetVector("GradientColor4", Vector4(0.0f));
}

MaterialPtr TerrainMaterial() {
    auto material = std::make_shared<Material>("Terrain");
    material->name = "Terrain";
    // The ground starts in the first biome's look, so the first level has nothing to blend.
    SetBiome(*material, TerrainController::FallbackBiome());
    material->SetFloat("FarDistance", FarZ - CameraZ);
    return material;
}

MaterialPtr WaterMaterial() {
    auto material = std::make_shared<Material>("Water");
    material->name = "Water";
    material->SetColor("MainColor", WaterColor);
    material->SetColor("GlowColor", WaterGlintColor);
    return material;
}

// The sky draws its star grid itself (one full-screen pass), so its material is also the
// terrain's star-grid material.
MaterialPtr SkyMaterial() {
    auto material = std::make_shared<Material>("Skybox");
    material->name = "Skybox";
    material->SetColor("StarColor", StarColor);
    material->SetVector("StarGridSize", StarGridSize);
    material->SetColor("TopColor", SkyTopColor);
    material->SetColor("HorizonColor", SkyHorizonColor);
    material->SetColor("HorizonLineColor", HorizonLineColor);
    material->SetFloat("HorizonHeight", HorizonHeight);
    material->SetFloat("SkyHeight", SkyTop - HorizonHeight);
    material->SetInt("ShowHorizon", 0);
    return material;
}

GameObject* AddSky(Scene& scene, GameObject* parent, const char* name, MaterialPtr material, float z) {
    GameObject* sky = AddPlane(scene, parent, name, std::move(material), 1, 1);
    sky->GetTransform().SetLocalPosition({-SkyWidth / 2.0f, SkyBottom, z});
    sky->GetTransform().SetLocalScale({SkyWidth, SkyTop - SkyBottom, 1.0f});
    return sky;
}

} // namespace

void Build(Scene& scene, GameObject* parent) {
    GameObject* root = scene.CreateObject("TerrainController", parent);
    MaterialPtr sky = SkyMaterial();
    AddSky(scene, root, "Sky", sky, SkyZ);

    GameObject* water = AddPlane(scene, root, "WaterTerrain", WaterMaterial(), 8, 8);
    LayFlat(*water, {-GroundWidth / 2.0f, WaterY, WaterStartZ}, GroundWidth, FarZ - WaterStartZ, 8, 8);
    water->SetActive(false);

    GameObject* ground = AddPlane(scene, root, "Terrain", TerrainMaterial(), GroundCellsAcross, GroundCellsAlong);
    LayFlat(*ground, {-GroundWidth / 2.0f, GroundY, NearZ}, GroundWidth, FarZ - NearZ, GroundCellsAcross,
            GroundCellsAlong);
    auto* listener = ground->AddComponent<TerrainBiomeListener>();
    listener->WaterTerrain = water;
    listener->RainbowGridColorSpeed = RainbowGridColorSpeed;
    // The game opens on the main menu, which shows the sky alone; a level shows the ground.
    ground->SetActive(false);

    auto* skybox = scene.CreateObject("SkyboxController", root)->AddComponent<SkyboxController>();
    skybox->SkyMaterial = sky;

    auto* terrain = root->AddComponent<TerrainController>();
    terrain->Terrain = ground;
    terrain->WaterTerrain = water;
    terrain->MovementSpeed = MovementSpeed;
    terrain->GridLinesMovementSpeed = GridLinesMovementSpeed;
    terrain->GridCirclesMovementSpeed = GridCirclesMovementSpeed;
    terrain->StarGridMovementSpeed = StarGridMovementSpeed;
    terrain->StarGridMaterial = sky;
    terrain->CurrentLevelIDQuery = [] {
        const LevelController* levels = LevelController::Instance;
        if (!levels)
            return -1;
        return levels->CurrentLevel ? levels->CurrentLevel->ID : levels->currentLevelID;
    };
}

} // namespace quill::WorldTemplates
