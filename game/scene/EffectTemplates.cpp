/*
 * Builds the wormholes, electric sparks and fireworks in code and hands them to the components
 * that run them. Wormholes are stored on their controller as templates, each lambda holding a copy
 * of its look and creating objects only when instantiated, whereas the ground sparks and fireworks
 * are created at once. Link must follow Build and needs the end-game controller to exist, since it
 * finds the fireworks by name and passes them on. The sun and shape effects are added by separate
 * calls that take an existing mesh or outline, and they share their emitter set-up with the ground
 * sparks.
 */
#include "game/scene/EffectTemplates.h"

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/render/Renderer.h"
#include "game/levels/EndGameController.h"
#include "game/scene/TunnelMeshes.h"
#include "game/shapes/ShapeRenderer.h"
#include "game/world/CubeTunnelWormhole.h"
#include "game/world/DoublePlanesWormhole.h"
#include "game/world/Fireworks.h"
#include "game/world/FireworksShow.h"
#include "game/world/RandomElectricLightningEffect.h"
#include "game/world/RandomElectricParticlesEffect.h"
#include "game/world/RandomSunElectricLightningEffect.h"
#include "game/world/RandomSunElectricParticles.h"
#include "game/world/RandomTerrainParticles.h"
#include "game/world/StarfieldWormhole.h"
#include "game/world/TriangleTubeWormhole.h"
#include "game/world/WormholeController.h"
#include "game/world/WormholeTerrain.h"
#include "game/world/WormholeWormhole.h"

#include <vector>

namespace quill::EffectTemplates {

namespace {

// Wormholes ---------------------------------------------------------------------------------
// The camera sits at z = −12 looking along +z; a tunnel starts just behind it and runs far ahead.
constexpr float TunnelStartZ = -30.0f;
// With its start at -30 a tunnel reaches z = 230 while its wormhole rests at the origin. The far
// and gone positions below depend on this length.
constexpr float TunnelLength = 260.0f;
constexpr float TunnelRadius = 7.0f;
// Moving kinds fly in from far ahead and leave past the camera.
const Vector3 WormholeRestPosition{0.0f, 0.0f, 0.0f};
// Puts the tunnel's near end at 420 - 30 = 390, far ahead of the camera.
const Vector3 WormholeFarPosition{0.0f, 0.0f, 420.0f};
// Puts the tunnel's far end at 230 - 320 = -90, well behind the camera at -12, so nothing of it is
// left in view. A longer tunnel would need a position further back.
const Vector3 WormholeGonePosition{0.0f, 0.0f, -320.0f};
// Speeds are shares of the way per second: 1 / 0.5 is two seconds, and the exit's 0.4 makes it
// 2.5.
constexpr float MovingEnterSpeed = 0.5f; // two seconds in
constexpr float MovingExitSpeed = 0.4f;
constexpr float EnterStartDelay = 0.5f;
constexpr float EnterSFXStartDelay = 0.25f;
constexpr float ExitStartDelay = 0.5f;
constexpr float ExitSFXStartDelay = 0.25f;
// Scaling kinds grow from a line along the view.
const Vector3 ScaledStart{0.0f, 0.0f, 1.0f};
const Vector3 ScaledEnd{1.0f, 1.0f, 1.0f};
constexpr float ScalingEnterSpeed = 0.6f;
constexpr float PlanesGap = 5.0f;
constexpr float PlanesWidth = 40.0f;
// The far end of every tunnel fades to black at this rate per unit of distance, so the tunnel's
// middle, behind the shapes, stays dark and the shapes read over it.
constexpr float TunnelFade = 0.02f;
// The tunnels' lines glow a little (above 1) but stay well under the trails and outlines.
constexpr float TunnelLineStrength = 1.2f;

// The value is passed to the shader as the integer TunnelPattern, so the numbers must stay in step
// with the shader's own cases.
enum class Pattern : int32_t { Grid = 0, Rings = 1, Chevrons = 2, Hexagons = 3, Streaks = 4 };

// The looks below are filled in by position, so reordering these fields would change their
// meaning. The name is a bare pointer that the templates keep for later, so it has to be a string
// literal or something that lives as long.
struct TunnelLook {
    const char* name;
    int sides;
    float turnDegrees;
    float stretchX;
    Pattern pattern;
    Color surface;
    Color lines;
    Vector2 tiling; // around, along
};

// Each call makes a new material, so instances of a wormhole do not share settings. TunnelTiling
// packs three values: the tiling around in x, the tiling along in y and the fade rate in z.
MaterialPtr TunnelMaterial(const TunnelLook& look) {
    auto material = std::make_shared<Material>("WormholeTunnel");
    material->name = look.name;
    material->SetColor("MainColor", look.surface);
    material->SetColor("GlowColor", look.lines);
    material->SetVector("TerrainOffset", Vector4(0.0f));
    material->SetVector("TunnelTiling", Vector4(look.tiling.x, look.tiling.y, TunnelFade, 0.0f));
    material->SetInt("TunnelPattern", static_cast<int32_t>(look.pattern));
    return material;
}

// The tunnel's texture flows toward the viewer by this much of its length coordinate per frame
// (one unit is ten world units): about 24 world units a second at 60 frames per second.
constexpr float TunnelScrollSpeed = 0.04f;

void AddWormholeTerrain(GameObject& tunnel) { tunnel.AddComponent<WormholeTerrain>()->Speed = TunnelScrollSpeed; }

// The start offset sits on the tunnel's own object, which leaves the parent at the origin and free
// to be moved or scaled as a whole. "Fissure" becomes "FissureTube" here, so the tube's name
// differs from its wormhole's.
GameObject* AddTunnel(Scene& scene, GameObject* parent, const TunnelLook& look) {
    GameObject* tunnel = scene.CreateObject(std::string(look.name) + "Tube", parent);
    tunnel->GetTransform().SetLocalPosition({0.0f, 0.0f, TunnelStartZ});
    const MeshPtr mesh =
        TunnelMeshes::Tube(look.name, look.sides, TunnelRadius, TunnelLength, look.turnDegrees, look.stretchX);
    tunnel->AddComponent<MeshFilter>()->SetMesh(mesh);
    tunnel->AddComponent<MeshRenderer>()->SetSharedMaterial(TunnelMaterial(look));
    AddWormholeTerrain(*tunnel);
    return tunnel;
}

struct ParticleLook {
    const char* name;
    Vector3 localPosition;
    Color color;
    float rate;
    float speed;
    float size;
    float lifetime;
};

// Makes a child object with a steadily emitting system. About rate times lifetime particles are
// alive once it has settled, so 60 a second for 3 seconds means around 180; raising either value
// raises the cost alike.
ParticleSystem* AddParticles(Scene& scene, GameObject* parent, const ParticleLook& look, bool loop = true) {
    GameObject* object = scene.CreateObject(look.name, parent);
    object->GetTransform().SetLocalPosition(look.localPosition);
    auto* system = object->AddComponent<ParticleSystem>();
    system->loop = loop;
    system->emissionRate = look.rate;
    system->startSpeed = look.speed;
    system->startSize = look.size;
    system->startLifetime = look.lifetime;
    system->startColor = look.color;
    system->duration = 1.0f;
    auto material = std::make_shared<Material>("Particles");
    material->name = look.name;
    // The material stays white so that the particles' colour comes from startColor alone.
    material->SetColor("MainColor", Color::White());
    object->AddComponent<ParticleSystemRenderer>()->SetSharedMaterial(material);
    return system;
}

// The distance goes with the particles' speed and lifetime: stars at 40 for 3 seconds, or at 30
// for 4, cover 120 units, as far as this point lies from the wormhole's origin. Moving it calls
// for a matching change in those values.
const Vector3 FarDown{0.0f, 0.0f, 120.0f};

// Gives a moving kind its shared path and timing and returns the component, so that the caller can
// attach the particle systems special to that kind. Kind must have fields of these names, or the
// template does not compile.
template <class Kind>
Kind* AddMoving(GameObject* wormhole) {
    auto* kind = wormhole->AddComponent<Kind>();
    kind->EnterStartPosition = WormholeFarPosition;
    kind->EnterEndPosition = WormholeRestPosition;
    kind->EnterSpeed = MovingEnterSpeed;
    kind->EnterStartDelay = EnterStartDelay;
    kind->EnterSFXStartDelay = EnterSFXStartDelay;
    kind->ExitEndPosition = WormholeGonePosition;
    kind->ExitSpeed = MovingExitSpeed;
    kind->ExitStartDelay = ExitStartDelay;
    kind->ExitSFXStartDelay = ExitSFXStartDelay;
    return kind;
}

// Does for the scaling kinds what AddMoving does for the moving ones, and adds the shooting stars.
// The stars hang under the wormhole itself, beside the object that the callers create for scaling,
// so a scale set on that object does not squash them.
template <class Kind>
Kind* AddScaling(Scene& scene, GameObject* wormhole, const Color& starColor) {
    auto* kind = wormhole->AddComponent<Kind>();
    kind->EnterStartScale = ScaledStart;
    kind->EnterEndScale = ScaledEnd;
    kind->EnterSpeed = ScalingEnterSpeed;
    kind->EnterStartDelay = EnterStartDelay;
    kind->EnterSFXStartDelay = EnterSFXStartDelay;
    kind->ExitStartDelay = ExitStartDelay;
    kind->ExitSFXStartDelay = ExitSFXStartDelay;
    kind->ShootingStarsParticleSystem =
        AddParticles(scene, wormhole, {"ShootingStarsParticleSystem", FarDown, starColor, 60.0f, 40.0f, 0.35f, 3.0f});
    return kind;
}

ObjectTemplate MovingTunnel(const TunnelLook& look, int kind) {
    // The look is captured by value because the callers pass a temporary that is gone before the
    // template is ever instantiated; a captured reference would dangle.
    return {look.name, [look, kind](Scene& scene, GameObject* parent) {
                GameObject* wormhole = scene.CreateObject(look.name, parent);
                AddTunnel(scene, wormhole, look);
                // Particles in this colour are dimmer than the tunnel's lines: a full blue of 1.0
                // becomes 1.2 in the lines and 0.72 here.
                const Color glow = look.lines * 0.6f;
                if (kind == 0) {
                    AddMoving<WormholeWormhole>(wormhole)->particleSystem = AddParticles(
                        scene, wormhole, {"WormholeParticleSystem", FarDown, glow, 50.0f, 30.0f, 0.3f, 4.0f});
                } else if (kind == 1) {
                    auto* starfield = AddMoving<StarfieldWormhole>(wormhole);
                    starfield->StarfieldParticleSystem = AddParticles(
                        scene, wormhole, {"StarfieldParticleSystem", FarDown, glow, 120.0f, 45.0f, 0.2f, 3.0f});
                    // This is 4.9 on each axis, so the four corners lie about 6.93 from the
                    // middle, just inside the tunnel's radius of 7.
                    const float c = TunnelRadius * 0.7f;
                    ParticleSystem** bars[] = {
                        &starfield->TopRightBarsParticleSystem, &starfield->BottomRightBarsParticleSystem,
                        &starfield->TopLeftBarsParticleSystem, &starfield->BottomLeftBarsParticleSystem};
                    // The order must match that of the bars above: top right, bottom right, top
                    // left, bottom left. A swap would put a system in the wrong corner without any
                    // error.
                    const Vector2 corners[] = {{c, c}, {c, -c}, {-c, c}, {-c, -c}};
                    for (int i = 0; i < 4; ++i)
                        *bars[i] = AddParticles(scene, wormhole,
                                                {"BarsParticleSystem",
                                                 {corners[i].x, corners[i].y, 60.0f},
                                                 look.lines,
                                                 30.0f,
                                                 12.0f,
                                                 0.6f,
                                                 2.0f});
                } else {
                    // Any kind other than 0 or 1 ends up here, so a new kind needs its own branch
                    // before this one.
                    auto* cubes = AddMoving<CubeTunnelWormhole>(wormhole);
                    cubes->CubeTunnelParticleSystem = AddParticles(
                        scene, wormhole, {"CubeTunnelParticleSystem", FarDown, look.lines, 40.0f, 25.0f, 0.9f, 4.0f});
                    cubes->StarfieldParticleSystem = AddParticles(
                        scene, wormhole, {"StarfieldParticleSystem", FarDown, glow, 80.0f, 40.0f, 0.2f, 3.0f});
                }
                return wormhole;
            }};
}

// An extra object stands between the wormhole and its tunnel to take the scale. It lies on the
// view axis, so the cross-section opens evenly from the middle, and since z stays 1 throughout,
// the tunnel's start offset of -30 holds while it grows.
ObjectTemplate ScalingTube(const TunnelLook& look) {
    return {look.name, [look](Scene& scene, GameObject* parent) {
                GameObject* wormhole = scene.CreateObject(look.name, parent);
                auto* tube = AddScaling<TriangleTubeWormhole>(scene, wormhole, look.lines * 0.6f);
                GameObject* scaled = scene.CreateObject("TriangleTube", wormhole);
                AddTunnel(scene, scaled, look);
                tube->TriangleTube = scaled;
                return wormhole;
            }};
}

// Uses flat strips in place of a tube, so the look's sides, turn and stretch have no effect here;
// its name, pattern, colours and tiling do.
ObjectTemplate DoublePlanes(const TunnelLook& look) {
    return {look.name, [look](Scene& scene, GameObject* parent) {
                GameObject* wormhole = scene.CreateObject(look.name, parent);
                auto* planes = AddScaling<DoublePlanesWormhole>(scene, wormhole, look.lines * 0.6f);
                GameObject* scaled = scene.CreateObject("Planes", wormhole);
                const MeshPtr mesh = TunnelMeshes::Strip(look.name, PlanesWidth, TunnelLength);
                const MaterialPtr material = TunnelMaterial(look);
                // One plane lies 5 above the axis and one 5 below, 10 apart. They share a single
                // mesh and material, so a change to the material shows on both.
                for (float y : {PlanesGap, -PlanesGap}) {
                    GameObject* plane = scene.CreateObject("Plane", scaled);
                    plane->GetTransform().SetLocalPosition({0.0f, y, TunnelStartZ});
                    plane->AddComponent<MeshFilter>()->SetMesh(mesh);
                    plane->AddComponent<MeshRenderer>()->SetSharedMaterial(material);
                    AddWormholeTerrain(*plane);
                }
                planes->Planes = scaled;
                return wormhole;
            }};
}

// Scales the colour but keeps alpha at 1. Glow(0.3, 0.5, 1.0) gives (0.36, 0.6, 1.2), so only
// channels above about 0.83 pass 1.
Color Glow(float r, float g, float b) {
    return Color(r * TunnelLineStrength, g * TunnelLineStrength, b * TunnelLineStrength, 1.0f);
}

// What is assigned here are templates, so no tunnel, mesh or particle system exists until one of
// them is instantiated. The last argument of MovingTunnel picks the component type and must suit
// the field's intended effect.
void AddWormholeController(Scene& scene, GameObject* root) {
    auto* controller = scene.CreateObject("WormholeController", root)->AddComponent<WormholeController>();
    const Color dark(0.01f, 0.0f, 0.03f, 1.0f);
    // Moving kinds: 0 plain, 1 starfield, 2 cube tunnel.
    controller->Wormhole =
        MovingTunnel({"Wormhole", 32, 0.0f, 1.0f, Pattern::Rings, dark, Glow(0.3f, 0.5f, 1.0f), {8.0f, 3.0f}}, 0);
    controller->SquareWormhole =
        MovingTunnel({"SquareWormhole", 4, 45.0f, 1.0f, Pattern::Grid, dark, Glow(0.2f, 1.0f, 0.6f), {6.0f, 4.0f}}, 0);
    controller->Hyperspace =
        MovingTunnel({"Hyperspace", 24, 0.0f, 1.0f, Pattern::Streaks, dark, Glow(0.8f, 0.8f, 1.0f), {3.0f, 2.0f}}, 1);
    controller->Unknown =
        MovingTunnel({"Unknown", 4, 45.0f, 1.0f, Pattern::Grid, dark, Glow(1.0f, 0.3f, 0.8f), {3.0f, 2.0f}}, 2);
    controller->TriangleUnknown = MovingTunnel(
        {"TriangleUnknown", 3, 90.0f, 1.0f, Pattern::Chevrons, dark, Glow(1.0f, 0.5f, 0.1f), {2.0f, 3.0f}}, 2);
    // Scaling kinds: a pair of planes, and tubes of several cross-sections.
    controller->Singularity =
        DoublePlanes({"Singularity", 0, 0.0f, 1.0f, Pattern::Grid, dark, Glow(1.0f, 0.2f, 0.2f), {2.0f, 6.0f}});
    controller->Fissure =
        ScalingTube({"Fissure", 3, 90.0f, 1.0f, Pattern::Hexagons, dark, Glow(0.2f, 0.9f, 1.0f), {3.0f, 6.0f}});
    // Has four sides like RectangleFissure and is told apart by turn and stretch: 0 degrees and
    // 0.7 wide here, 45 degrees and 1.6 wide there.
    controller->DiamondFissure =
        ScalingTube({"DiamondFissure", 4, 0.0f, 0.7f, Pattern::Chevrons, dark, Glow(0.6f, 0.3f, 1.0f), {2.0f, 4.0f}});
    controller->RectangleFissure =
        ScalingTube({"RectangleFissure", 4, 45.0f, 1.6f, Pattern::Grid, dark, Glow(1.0f, 0.9f, 0.2f), {4.0f, 5.0f}});
    controller->HexagonFissure =
        ScalingTube({"HexagonFissure", 6, 0.0f, 1.0f, Pattern::Hexagons, dark, Glow(0.3f, 1.0f, 0.3f), {2.0f, 5.0f}});
}

// Ambient effects ---------------------------------------------------------------------------
// The ground's sparks run where the grid would lie below the shapes.
const Vector3 GroundSparksPosition{0.0f, -7.0f, 10.0f};
const std::vector<float> GroundGridLines{-12.0f, -8.0f, -4.0f, 0.0f, 4.0f, 8.0f, 12.0f};
const std::vector<float> GroundDistanceRange{0.0f, 0.0f};
// Small, quick, short-lived: a crackle, not a puff.
constexpr float SparkDelay = 0.4f;
constexpr int32_t SparkCount = 12;
constexpr float SparkSpeed = 2.5f;
// At a speed of 2.5 a spark travels about 0.75 units before it dies, which keeps it close to where
// it began. The lifetime is also shorter than the 0.4 delay.
constexpr float SparkLifetime = 0.3f;
const Color SparkColor(0.6f, 1.6f, 3.0f, 1.0f);
const Color LightningColor(2.0f, 2.2f, 4.0f, 1.0f);
// Sizes in world units: along the shapes (about 12 from the camera) and over the sun (about 40).
constexpr float ShapeSparkSize = 0.1f;
constexpr float ShapeLightningSize = 0.16f;
// The sun is over three times as far off but its sparks are only 2.5 times as large, so they look
// about three quarters the size of those on the shapes. The lightning sizes keep the same ratio.
constexpr float SunSparkSize = 0.25f;
constexpr float SunLightningSize = 0.4f;

// With no looping and a rate of 0 the system emits nothing by itself; another component has to ask
// it for each burst. It is added to the given object, not to a new child, and the material takes
// that object's name.
ParticleSystem* AddBurstParticles(Scene& scene, GameObject* object, const Color& color, float size) {
    auto* system = object->AddComponent<ParticleSystem>();
    system->loop = false;
    system->emissionRate = 0.0f;
    system->startSpeed = SparkSpeed;
    system->startSize = size;
    system->startLifetime = SparkLifetime;
    system->startColor = color;
    auto material = std::make_shared<Material>("Particles");
    material->name = object->name;
    material->SetColor("MainColor", Color::White());
    object->AddComponent<ParticleSystemRenderer>()->SetSharedMaterial(material);
    (void)scene;
    return system;
}

// The emitter gets no pointer to its particle system: the two share an object, and the system is
// added first so that it is already there when the emitter arrives. Emitter must have delay and
// numParticlesToEmit.
template <class Emitter>
Emitter* AddEmitter(Scene& scene, GameObject* parent, const char* name, const Color& color, float size) {
    GameObject* object = scene.CreateObject(name, parent);
    AddBurstParticles(scene, object, color, size);
    auto* emitter = object->AddComponent<Emitter>();
    emitter->delay = SparkDelay;
    emitter->numParticlesToEmit = SparkCount;
    return emitter;
}

void AddGroundSparks(Scene& scene, GameObject* root) {
    GameObject* ground = scene.CreateObject("GroundSparks", root);
    ground->GetTransform().SetLocalPosition(GroundSparksPosition);
    // The emitter keeps the local z and sets x and y, so the ground's slope comes from its parent.
    ground->GetTransform().SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
    // The emitter is a child of the tilted object, so the x and y it sets run across the ground
    // and not up a wall.
    auto* sparks = AddEmitter<RandomTerrainParticles>(scene, ground, "RandomTerrainParticles", SparkColor, 0.25f);
    sparks->gridLines = GroundGridLines;
    sparks->distanceRange = {-5.0f, 30.0f};
}

// Fireworks: bursts across the sky above the shapes.
const Vector3 FireworksCentre{0.0f, 3.0f, 10.0f};
const Vector3 FireworksArea{7.0f, 5.0f, 2.0f};
constexpr float FireworksInterval = 0.45f;
constexpr int32_t FireworksCount = 70;

// Two components on the parent object drive the one particle system on its child, so both must be
// given the same pointer.
void AddFireworks(Scene& scene, GameObject* root) {
    GameObject* fireworks = scene.CreateObject("Fireworks", root);
    fireworks->GetTransform().SetLocalPosition(FireworksCentre);
    GameObject* rockets = scene.CreateObject("FireworksParticleSystem", fireworks);
    ParticleSystem* system = AddBurstParticles(scene, rockets, Color::White(), 0.35f);
    // Replaces the spark values set just before: 4.0 for 1.4 seconds carries a particle about 5.6
    // units, against 0.75 for a spark.
    system->startSpeed = 4.0f;
    system->startLifetime = 1.4f;
    auto* show = fireworks->AddComponent<FireworksShow>();
    show->Rockets = system;
    show->Interval = FireworksInterval;
    show->Count = FireworksCount;
    show->Area = FireworksArea;
    fireworks->AddComponent<Fireworks>()->FireworksParticleSystem = system;
    // Switched off last, once everything is wired, so that the show does not run until something
    // activates the object.
    fireworks->SetActive(false);
}

} // namespace

void Build(Scene& scene, GameObject* root) {
    AddWormholeController(scene, root);
    AddGroundSparks(scene, root);
    AddFireworks(scene, root);
}

// The name looked up must match the one given in AddFireworks, which leaves that object inactive.
// Without an EndGameController this does nothing, so calling it too early leaves the ending with
// no fireworks.
void Link(Scene& scene) {
    if (EndGameController* ending = EndGameController::Instance)
        ending->Fireworks = scene.FindObject("Fireworks");
}

// Both emitters are children of the sun, so they move and turn with it, and both work from the
// same mesh. CanRun is set here, so they may run from the start.
void AddSunElectricEffects(Scene& scene, GameObject* sun, MeshFilter* sunMesh) {
    auto* bolts = AddEmitter<RandomSunElectricLightningEffect>(scene, sun, "RandomSunElectricLightningEffect",
                                                               LightningColor, SunLightningSize);
    bolts->MeshFilter = sunMesh;
    bolts->CanRun = true;
    auto* sparks =
        AddEmitter<RandomSunElectricParticles>(scene, sun, "RandomSunElectricParticles", SparkColor, SunSparkSize);
    sparks->MeshFilter = sunMesh;
    sparks->CanRun = true;
}

void AddShapeElectricEffects(Scene& scene, GameObject* parent, ShapeRenderer* outline) {
    // Beside the outline, not under it (its children are its pieces), in the same place, so that
    // the outline's points read the same in both.
    GameObject* effects = scene.CreateObject("ElectricEffects", parent);
    if (outline) {
        // The placement is copied once. Both objects follow their parent afterwards, but a later
        // move of the outline alone would leave the sparks behind. With no outline the effects
        // stay at the parent's origin and get no points.
        const Transform& placement = outline->GetTransform();
        effects->GetTransform().SetLocalPosition(placement.LocalPosition());
        effects->GetTransform().SetLocalRotation(placement.LocalRotation());
        effects->GetTransform().SetLocalScale(placement.LocalScale());
    }
    // Only an outline still drawn has sparks: a burst shape's are gone with its pieces.
    Ref<ShapeRenderer> held = outline;
    // The span is a view of the renderer's own points, not a copy, so the emitters should ask
    // again for each burst and not keep it.
    auto points = [held]() -> std::span<const Vector3> {
        // The outline may be destroyed before the effects are; the Ref then yields null and the
        // emitters receive an empty span instead of a stale pointer.
        ShapeRenderer* renderer = held.Get();
        const auto* drawn = renderer ? renderer->GetGameObject().GetComponent<MeshRenderer>() : nullptr;
        if (!drawn || !drawn->IsEnabled())
            return {};
        return renderer->GetPoints();
    };
    // Both emitters get the same point source. The ShapeRenderer assigned to here is a field of
    // the emitter that holds this callable, not the outline's class.
    AddEmitter<RandomElectricLightningEffect>(scene, effects, "RandomElectricLightningEffect", LightningColor,
                                              ShapeLightningSize)
        ->ShapeRenderer = points;
    AddEmitter<RandomElectricParticlesEffect>(scene, effects, "RandomElectricParticlesEffect", SparkColor,
                                              ShapeSparkSize)
        ->ShapeRenderer = points;
}

} // namespace quill::EffectTemplates
