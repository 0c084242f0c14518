#include "game/scene/LevelTemplates.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "game/levels/Level.h"
#include "game/levels/LevelQuadrant.h"
#include "game/levels/LevelReferee.h"
#include "game/levels/LevelShape.h"
#include "game/levels/ShapeReferee.h"
#include "game/scene/AccessibilityTemplates.h"
#include "game/scene/EffectTemplates.h"
#include "game/scene/ShapePieces.h"
#include "game/shapes/ExplodeShape.h"
#include "game/shapes/ProceduralShapeCreator.h"
#include "game/shapes/ShapeFiller.h"
#include "game/shapes/ShapeRenderer.h"
#include "game/tracing/ChaserAIQuadrant.h"
#include "game/tracing/ChaserDrawController.h"
#include "game/tracing/Edge.h"
#include "game/tracing/PlayerDrawController.h"
#include "game/tracing/TraceDirectionEffect.h"
#include "game/tracing/Waypoint.h"

namespace quill::LevelTemplates {

namespace {

// Quadrant layout. The camera looks from z = −12 with a 60° vertical field of view, which shows
// about ±6.9 units vertically and, on a 9:16 portrait screen, ±3.9 horizontally at z = 0. Four
// standard regions sit in the corners around the sun at the centre; the boss and moving shapes
// use the centre itself.
constexpr float StandardX = 1.9f;
constexpr float StandardY = 3.3f;
const Vector2 StandardScale{1.5f, 1.5f};
const Vector2 BossScale{2.25f, 2.25f};

// Generator look: shapes grow from 80 % of a standard size (0.5 s at one step a frame) and each
// corner is pushed by up to a quarter unit, so outlines are irregular but never cross.
const Vector2 StartShapeScale{1.2f, 1.2f};
const Vector2 CornerJitter{-0.25f, 0.25f};
const Vector3 StartingPoint{0.0f, 1.4f, 0.0f};
constexpr float ShapeColorIntensity = 2.5f; // above 1, so outlines glow under bloom
const Color OutlineGlow{1.0f, 1.0f, 1.0f, 1.0f};

// Trails lie on the outline, so they tell apart by width as much as by colour, over any ground
// and over the sun: the outline is the thinnest line (its hue, bright); the chaser's trail, a
// little wider, a deep red that never gets as bright; the player's, the widest and the brightest,
// white. Each covers what it has run over of the thinner ones (the wider prism encloses them),
// and the chaser's head rides above both, so a chaser under the player's trail still shows.
const Color PlayerTrailColor{2.4f, 2.4f, 2.6f, 1.0f};
const Color ChaserTrailColor{1.6f, 0.1f, 0.08f, 1.0f};
const Vector3 PlayerTrailSegmentScale{0.14f, 1.0f, 0.14f};
const Vector3 PlayerTrailJointScale{0.17f, 0.17f, 0.17f};
const Vector3 ChaserTrailSegmentScale{0.1f, 1.0f, 0.1f};
const Vector3 ChaserTrailJointScale{0.125f, 0.125f, 0.125f};

// The band around the outline in which the finger counts as on it.
constexpr float EdgeRadius = 0.35f;

// The baked copies that burst match the thickness of what they replace.
const float OutlineBakeWidth = ShapePieces::DefaultSegmentScale.x;
const float PlayerTrailBakeWidth = PlayerTrailSegmentScale.x;
const float ChaserTrailBakeWidth = ChaserTrailSegmentScale.x;

// Fills: a see-through tint of the outline's colour, brighter toward the edge, so the outline
// stays the brightest thing of a shape and what lies behind the fill still shows. The outline's
// colour is 2.5 times its hue: the middle adds about a third of that, the rim about a ninth of
// the outline's glow more.
constexpr float FillOpacity = 0.14f;
constexpr float FillRimOpacity = 0.4f;
constexpr float FillRimWidth = 0.35f; // of the way from the edge to the middle

MaterialPtr GlowMaterial(const char* name, const Color& color) {
    auto material = std::make_shared<Material>("UnlitGlow");
    material->name = name;
    material->SetColor("MainColor", color);
    material->SetColor("GlowColor", color);
    return material;
}

ShapeRenderer* AddTrailRenderer(GameObject& object, const MaterialPtr& material, const Vector3& segmentScale,
                                const Vector3& jointScale) {
    object.AddComponent<MeshFilter>();
    object.AddComponent<MeshRenderer>()->SetSharedMaterial(material);
    auto* renderer = object.AddComponent<ShapeRenderer>();
    ShapePieces::Configure(*renderer, material);
    renderer->shapeScale = segmentScale;
    renderer->jointScale = jointScale;
    renderer->startJointScale = jointScale;
    return renderer;
}

// Tracing effects: small glowing balls. The touch effect sits under the finger while tracing, the
// chaser's head rides on its trail's tip, and the hint's sphere runs along the outline.
const Color TouchEffectColor{2.5f, 2.5f, 2.75f, 1.0f};
constexpr float TouchEffectSize = 0.35f;
constexpr float ChaserHeadSize = 0.25f;
constexpr float HintSphereSize = 0.2f;
// The hint crosses a standard shape's side in about half a second.
constexpr float HintSpeed = 3.0f;
constexpr float HintMinimumDistance = 0.05f;
// Forward-only tracing: the trail never runs back from the corner it heads for.
constexpr bool AllowBackwardsTracing = false;

GameObject* AddGlowBall(Scene& scene, GameObject& parent, const char* name, const Color& color, float size) {
    GameObject* ball = scene.CreateObject(name, &parent);
    ball->GetTransform().SetLocalScale(Vector3(size));
    ball->AddComponent<MeshFilter>()->SetMesh(ShapePieces::JointMesh());
    ball->AddComponent<MeshRenderer>()->SetSharedMaterial(GlowMaterial(name, color));
    ball->SetActive(false); // shown by its component
    return ball;
}

ProceduralShapeCreator* AddGenerator(Scene& scene, GameObject& root) {
    GameObject* shape = scene.CreateObject("Shape", &root);
    // Each level shape gets its own outline material, so shapes on screen keep their own colours.
    MaterialPtr outline = GlowMaterial("Outline", Color::White());
    outline->SetColor("GlowColor", OutlineGlow);
    shape->AddComponent<MeshFilter>();
    shape->AddComponent<MeshRenderer>()->SetSharedMaterial(outline);
    ShapePieces::Configure(*shape->AddComponent<ShapeRenderer>(), outline);
    AccessibilityTemplates::AddHighContrastLook(*shape, HighContrastLook::RoleEnum::Outline);
    auto* creator = shape->AddComponent<ProceduralShapeCreator>();
    creator->StartShapeScale = StartShapeScale;
    creator->shapeVariationRangeX = CornerJitter;
    creator->shapeVariationRangeY = CornerJitter;
    creator->StartingPoint = StartingPoint;
    creator->shapeColorIntensity = ShapeColorIntensity;
    return creator;
}

ShapeFiller* AddFiller(Scene& scene, GameObject& root, ProceduralShapeCreator& creator) {
    GameObject* fillerObject = scene.CreateObject("Filler", &root);
    fillerObject->AddComponent<MeshFilter>();
    auto fill = std::make_shared<Material>("ShapeFill");
    fill->name = "Filler";
    fill->SetColor("MainColor", Color::White());
    fill->SetFloat("FillOpacity", FillOpacity);
    fill->SetFloat("RimOpacity", FillRimOpacity);
    fill->SetFloat("RimWidth", FillRimWidth);
    fillerObject->AddComponent<MeshRenderer>()->SetSharedMaterial(fill);
    fillerObject->AddComponent<MeshCollider>();
    auto* filler = fillerObject->AddComponent<ShapeFiller>();
    filler->ShapeCreator = &creator;
    return filler;
}

// An object that receives one polyline baked into a mesh when the shape bursts. Its line
// renderer only shapes the bake and never draws.
GameObject* AddExplosionTarget(Scene& scene, GameObject& parent, const char* name, float width,
                               const MaterialPtr& material) {
    GameObject* target = scene.CreateObject(name, &parent);
    auto* line = target->AddComponent<LineRenderer>();
    line->startWidth = width;
    line->endWidth = width;
    line->SetSharedMaterial(material);
    line->SetEnabled(false);
    target->AddComponent<MeshFilter>();
    target->AddComponent<MeshRenderer>()->SetSharedMaterial(material);
    return target;
}

ShapeRenderer* ChildShapeRenderer(GameObject& root, const char* name) {
    GameObject* child = root.FindChild(name);
    return child ? child->GetComponent<ShapeRenderer>() : nullptr;
}

MaterialPtr MaterialOf(const ShapeRenderer* renderer) { return renderer ? renderer->ShapeMaterial : nullptr; }

// Wires the explosion once the whole level shape stands, since it reaches into every part.
void WireExplosion(Scene& scene, GameObject& root) {
    GameObject* object = root.FindChild("Explosion");
    auto* explosion = object ? object->GetComponent<ExplodeShape>() : nullptr;
    if (!explosion)
        return;
    explosion->CurrentLevelShape = root.GetComponent<LevelShape>();
    explosion->ShapeRenderer = ChildShapeRenderer(root, "Shape");
    explosion->PlayerShapeRenderer = ChildShapeRenderer(root, "PlayerShape");
    explosion->ChaserAIShapeRenderer = ChildShapeRenderer(root, "ChaserShape");
    explosion->ShapeObject =
        AddExplosionTarget(scene, *object, "ShapeMesh", OutlineBakeWidth, MaterialOf(explosion->ShapeRenderer));
    explosion->PlayerObject = AddExplosionTarget(scene, *object, "PlayerMesh", PlayerTrailBakeWidth,
                                                 MaterialOf(explosion->PlayerShapeRenderer));
    explosion->ChaserAIObject = AddExplosionTarget(scene, *object, "ChaserMesh", ChaserTrailBakeWidth,
                                                   MaterialOf(explosion->ChaserAIShapeRenderer));
    explosion->FillerObject = root.FindChild("Filler");
    explosion->ChaserAIHeadEffect = root.FindChild("ChaserAIHeadEffect");
    explosion->ChaserDrawControllerObject = root.FindChild("ChaserShape");
    explosion->TraceDirectionEffect = root.FindChild("TraceDirection");
}

GameObject* BuildLevelShape(Scene& scene, GameObject* parent) {
    GameObject* root = scene.CreateObject("LevelShape", parent);
    auto* levelShape = root->AddComponent<LevelShape>();

    ProceduralShapeCreator* creator = AddGenerator(scene, *root);
    levelShape->ShapeCreator = creator;
    creator->ShapeFiller = AddFiller(scene, *root, *creator);
    EffectTemplates::AddShapeElectricEffects(scene, root, creator->GetShapeRenderer());

    GameObject* player = scene.CreateObject("PlayerShape", root);
    ShapeRenderer* playerTrail = AddTrailRenderer(*player, GlowMaterial("PlayerTrail", PlayerTrailColor),
                                                  PlayerTrailSegmentScale, PlayerTrailJointScale);
    AccessibilityTemplates::AddHighContrastLook(*player, HighContrastLook::RoleEnum::PlayerTrail);
    creator->PlayerShapeRenderer = playerTrail;
    levelShape->PlayerShapeContainer = player;
    auto* tracer = player->AddComponent<PlayerDrawController>();
    tracer->playerShapeRenderer = playerTrail;
    tracer->ShapeRenderer = creator->GetShapeRenderer();
    tracer->CurrentLevelShape = levelShape;
    tracer->allowBackwardsMovement = AllowBackwardsTracing;
    // Beside the trail, not under it, so that merging the trail's pieces never takes it along.
    tracer->PlayerTouchEffect = AddGlowBall(scene, *root, "PlayerTouchEffect", TouchEffectColor, TouchEffectSize);
    levelShape->PlayerDrawController = tracer;

    GameObject* chaser = scene.CreateObject("ChaserShape", root);
    ShapeRenderer* chaserTrail = AddTrailRenderer(*chaser, GlowMaterial("ChaserTrail", ChaserTrailColor),
                                                  ChaserTrailSegmentScale, ChaserTrailJointScale);
    chaser->GetComponent<MeshRenderer>()->SetEnabled(false); // switched on when the chaser runs
    AccessibilityTemplates::AddHighContrastLook(*chaser, HighContrastLook::RoleEnum::ChaserTrail);
    auto* chaserAI = chaser->AddComponent<ChaserAIQuadrant>();
    auto* chaserDraw = chaser->AddComponent<ChaserDrawController>();
    chaserAI->CurrentLevelShape = levelShape;
    chaserAI->ChaserDrawController = chaserDraw;
    chaserDraw->CurrentLevelShape = levelShape;
    chaserDraw->ChaserShapeRenderer = chaserTrail;
    chaserDraw->ChaserAIInstance = chaserAI;
    // In the level shape's own space, which the trail and the waypoints share.
    chaserDraw->ChaserAIHeadEffect = AddGlowBall(scene, *root, "ChaserAIHeadEffect", ChaserTrailColor, ChaserHeadSize);
    levelShape->ChaserAI = chaserAI;
    levelShape->ChaserDrawController = chaserDraw;

    GameObject* edge = scene.CreateObject("Edge", root);
    auto* collider = edge->AddComponent<EdgeCollider2D>();
    collider->edgeRadius = EdgeRadius;
    creator->EdgeCollider = collider;
    auto* sensor = edge->AddComponent<Edge>();
    sensor->CurrentLevelShape = levelShape;
    sensor->colliderRadius = EdgeRadius; // the sensor gives the collider its radius before the first frame
    levelShape->Edge = sensor;

    levelShape->WaypointContainer = scene.CreateObject("Waypoints", root);
    levelShape->WaypointTemplate = WaypointTemplate();
    scene.CreateObject("Canvas", root)->AddComponent<Canvas>();
    scene.CreateObject("Explosion", root)->AddComponent<ExplodeShape>();
    scene.CreateObject("Referee", root)->AddComponent<ShapeReferee>()->CurrentLevelShape = levelShape;
    GameObject* hint = scene.CreateObject("TraceDirection", root);
    auto* trace = hint->AddComponent<TraceDirectionEffect>();
    trace->ShapeRenderer = creator->GetShapeRenderer();
    trace->Sphere = AddGlowBall(scene, *hint, "Sphere", Color::White(), HintSphereSize);
    trace->movementSpeed = HintSpeed;
    trace->minimumDistance = HintMinimumDistance;
    levelShape->TraceDirectionEffect = trace;
    return root;
}

void AddQuadrant(Scene& scene, GameObject& level, const char* name, LevelQuadrant::LevelQuadrantTypeEnum type,
                 const Vector3& offset, const Vector2& scale) {
    auto* quadrant = scene.CreateObject(name, &level)->AddComponent<LevelQuadrant>();
    quadrant->LevelQuadrantType = type;
    quadrant->QuadrantOffset = offset;
    quadrant->QuadrantScale = scale;
    quadrant->LevelShapeTemplate = LevelShapeTemplate();
}

GameObject* BuildLevel(Scene& scene, GameObject* parent) {
    using Type = LevelQuadrant::LevelQuadrantTypeEnum;
    GameObject* root = scene.CreateObject("Level", parent);
    auto* level = root->AddComponent<Level>();
    // Added after the Level, so its handlers follow the level's own.
    root->AddComponent<LevelReferee>()->CurrentLevel = level;
    AddQuadrant(scene, *root, "QuadrantTopLeft", Type::Standard, {-StandardX, StandardY, 0}, StandardScale);
    AddQuadrant(scene, *root, "QuadrantTopRight", Type::Standard, {StandardX, StandardY, 0}, StandardScale);
    AddQuadrant(scene, *root, "QuadrantBottomLeft", Type::Standard, {-StandardX, -StandardY, 0}, StandardScale);
    AddQuadrant(scene, *root, "QuadrantBottomRight", Type::Standard, {StandardX, -StandardY, 0}, StandardScale);
    AddQuadrant(scene, *root, "QuadrantBoss", Type::Boss, {0, 0, 0}, BossScale);
    AddQuadrant(scene, *root, "QuadrantMovement", Type::Movement, {0, 0, 0}, StandardScale);
    return root;
}

} // namespace

ObjectTemplate WaypointTemplate() {
    return {"Waypoint", [](Scene& scene, GameObject* parent) {
                GameObject* marker = scene.CreateObject("Waypoint", parent);
                marker->AddComponent<Waypoint>();
                return marker;
            }};
}

ObjectTemplate LevelShapeTemplate() {
    return {"LevelShape", [](Scene& scene, GameObject* parent) {
                GameObject* root = BuildLevelShape(scene, parent);
                WireExplosion(scene, *root);
                return root;
            }};
}

ObjectTemplate LevelTemplate() { return {"Level", &BuildLevel}; }

} // namespace quill::LevelTemplates
