#include "game/scene/SunTemplates.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/render/PostProcessVolume.h"
#include "engine/render/Renderer.h"
#include "game/levels/LevelController.h"
#include "game/scene/EffectTemplates.h"
#include "game/world/ExplodeSunPanel.h"
#include "game/world/MoveInOutSunEffect.h"
#include "game/world/RotateSun.h"
#include "game/world/RotateSunGradient.h"
#include "game/world/ShakeSun.h"
#include "game/world/SunController.h"
#include "game/world/SunMovement.h"
#include "game/world/SunSupernova.h"
#include "game/world/TeslaCoilSunEffect.h"

#include <cmath>
#include <vector>

namespace quill::SunTemplates {

namespace {

// Placement, chosen so that no shape is ever hidden by the sun or the ground:
// - The camera looks along +z from z = −12. Standard and boss shapes trace at z = 0; the shapes
//   of a moving level all use the movement quadrant, centred on the screen (0, 0) right over the
//   sun's face, and come from z = +5 toward the viewer until they are lost at z = −5.
// - The sun sits at (0, 0, 28) and each level pushes it 0.25 further back (z only, never
//   nearer: level L at 28 + 0.25 L), gliding 0.1 a frame. Its radius is 5 (4.5 once the supernova
//   has shrunk it); its shake swings it ±2 along x only, and the move-in-out effect breathes its
//   panels 0.6 out. So its nearest resting point is at z ≥ 22.6, far behind z = +5.
// - Draw order: sky, stars, ground and water first, then the depth is cleared, so the ground never
//   hides anything however high its hills rise; then everything opaque (sun, outlines, trails) by
//   depth, so the sun is behind every shape whatever order they come in; then the see-through
//   fills (tested against depth, writing none); then the sparks, added on.
// Only panels blown off fly anywhere, toward the camera too: at a rebuild (L × 9 of them) one may
// cross in front of a shape for a moment.
const Vector3 SunStartingPosition{0.0f, 0.0f, 28.0f};
const Vector3 SunMovementMarker{0.0f, 0.0f, 29.0f}; // only z differs: only z moves
constexpr float SunMovementPerLevel = 0.25f;
constexpr float SunMovementSpeed = 0.1f; // world units per frame
// A world radius of 5 (about the size of the region the boss shape fills, seen from the camera)
// from a small mesh under a local scale of 100, which the supernova shrinks to 90.
constexpr float SunScale = 100.0f;
constexpr float SunWorldRadius = 5.0f;
constexpr int SunRings = 18;
constexpr int SunSegments = 32;

// Look: a disc from amber at the top to magenta at the bottom, held just above the bloom's knee
// (half its threshold): at the game's bloom it keeps its hues and only hazes the shapes in front
// of it a little, while the supernova's flare (its bloom two hundred times as strong) floods the
// screen from the flying panels. Only the rim, above 1, glows at rest. A lower "FresnelPower"
// widens the rim over the disc: in the boss rounds' pulse and the glow ramps before a burst.
const Color CoreColor{0.66f, 0.24f, 0.025f, 1.0f};
const Color EdgeColor{0.52f, 0.02f, 0.2f, 1.0f};
const Color RimColor{2.8f, 1.0f, 0.22f, 1.0f};
constexpr float GradientRotation = 270.0f; // degrees: "SecondaryColor" at the bottom

// Panels fly without gravity, slowing a little, at 4 to 30 world units a second.
constexpr float PanelMass = 4.0f;
constexpr float PanelDrag = 0.2f;

// Effects, in world units where they move the sun.
constexpr float ShakeAmount = 2.0f;
constexpr float MoveInOutSpread = 0.6f;
constexpr float MoveInOutSpeed = 0.5f;
constexpr float MoveInOutAcceleration = 0.01f;
constexpr float CoilClimbPerFrame = 0.01f; // a climb of 100 frames at first
constexpr float CoilAcceleration = 0.005f;
const Color CoilSparkColor{3.0f, 2.6f, 1.6f, 1.0f};
constexpr float CoilSparkSpeed = 3.0f;
constexpr float CoilSparkSize = 0.35f;
constexpr float CoilSparkLifetime = 0.5f;
constexpr float CoilSparksPerSecond = 160.0f;

// The bloom of the game's look; the supernova flares it from here and brings it back.
constexpr float BloomIntensity = 3.0f;
constexpr float BloomThreshold = 1.0f;

constexpr float MeshRadius() { return SunWorldRadius / SunScale; }

void AddTriangle(std::vector<int32_t>& indices, const std::vector<Vector3>& vertices, int32_t a, int32_t b, int32_t c) {
    // Outward-facing when the corners turn clockwise seen from outside.
    const Vector3 normal = glm::cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
    if (glm::dot(normal, vertices[a] + vertices[b] + vertices[c]) < 0.0f)
        std::swap(b, c);
    indices.insert(indices.end(), {a, b, c});
}

MaterialPtr SunMaterial() {
    auto material = std::make_shared<Material>("Sun");
    material->name = "Sun";
    material->SetColor("MainColor", CoreColor);
    material->SetColor("SecondaryColor", EdgeColor);
    material->SetColor("GlowColor", RimColor);
    material->SetFloat("FresnelPower", SunController::RestFresnelPower);
    material->SetFloat("Rotation", GradientRotation);
    material->SetInt("DimBackFace", 1);
    return material;
}

/// The spray of sparks that climbs the sun's face: on its axis, just in front of it.
GameObject* AddCoil(Scene& scene, GameObject& sun) {
    GameObject* coil = scene.CreateObject("CoilParticleSystem", &sun);
    coil->GetTransform().SetLocalPosition({0.0f, 0.0f, -MeshRadius() * 1.05f});
    auto* sparks = coil->AddComponent<ParticleSystem>();
    sparks->loop = true;
    sparks->playOnAwake = true;
    sparks->startColor = CoilSparkColor;
    sparks->startSpeed = CoilSparkSpeed;
    sparks->startSize = CoilSparkSize;
    sparks->startLifetime = CoilSparkLifetime;
    sparks->emissionRate = CoilSparksPerSecond;
    // The sparks carry their colour; the material only has to exist for the renderer to draw them.
    coil->AddComponent<ParticleSystemRenderer>()->SetSharedMaterial(std::make_shared<Material>("Particles"));
    coil->SetActive(false);
    return coil;
}

GameObject* BuildSun(Scene& scene, GameObject* parent) {
    GameObject* sun = scene.CreateObject("Sun", parent);
    sun->GetTransform().SetPosition(SunStartingPosition);
    sun->GetTransform().SetLocalScale(Vector3(SunScale));
    auto* filter = sun->AddComponent<MeshFilter>();
    filter->SetMesh(SphereMesh(MeshRadius(), SunRings, SunSegments));
    sun->AddComponent<MeshRenderer>()->SetSharedMaterial(SunMaterial());

    auto* panels = sun->AddComponent<ExplodeSunPanel>();
    panels->SunMeshFilter = filter;
    panels->PanelTemplate = SunPanelTemplate();
    sun->AddComponent<SunSupernova>();
    sun->AddComponent<ShakeSun>()->Amount = ShakeAmount;
    sun->AddComponent<RotateSun>()->Direction = RotateSun::DirectionEnum::Right;
    sun->AddComponent<RotateSunGradient>();
    auto* coil = sun->AddComponent<TeslaCoilSunEffect>();
    coil->CoilParticleSystem = AddCoil(scene, *sun);
    coil->StartHeight = -MeshRadius();
    coil->EndHeight = MeshRadius();
    coil->Speed = CoilClimbPerFrame;
    coil->Acceleration = CoilAcceleration;
    auto* breathe = sun->AddComponent<MoveInOutSunEffect>();
    breathe->MaxSpread = MoveInOutSpread;
    breathe->Speed = MoveInOutSpeed;
    breathe->Acceleration = MoveInOutAcceleration;
    auto* movement = sun->AddComponent<SunMovement>();
    movement->startingPosition = SunStartingPosition;
    movement->targetPosition = SunMovementMarker;
    movement->movementAmount = SunMovementPerLevel;
    movement->speed = SunMovementSpeed;
    EffectTemplates::AddSunElectricEffects(scene, sun, filter);
    return sun;
}

} // namespace

MeshPtr SphereMesh(float radius, int rings, int segments) {
    std::vector<Vector3> directions;
    std::vector<Vector2> uvs;
    for (int ring = 0; ring <= rings; ++ring) {
        const float polar = Math::Pi * static_cast<float>(ring) / static_cast<float>(rings);
        for (int segment = 0; segment <= segments; ++segment) {
            const float azimuth = 2.0f * Math::Pi * static_cast<float>(segment) / static_cast<float>(segments);
            directions.emplace_back(std::sin(polar) * std::cos(azimuth), std::cos(polar),
                                    std::sin(polar) * std::sin(azimuth));
            uvs.emplace_back(static_cast<float>(segment) / static_cast<float>(segments),
                             1.0f - static_cast<float>(ring) / static_cast<float>(rings));
        }
    }
    std::vector<int32_t> indices;
    const int32_t row = segments + 1;
    for (int32_t ring = 0; ring < rings; ++ring) {
        for (int32_t segment = 0; segment < segments; ++segment) {
            const int32_t a = ring * row + segment, b = a + 1, c = a + row, d = c + 1;
            if (ring > 0)
                AddTriangle(indices, directions, a, b, c);
            if (ring < rings - 1)
                AddTriangle(indices, directions, b, d, c);
        }
    }
    std::vector<Vector3> vertices;
    vertices.reserve(directions.size());
    for (const Vector3& direction : directions)
        vertices.push_back(direction * radius);
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "SunSphere";
    mesh->SetNormals(std::move(directions)); // a sphere's directions are its normals
    mesh->SetVertices(std::move(vertices));
    mesh->SetUVs(std::move(uvs));
    mesh->SetTriangles(std::move(indices));
    return mesh;
}

int SunPanelCount() { return 2 * SunSegments * (SunRings - 1); }

ObjectTemplate SunPanelTemplate() {
    return {"SunPanel", [](Scene& scene, GameObject* parent) {
                GameObject* panel = scene.CreateObject("SunPanel", parent);
                panel->AddComponent<MeshFilter>();
                panel->AddComponent<MeshRenderer>();
                auto* body = panel->AddComponent<Rigidbody>();
                body->mass = PanelMass;
                body->drag = PanelDrag;
                body->useGravity = false;
                // Asleep on the sun, so a thousand resting panels cost the physics nothing; the
                // blast wakes it.
                body->SetEnabled(false);
                return panel;
            }};
}

ObjectTemplate SunTemplate() { return {"Sun", &BuildSun}; }

void Build(Scene& scene, GameObject* parent) {
    auto* volume = scene.CreateObject("PostProcessVolume", parent)->AddComponent<PostProcessVolume>();
    volume->bloom.intensity = BloomIntensity;
    volume->bloom.threshold = BloomThreshold;
    scene.RegisterTemplate(SunTemplate());
    scene.RegisterTemplate(SunPanelTemplate());
    GameObject* sun = scene.Instantiate(SunTemplate());
    auto* controller = scene.CreateObject("SunController", parent)->AddComponent<SunController>();
    controller->SunTemplate = SunTemplate();
    controller->CurrentSunObject = sun;
    controller->Volume = volume;
}

void Link(Scene&) {
    if (SunController* sun = SunController::Instance)
        sun->HideCurrentLevelAction = [] {
            if (LevelController* levels = LevelController::Instance)
                levels->HideCurrentLevel();
        };
}

} // namespace quill::SunTemplates
