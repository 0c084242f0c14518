// The burst of a completed shape: in the game scene (the template's wiring, the pieces of every
// target, the events and the camera) and on a small rig (the pieces' random draws and forces).
#include "game/shapes/ExplodeShape.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "game/levels/LevelShape.h"
#include "game/levels/ShapeReferee.h"
#include "game/shapes/ExplodeElectricityEffect.h"
#include "game/shapes/ProceduralShapeCreator.h"
#include "game/shapes/ShapeFiller.h"
#include "game/shapes/ShapeRenderer.h"
#include "game/shapes/ShapeTestSupport.h"
#include "game/tracing/PlayerDrawController.h"
#include "game/world/CameraShakeController.h"
#include "support/EventRecorder.h"
#include "support/GameFixture.h"
#include "support/SceneFixture.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace quill {
namespace {

// The trailing space is part of the prefix: "Triangle 0" matches, while an object named just
// "Triangle" does not.
bool IsPiece(const GameObject& object) { return object.name.rfind("Triangle ", 0) == 0; }

// Looks at root objects only, as pieces have no parent. Those already marked for destruction are
// skipped, so the count drops as soon as a piece is due to go.
std::vector<GameObject*> Pieces(Scene& scene) {
    std::vector<GameObject*> pieces;
    for (const auto& root : scene.Roots())
        if (IsPiece(*root) && !root->IsPendingDestroy())
            pieces.push_back(root.get());
    return pieces;
}

// Piece names in creation order, grouped by the material they carry.
std::map<const Material*, std::vector<std::string>> NamesByMaterial(Scene& scene) {
    std::map<const Material*, std::vector<std::string>> names;
    // Materials are compared by address, not by their properties, so two targets are told apart
    // even if their colours match.
    for (GameObject* piece : Pieces(scene))
        names[piece->GetComponent<MeshRenderer>()->RenderMaterial().get()].push_back(piece->name);
    return names;
}

// Numbered(3) gives "Triangle 0", "Triangle 1", "Triangle 2". The count starts again at 0 for each
// target, so a whole list can be compared with one target's pieces.
std::vector<std::string> Numbered(int count) {
    std::vector<std::string> names;
    for (int k = 0; k < count; ++k)
        names.push_back("Triangle " + std::to_string(k));
    return names;
}

// A flat zigzag: Line(3) is (0, 0, 0), (0.5, 0.2, 0), (1, 0, 0). Neighbouring points differ, so no
// segment has zero length.
std::vector<Vector3> Line(int points) {
    std::vector<Vector3> line;
    for (int i = 0; i < points; ++i)
        line.emplace_back(0.5f * static_cast<float>(i), 0.2f * static_cast<float>(i % 2), 0.0f);
    return line;
}

// Gives the frame of the first entry with that name. An event that was not recorded gives 0, so
// callers should make sure it happened first.
uint64_t FrameOf(const EventRecorder& events, std::string_view name) {
    for (const EventRecorder::Entry& entry : events.Entries())
        if (entry.name == name)
            return entry.frame;
    return 0;
}

// A closed 4-point shape (5 outline points) loaded in the game scene.
struct ClosedShapeGame {
    ClosedShapeGame() : game(GameSettings{R"([{"id": 1, "s": ["4,1"], "r": "c"}])"}) {
        game.StartNewGame(1);
        shape = game.StepUntilShapeLoaded();
        // If the shape fails to load, `explosion` stays null, and the tests' own assertion on it
        // stops them before any use.
        if (shape)
            explosion = shape->GetGameObject().GetComponentInChildren<ExplodeShape>(true);
    }
    Scene& GetScene() { return game.Fixture().GetScene(); }
    GameFixture game;
    LevelShape* shape = nullptr;
    ExplodeShape* explosion = nullptr;
};

// Checks references set up when the shape is loaded, before any burst. The lookups by child name
// tie this test to the names used in the template.
TEST(ExplodeShapeTest, TheTemplateWiresEveryPartOfTheLevelShape) {
    ClosedShapeGame closed;
    ASSERT_NE(closed.explosion, nullptr);
    const ExplodeShape& explosion = *closed.explosion;
    GameObject& root = closed.shape->GetGameObject();
    EXPECT_EQ(explosion.CurrentLevelShape, closed.shape);
    EXPECT_EQ(explosion.ShapeRenderer, closed.shape->ShapeCreator->GetShapeRenderer());
    EXPECT_EQ(explosion.PlayerShapeRenderer, closed.shape->ShapeCreator->PlayerShapeRenderer.Get());
    ASSERT_NE(explosion.ChaserAIShapeRenderer, nullptr);
    EXPECT_EQ(explosion.ChaserAIShapeRenderer->GetGameObject().name, "ChaserShape");
    EXPECT_EQ(explosion.FillerObject, &closed.shape->ShapeCreator->ShapeFiller->GetGameObject());
    EXPECT_EQ(explosion.ChaserAIHeadEffect, root.FindChild("ChaserAIHeadEffect"));
    EXPECT_EQ(explosion.ChaserDrawControllerObject, root.FindChild("ChaserShape"));
    EXPECT_EQ(explosion.TraceDirectionEffect, root.FindChild("TraceDirection"));
    // Each target needs all three components: the line to bake, the filter to hold the baked mesh,
    // and the renderer to show it.
    for (GameObject* target : {explosion.ShapeObject, explosion.PlayerObject, explosion.ChaserAIObject}) {
        ASSERT_NE(target, nullptr);
        EXPECT_NE(target->GetComponent<LineRenderer>(), nullptr);
        EXPECT_NE(target->GetComponent<MeshFilter>(), nullptr);
        EXPECT_NE(target->GetComponent<MeshRenderer>(), nullptr);
    }
    // Each baked copy shares the material of the line it stands in for. The burst test depends on
    // this when it sorts pieces by material.
    EXPECT_EQ(explosion.ShapeObject->GetComponent<MeshRenderer>()->GetSharedMaterial(),
              explosion.ShapeRenderer->ShapeMaterial);
    EXPECT_EQ(explosion.PlayerObject->GetComponent<MeshRenderer>()->GetSharedMaterial(),
              explosion.PlayerShapeRenderer->ShapeMaterial);
    EXPECT_EQ(explosion.ChaserAIObject->GetComponent<MeshRenderer>()->GetSharedMaterial(),
              explosion.ChaserAIShapeRenderer->ShapeMaterial);
}

TEST(ExplodeShapeTest, ACompletedShapeBurstsIntoOnePiecePerTriangleOfEveryTarget) {
    ClosedShapeGame closed;
    ASSERT_NE(closed.explosion, nullptr);
    ExplodeShape& explosion = *closed.explosion;
    ShapeRenderer& outline = *explosion.ShapeRenderer;
    ASSERT_EQ(outline.GetNumPoints(), 5);
    // The lines get 4 and 3 points against the outline's 5, so every line gives a different number
    // of pieces and a mix-up would show.
    explosion.PlayerShapeRenderer->SetPoints(Line(4));
    explosion.ChaserAIShapeRenderer->SetPoints(Line(3));
    // A frame for the renderers to take up the new points. The outline must own shape objects now,
    // or their later disappearance would prove nothing.
    closed.game.Step(1);
    ASSERT_FALSE(outline.GetShapeObjects().empty());
    // Fetched before the burst, while the filler is still as the template left it, to serve as the
    // key for its pieces.
    const Material* filler = explosion.FillerObject->GetComponent<MeshRenderer>()->RenderMaterial().get();
    EventRecorder events;

    // Raising the referee's event starts the burst by the route a completed shape takes, instead
    // of calling Explode directly.
    ShapeReferee::onLevelShapeSuccess.Raise(closed.shape);
    EXPECT_EQ(events.Count("onExplosionStarted"), 1);
    // At once: the outline's own pieces are gone and the baked copy stands in; trails and hints go.
    EXPECT_TRUE(outline.GetShapeObjects().empty());
    EXPECT_TRUE(outline.GetJointObjects().empty());
    for (int i = 0; i < outline.GetGameObject().ChildCount(); ++i)
        EXPECT_FALSE(outline.GetGameObject().Child(i)->ActiveSelf());
    EXPECT_FALSE(outline.GetGameObject().GetComponent<MeshRenderer>()->IsEnabled());
    // Two vertices for each of the 5 outline points make 10.
    EXPECT_EQ(explosion.ShapeObject->GetComponent<MeshFilter>()->GetMesh()->Vertices().size(), 10u);
    for (GameObject* hidden : {&explosion.PlayerShapeRenderer->GetGameObject(),
                               &explosion.ChaserAIShapeRenderer->GetGameObject(), explosion.TraceDirectionEffect})
        EXPECT_FALSE(hidden->ActiveSelf()) << hidden->name;
    // The bake happens in the same call as the event, but the split waits for the next frame.
    EXPECT_TRUE(Pieces(closed.GetScene()).empty());
    // The expected gain is already one frame down a straight fall from ShakeAmplitude to zero over
    // ShakeDuration.
    EXPECT_NEAR(CameraShakeController::Instance->VirtualCamera->amplitudeGain,
                explosion.ShakeAmplitude * (1.0f - Time::deltaTime() / explosion.ShakeDuration), 1e-4f);

    // A frame later: 2(n − 1) pieces per baked line of n points, two per fill triangle.
    closed.game.Step(1);
    auto names = NamesByMaterial(closed.GetScene());
    // With n = 5, 4 and 3 points the lines give 2 × 4 = 8, 2 × 3 = 6 and 2 × 2 = 4 pieces. The
    // filler's 4 come from two triangles, twice each.
    EXPECT_EQ(names[outline.ShapeMaterial.get()], Numbered(8));
    EXPECT_EQ(names[explosion.PlayerShapeRenderer->ShapeMaterial.get()], Numbered(6));
    EXPECT_EQ(names[explosion.ChaserAIShapeRenderer->ShapeMaterial.get()], Numbered(4));
    EXPECT_EQ(names[filler], Numbered(4));
    // 8 + 6 + 4 + 4 = 22, so no piece carries a material outside these four groups.
    EXPECT_EQ(Pieces(closed.GetScene()).size(), 22u);
    // Once split, the baked copies must stop drawing, or the whole line would still be seen behind
    // its own pieces.
    for (GameObject* target : {explosion.ShapeObject, explosion.PlayerObject, explosion.ChaserAIObject})
        EXPECT_FALSE(target->GetComponent<MeshRenderer>()->IsEnabled());
    for (GameObject* piece : Pieces(closed.GetScene())) {
        EXPECT_EQ(piece->Parent(), nullptr);
        EXPECT_TRUE(piece->GetComponent<MeshRenderer>()->IsEnabled());
        ASSERT_NE(piece->GetComponent<Rigidbody>(), nullptr);
        EXPECT_FALSE(piece->GetComponent<Rigidbody>()->useGravity);
    }

    ASSERT_TRUE(closed.game.StepUntil([&] { return events.Count("onExplosionComplete") > 0; }));
    // The completion event names the shape that burst, so a listener can tell which one has
    // finished.
    EXPECT_EQ(events.LastArguments("onExplosionComplete"), closed.shape->Identity());
    // The delay is measured in frames, with one frame of slack for rounding. Frame numbers are
    // unsigned, so a completion ahead of the start would wrap to a huge number and fail.
    EXPECT_NEAR(static_cast<double>(FrameOf(events, "onExplosionComplete") - FrameOf(events, "onExplosionStarted")),
                ExplodeShape::CompleteDelay / Time::FixedStep, 1.0);
}

// Brackets the lifetimes from both sides: all pieces are still there just before the minimum, and
// none remain once the full spread has passed.
TEST(ExplodeShapeTest, PiecesOutliveTheShapeForFiveToTenSeconds) {
    ClosedShapeGame closed;
    ASSERT_NE(closed.explosion, nullptr);
    ShapeReferee::onLevelShapeSuccess.Raise(closed.shape);
    closed.game.Step(1);
    const size_t pieces = Pieces(closed.GetScene()).size();
    ASSERT_GT(pieces, 0u);
    // Stops two frames short of the shortest lifetime, so rounding to whole frames can't remove a
    // piece early.
    closed.game.StepSeconds(ExplodeShape::MinPieceLifetime - 2 * Time::FixedStep);
    EXPECT_EQ(Pieces(closed.GetScene()).size(), pieces);
    // Makes up those two frames and adds the spread, so the total since the split is the minimum
    // plus the spread, the longest lifetime a piece can draw.
    closed.game.StepSeconds(ExplodeShape::PieceLifetimeSpread + 2 * Time::FixedStep);
    EXPECT_TRUE(Pieces(closed.GetScene()).empty());
}

TEST(ExplodeShapeTest, TheFillerIsSplitWhenItsObjectIsActiveShownOrNot) {
    enum class Filler { Shown, Hidden, Deactivated };
    for (Filler state : {Filler::Shown, Filler::Hidden, Filler::Deactivated}) {
        // A new game for each state, because a burst uses up the shape.
        ClosedShapeGame closed;
        ASSERT_NE(closed.explosion, nullptr);
        GameObject& fillerObject = *closed.explosion->FillerObject;
        // Point 4 is the last of the five outline points (0 to 4), and reaching it is how this
        // case gets its filler shown. The Hidden case changes nothing after loading.
        if (state == Filler::Shown)
            PlayerDrawController::onPlayerReachedPoint.Raise(closed.shape, 4);
        if (state == Filler::Deactivated)
            fillerObject.SetActive(false);
        const Material* filler = fillerObject.GetComponent<MeshRenderer>()->RenderMaterial().get();
        closed.shape->Explode();
        closed.game.Step(1);
        // Looking up a material with no pieces inserts an empty list, so the deactivated case
        // reads a size of 0.
        EXPECT_EQ(NamesByMaterial(closed.GetScene())[filler].size(), state == Filler::Deactivated ? 0u : 4u)
            << static_cast<int>(state);
    }
}

// A bare explosion with one baked target, in a scene with physics and nothing else drawing
// random numbers.
struct ExplosionRig {
    explicit ExplosionRig(const Vector3& position) : scene(fixture.GetScene()) {
        // Without a physics system in the scene the pieces' bodies would not be moved, and there
        // would be no velocity to compare.
        scene.AddSystem<PhysicsWorld>();
        GameObject* object = scene.CreateObject("Explosion");
        object->GetTransform().SetPosition(position);
        explosion = object->AddComponent<ExplodeShape>();
        GameObject* outlineObject = scene.CreateObject("Outline", object);
        outlineObject->AddComponent<MeshRenderer>();
        explosion->ShapeRenderer = outlineObject->AddComponent<ShapeRenderer>();
        // Two points make one segment, so the burst gives 2 × (2 − 1) = 2 pieces, few enough to
        // follow draw by draw.
        explosion->ShapeRenderer->SetPoints(Line(2));
        GameObject* target = scene.CreateObject("ShapeMesh", object);
        target->AddComponent<LineRenderer>()->SetEnabled(false);
        target->AddComponent<MeshFilter>();
        target->AddComponent<MeshRenderer>()->SetSharedMaterial(std::make_shared<Material>());
        // Only this target is set. The player, chaser and filler references stay unset, and the
        // explosion has to cope with that.
        explosion->ShapeObject = target;
    }
    SceneFixture fixture;
    Scene& scene;
    ExplodeShape* explosion = nullptr;
};

// Seeds the generator, lets the burst draw from it, then seeds it again and repeats the draws to
// work out what each piece should have received.
TEST(ExplodeShapeTest, EachPieceDrawsItsCentreForceAndLifetimeInTurnFromTheSharedGenerator) {
    const Vector3 position(1.0f, 2.0f, 0.0f);
    ExplosionRig rig(position);
    // A frame runs before seeding, so anything drawn during start-up can't shift the sequence.
    rig.scene.Tick(Time::FixedStep);
    Random::InitState(42);
    rig.explosion->Explode();
    rig.scene.Tick(Time::FixedStep);
    // Taken right after the frame that splits the mesh, as the pieces' lifetimes count from there.
    const double splitAt = Time::timeAsDouble();
    std::vector<GameObject*> pieces = Pieces(rig.scene);
    ASSERT_EQ(pieces.size(), 2u);
    rig.scene.Tick(Time::FixedStep); // the physics step applies the pushes

    // The same seed replays the same numbers, provided the draws below come in the same order and
    // with the same ranges as in the burst. Adding or moving a draw there breaks this test.
    Random::InitState(42);
    std::vector<Ref<GameObject>> alive;
    std::vector<double> dueAt;
    // All five draws for one piece come before the first draw for the next, so the pieces must be
    // visited in creation order.
    for (GameObject* piece : pieces) {
        Vector3 offset;
        offset.x = Random::Range(-0.5f, 0.5f);
        offset.y = Random::Range(0.0f, 0.5f);
        offset.z = Random::Range(-0.5f, 0.5f);
        const float force = static_cast<float>(Random::Range(300, 500));
        // Five seconds plus a draw of up to five more: a draw of 2.5 makes the piece due 7.5
        // seconds after the split.
        dueAt.push_back(splitAt + 5.0 + Random::Range(0.0f, 5.0f));
        // The body sits on the explosion's object, so it is pushed away from the jittered centre.
        const float distance = glm::length(offset);
        // The push fades linearly to nothing at radius 5. For offset (0.3, 0.4, 0) the distance is
        // 0.5, so a force of 400 becomes 400 × 0.9 = 360 along (−0.6, −0.8, 0). One physics step
        // turns that into velocity.
        const Vector3 expected = -offset / distance * force * (1.0f - distance / 5.0f) * PhysicsWorld::FixedDeltaTime;
        const Vector3 velocity = piece->GetComponent<Rigidbody>()->velocity();
        // The tolerance is a thousandth of the expected speed, so it scales with the force drawn.
        EXPECT_LT(glm::length(velocity - expected), 1e-3f * glm::length(expected))
            << Math::ToText(velocity) << " vs " << Math::ToText(expected);
        // These references turn false once their object is destroyed, which is how the loop below
        // notices that a piece has gone.
        alive.emplace_back(piece);
    }
    std::vector<double> goneAt(alive.size(), 0.0);
    // The frames must cover the longest possible lifetime of ten seconds. A piece still alive at
    // the end keeps 0.0 in `goneAt` and fails the check.
    for (int frame = 0; frame < 700; ++frame) {
        rig.scene.Tick(Time::FixedStep);
        for (size_t i = 0; i < alive.size(); ++i)
            if (!alive[i] && goneAt[i] == 0.0)
                goneAt[i] = Time::timeAsDouble();
    }
    for (size_t i = 0; i < alive.size(); ++i)
        EXPECT_NEAR(goneAt[i], dueAt[i], 1.5 * Time::FixedStep) << i;
}

// Follows one effect from Explode through the delayed sparks to its completion event, then
// confirms that everything it made is gone.
TEST(ExplodeElectricityEffectTest, SparksAppearOnTheLineAfterASecondAndGoWhenItsOwnSystemStops) {
    SceneFixture fixture;
    GameObject* effectObject = fixture.CreateObject("Electricity");
    auto* burst = effectObject->AddComponent<ParticleSystem>();
    // A short burst, 0.5 seconds of emission with particles living 0.25, so the end of the effect
    // arrives within the frames allowed below.
    burst->duration = 0.5f;
    burst->startLifetime = 0.25f;
    auto* effect = effectObject->AddComponent<ExplodeElectricityEffect>();
    GameObject* lineObject = fixture.CreateObject("Line");
    // Moved off the origin so that the line's own points and their world positions differ. Sparks
    // placed without the offset would be caught.
    lineObject->GetTransform().SetPosition(Vector3(1.0f, 0.0f, 0.0f));
    auto* line = lineObject->AddComponent<LineRenderer>();
    line->SetPositions(Line(3));
    auto* inner = fixture.CreateObject("Inner", effectObject)->AddComponent<ParticleSystem>();
    // A looping system doesn't end by itself, so finding it stopped later shows that the effect
    // stopped it.
    inner->loop = true;
    effect->ShapeLineRenderer = line;
    effect->InnerElectricParticleSystem = inner;
    effect->BurstParticleSystem = burst;
    // The template is a name with a function that builds the object, so a bare object is enough to
    // stand in for a spark.
    effect->ElectricSystemTemplate = {
        "Spark", [](Scene& scene, GameObject* parent) { return scene.CreateObject("Spark", parent); }};
    int completions = 0;
    Subscriptions listen;
    listen.Add(ExplodeElectricityEffect::onExplodeElectricityComplete, [&] { ++completions; });

    effect->Explode();
    // Two frames short of the delay there must be no spark yet. The next check then allows five
    // frames for them to appear.
    fixture.StepSeconds(ExplodeElectricityEffect::SpawnDelay - 2 * Time::FixedStep);
    EXPECT_TRUE(effect->electricitySystems.empty());
    ASSERT_TRUE(fixture.StepUntil([&] { return !effect->electricitySystems.empty(); }, 5));
    ASSERT_EQ(effect->electricitySystems.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        GameObject* spark = effect->electricitySystems[i].Get();
        EXPECT_EQ(spark->Parent(), effectObject);
        // Point 1 of the line is (0.5, 0.2, 0), so its spark belongs at (1.5, 0.2, 0) in the
        // world.
        EXPECT_TRUE(Near(spark->GetTransform().Position(), line->GetPosition(static_cast<int>(i)) + Vector3(1, 0, 0)));
    }
    // A copy, because the effect empties its own list on completion and the sparks' fate could not
    // be followed through it.
    std::vector<Ref<GameObject>> sparks = effect->electricitySystems;
    EXPECT_TRUE(inner->IsPlaying());
    EXPECT_TRUE(burst->IsPlaying());

    ASSERT_TRUE(fixture.StepUntil([&] { return completions > 0; }, 120));
    EXPECT_FALSE(inner->IsPlaying());
    EXPECT_TRUE(effect->electricitySystems.empty());
    // Destruction takes effect by the end of a frame, so the references are checked one step
    // later.
    fixture.Step(1);
    for (const Ref<GameObject>& spark : sparks)
        EXPECT_FALSE(spark);
    // Counted after the extra frame, so a completion repeated on the following frame would show up
    // too.
    EXPECT_EQ(completions, 1);
}

} // namespace
} // namespace quill
