/*
 * Steps a physics world and compares velocities and transforms with values worked out by hand from
 * the fixed time step. The fixture owns the scene and puts the world in it as a system. Tests
 * build bodies, change their fields or push them, step the scene, and read the result from the
 * body and its object's transform. Several tests run a table of cases in one world and destroy
 * each body before the next, so the cases do not meet. The last test has a scene without a world.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "support/SceneFixture.h"

#include "support/VectorNear.h"

#include <gtest/gtest.h>

#include <functional>

namespace quill {
namespace {

// The numbers below rest on a step of 1/60 s: 60 steps are one second, and a drag of 6 takes 6/60
// = 0.1 of the velocity.
constexpr float Step = PhysicsWorld::FixedDeltaTime;

class RigidbodyTest : public testing::Test {
protected:
    SceneFixture fixture;
    // Initialised through the fixture, so it has to be declared after it.
    PhysicsWorld& physics = fixture.GetScene().AddSystem<PhysicsWorld>();

    /// A body set up the way the game does it: fields changed after AddComponent has enabled it.
    Rigidbody* AddBody(const Vector3& position, bool withBox = false, const char* name = "Body") {
        GameObject* object = fixture.CreateObject(name);
        object->GetTransform().SetPosition(position);
        // The collider is added before the body, so it is already there when the body is enabled.
        if (withBox)
            object->AddComponent<BoxCollider>();
        auto* body = object->AddComponent<Rigidbody>();
        // Off unless a test turns it on, so velocities change only through what the test applies.
        body->useGravity = false;
        return body;
    }
};

struct ForceCase {
    const char* name;
    ForceMode mode;
    float expectedSpeed; // for a force of 6 along +x on a body of mass 2
};

TEST_F(RigidbodyTest, EachForceModeChangesTheVelocityOnceByItsRule) {
    // With a step of 1/60 the four speeds are 0.05, 0.1, 3 and 6. Only the first and third divide
    // by the mass, and only the first two depend on the step.
    const ForceCase cases[] = {
        {"force: F·Δt/m", ForceMode::Force, 6.0f * Step / 2.0f},
        {"acceleration: F·Δt", ForceMode::Acceleration, 6.0f * Step},
        {"impulse: F/m", ForceMode::Impulse, 3.0f},
        {"velocity change: F", ForceMode::VelocityChange, 6.0f},
    };
    for (const ForceCase& test : cases) {
        SCOPED_TRACE(test.name);
        Rigidbody* body = AddBody({0, 0, 0});
        body->mass = 2.0f;
        body->AddForce({6, 0, 0}, test.mode); // before the body's first step, as explosion pieces do
        fixture.Step();
        EXPECT_TRUE(VectorNear(body->velocity(), {test.expectedSpeed, 0, 0}, 1e-5f));
        // The position moves by the new velocity, not the old one of zero: the impulse case gives
        // 3/60 = 0.05 in the very first step.
        EXPECT_TRUE(VectorNear(body->GetTransform().Position(), {test.expectedSpeed * Step, 0, 0}, 1e-5f))
            << "the step is written back to the transform";
        fixture.Step();
        EXPECT_TRUE(VectorNear(body->velocity(), {test.expectedSpeed, 0, 0}, 1e-5f)) << "a force acts in one step";
        // Clears the spot, since the next case starts its body at the origin too.
        fixture.GetScene().Destroy(&body->GetGameObject());
    }
}

TEST_F(RigidbodyTest, GravityPullsOnlyBodiesThatUseIt) {
    Rigidbody* floating = AddBody({0, 0, 0}, false, "Floating");
    Rigidbody* falling = AddBody({1, 0, 0}, false, "Falling");
    falling->useGravity = true;
    fixture.Step(60);
    EXPECT_TRUE(VectorNear(floating->velocity(), {0, 0, 0}));
    EXPECT_TRUE(VectorNear(floating->GetTransform().Position(), {0, 0, 0}));
    EXPECT_TRUE(VectorNear(falling->velocity(), {0, -9.81f, 0}, 1e-3f));
    // Velocity is updated before position, so the fall is 9.81/60² · (1 + 2 + … + 60), about 4.99,
    // slightly more than the exact 4.905. The bound leaves room for either.
    EXPECT_LT(falling->GetTransform().Position().y, -4.8f);
}

TEST_F(RigidbodyTest, DragTakesItsShareOfTheVelocityEveryStepWithOrWithoutACollider) {
    for (bool withBox : {false, true}) {
        SCOPED_TRACE(withBox ? "box" : "no collider");
        // The first body stays in the world, so the one with a box starts 10 units away from it.
        Rigidbody* body = AddBody({withBox ? 10.0f : 0.0f, 0, 0}, withBox);
        body->drag = 6.0f; // 1 − 6·Δt = 0.9 per step
        // Takes 30/60 of the spin in a step, so 1 becomes 0.5.
        body->angularDrag = 30.0f;
        body->SetVelocity({10, 0, 0});
        body->SetAngularVelocity({0, 1, 0});
        fixture.Step();
        EXPECT_NEAR(body->velocity().x, 9.0f, 1e-3f);
        EXPECT_NEAR(body->angularVelocity().y, 0.5f, 1e-3f);
        fixture.Step();
        // The share is taken from what is left, not from the start: 10, then 9, then 8.1.
        EXPECT_NEAR(body->velocity().x, 8.1f, 1e-3f);
    }
}

struct InFlightCase {
    const char* name;
    std::function<void(Rigidbody&, PhysicsWorld&)> change;
    Vector3 velocityChange; // over the one step after the change, from (1, 0, 0)
    // False for a body that keeps its velocity value but is not moved by the world.
    bool simulated = true;
};

TEST_F(RigidbodyTest, SettingsChangedInFlightTakeEffectInTheNextStep) {
    // The body uses gravity in a world without any, and has flown for a while before the change.
    const InFlightCase cases[] = {
        {"the world's gravity",
         [](Rigidbody&, PhysicsWorld& world) {
             world.gravity = {0, -6, 0};
         },
         {0, -6 * Step, 0}},
        {"gravity switched off, then the world's changed",
         [](Rigidbody& body, PhysicsWorld& world) {
             body.useGravity = false;
             world.gravity = {0, -6, 0};
         },
         {0, 0, 0}},
        {"drag", [](Rigidbody& body, PhysicsWorld&) { body.drag = 6.0f; }, {-0.1f, 0, 0}},
        {"mass, then a force",
         [](Rigidbody& body, PhysicsWorld&) {
             body.mass = 4.0f;
             body.AddForce({8, 0, 0});
         },
         {2 * Step, 0, 0}},
        {"kinematic", [](Rigidbody& body, PhysicsWorld&) { body.isKinematic = true; }, {0, 0, 0}, false},
    };
    for (const InFlightCase& test : cases) {
        SCOPED_TRACE(test.name);
        // The cases share one world and two of them change its gravity, so it is set back before
        // each.
        physics.gravity = {0, 0, 0};
        Rigidbody* body = AddBody({0, 0, 0});
        body->useGravity = true;
        body->SetVelocity({1, 0, 0});
        // Ten steps of steady flight, so the change meets a body that is already being simulated,
        // not one still being set up.
        fixture.Step(10);
        const Vector3 position = body->GetTransform().Position();
        test.change(*body, physics);
        fixture.Step();
        EXPECT_TRUE(VectorNear(body->velocity() - Vector3(1, 0, 0), test.velocityChange, 1e-5f));
        // The changed velocity already counts in this step: with gravity of −6 the body moves by
        // (1, −0.1, 0)/60.
        const Vector3 moved = test.simulated ? (Vector3(1, 0, 0) + test.velocityChange) * Step : Vector3(0.0f);
        EXPECT_TRUE(VectorNear(body->GetTransform().Position() - position, moved, 1e-5f));
        fixture.GetScene().Destroy(&body->GetGameObject());
    }
}

TEST_F(RigidbodyTest, SpinningIsWrittenBackAsTheObjectsRotation) {
    Rigidbody* body = AddBody({0, 0, 0});
    // Any angular drag would slow the spin and leave it short of the 90° that π/2 per second gives
    // in 60 steps.
    body->angularDrag = 0.0f;
    body->SetAngularVelocity({0, 0, Math::Pi / 2.0f});
    fixture.Step(60);
    EXPECT_NEAR(Math::Angle(body->GetTransform().Rotation(), Math::AngleAxis(90, {0, 0, 1})), 0.0f, 0.1f);
}

TEST_F(RigidbodyTest, MovingTheObjectMovesTheBody) {
    Rigidbody* body = AddBody({0, 0, 0});
    body->SetVelocity({0, 6, 0});
    fixture.Step();
    // Placing the object by hand overrides the 0.1 already travelled but keeps the velocity. The
    // next step adds 6/60, so y ends at 0.1. A body that ignored the move would be at x = 0, y =
    // 0.2.
    body->GetTransform().SetPosition({5, 0, 0});
    fixture.Step();
    EXPECT_TRUE(VectorNear(body->GetTransform().Position(), {5, 0.1f, 0}, 1e-5f));
}

struct ExplosionCase {
    const char* name;
    Vector3 bodyPosition;
    float radius;
    Vector3 expectedVelocity; // for an impulse of 10 from the origin on a body of mass 1
};

TEST_F(RigidbodyTest, ExplosionPushesAwayFromTheCentreFadingToNothingAtTheRadius) {
    // The push is 10 · (1 − d/r) along the line from the centre. In the diagonal row d = 5 and r =
    // 10, which leaves 5, split 0.6 to 0.8 into (3, 4). At d = r the factor is exactly 0, and
    // radius 0 switches the falloff off.
    const ExplosionCase cases[] = {
        {"beyond the radius", {6, 0, 0}, 5.0f, {0, 0, 0}},
        {"on the radius", {5, 0, 0}, 5.0f, {0, 0, 0}},
        {"radius 0 is full force everywhere", {30, 0, 0}, 0.0f, {10, 0, 0}},
        {"falls off with 1 − d/r", {3, 0, 0}, 5.0f, {4, 0, 0}},
        {"away from the centre", {0, -2, 0}, 4.0f, {0, -5, 0}},
        {"diagonally", {3, 4, 0}, 10.0f, {3, 4, 0}},
    };
    for (const ExplosionCase& test : cases) {
        SCOPED_TRACE(test.name);
        Rigidbody* body = AddBody(test.bodyPosition);
        body->AddExplosionForce(10.0f, {0, 0, 0}, test.radius, ForceMode::Impulse);
        // No step is run: an impulse shows in the velocity at once, while a force needs a step.
        EXPECT_TRUE(VectorNear(body->velocity(), test.expectedVelocity));
        fixture.GetScene().Destroy(&body->GetGameObject());
    }
}

TEST_F(RigidbodyTest, ExplosionInForceModeActsForOneStep) {
    Rigidbody* body = AddBody({3, 0, 0});
    // Without a mode argument the explosion acts as a force. The factor at distance 3 of 5 is 0.4,
    // so one step gives 600 · 0.4/60 = 4.
    body->AddExplosionForce(600.0f, {0, 0, 0}, 5.0f);
    fixture.Step();
    EXPECT_TRUE(VectorNear(body->velocity(), {600.0f * 0.4f * Step, 0, 0}));
    EXPECT_TRUE(VectorNear(body->angularVelocity(), {0, 0, 0})) << "without a collider it acts on the centre";
}

TEST_F(RigidbodyTest, ExplosionActsOnTheBoxsNearestPointAndSpinsIt) {
    Rigidbody* box = AddBody({0, 0, 0}, true, "Box");
    Rigidbody* bare = AddBody({0, 10, 0}, false, "Bare");
    // From 2 units left of the box's centre and a little above: the nearest point is on its left
    // face, 1.5 away, so the falloff is 1 − 1.5/2; a body without a collider is 2 away: nothing.
    box->AddExplosionForce(10.0f, {-2, 0.4f, 0}, 2.0f, ForceMode::Impulse);
    bare->AddExplosionForce(10.0f, {-2, 10.4f, 0}, 2.0f, ForceMode::Impulse);
    // A quarter of 10 remains, straight along +x because the nearest point has the same height as
    // the explosion's centre.
    EXPECT_TRUE(VectorNear(box->velocity(), {2.5f, 0, 0}));
    // The push acts at (−0.5, 0.4) from the box's centre. A force along +x applied above the
    // centre gives a negative turn about z.
    EXPECT_LT(box->angularVelocity().z, -0.1f) << "pushed below its top edge on the left: turns clockwise";
    EXPECT_TRUE(VectorNear(bare->velocity(), {0, 0, 0}));

    Rigidbody* inside = AddBody({5, 0, 0}, true, "Inside");
    // The nearest point to a centre inside the box is that centre itself, which gives no
    // direction. The push therefore runs from 5.3 toward the body's centre at 5, at full strength
    // because the radius is 0, and causes no spin.
    inside->AddExplosionForce(10.0f, {5.3f, 0, 0}, 0.0f, ForceMode::Impulse);
    EXPECT_TRUE(VectorNear(inside->velocity(), {-10, 0, 0})) << "a centre inside the box pushes its centre";
    EXPECT_TRUE(VectorNear(inside->angularVelocity(), {0, 0, 0}));
}

TEST_F(RigidbodyTest, BoxesCollideAndKinematicBodiesFollowTheirObjects) {
    GameObject* floorObject = fixture.CreateObject("Floor");
    // The floor's top is at y = 0.5, so a box of height 1 rests with its centre at 1.
    floorObject->AddComponent<BoxCollider>()->size = {10, 1, 10};
    auto* floor = floorObject->AddComponent<Rigidbody>();
    floor->isKinematic = true;
    Rigidbody* box = AddBody({0, 3, 0}, true, "Box");
    box->useGravity = true;
    fixture.Step(120);
    EXPECT_NEAR(box->GetTransform().Position().y, 1.0f, 0.05f) << "rests on the floor";
    EXPECT_TRUE(VectorNear(floor->GetTransform().Position(), {0, 0, 0})) << "not moved by the box";

    // The top is now at −1.5 and the box should rest at −1. This also needs a box that has come to
    // rest to start falling again when its support goes.
    floorObject->GetTransform().SetPosition({0, -2, 0});
    fixture.Step(60);
    EXPECT_NEAR(box->GetTransform().Position().y, -1.0f, 0.05f) << "the box falls onto the moved floor";

    // Stretching makes the half height 1.5 while the centre is still at −1, so the box starts a
    // whole unit deep in the floor. It has to be pushed up until its centre is at −1.5 + 1.5 = 0.
    box->GetTransform().SetLocalScale({1, 3, 1});
    fixture.Step(60);
    EXPECT_NEAR(box->GetTransform().Position().y, 0.0f, 0.05f) << "the box stands on the floor at its new height";
}

TEST_F(RigidbodyTest, BodiesLeaveTheWorldWhenDisabledOrDestroyed) {
    Rigidbody* first = AddBody({0, 0, 0}, false, "First");
    Rigidbody* second = AddBody({0, 0, 0}, true, "Second");
    EXPECT_EQ(physics.BodyCount(), 2);

    first->SetEnabled(false);
    EXPECT_EQ(physics.BodyCount(), 1);
    // Setting a velocity on a disabled body is allowed, but the step must not apply it.
    first->SetVelocity({1, 0, 0});
    fixture.Step();
    EXPECT_TRUE(VectorNear(first->GetTransform().Position(), {0, 0, 0})) << "a disabled body does not move";
    first->SetEnabled(true);
    EXPECT_EQ(physics.BodyCount(), 2);

    fixture.GetScene().Destroy(&second->GetGameObject());
    fixture.GetScene().Destroy(&first->GetGameObject());
    // The count is read after a step, which leaves the scene time to finish destroying the
    // objects.
    fixture.Step();
    EXPECT_EQ(physics.BodyCount(), 0);
    fixture.Step(); // the world steps on without them
}

TEST(RigidbodyWithoutWorldTest, IsInertAndQuiet) {
    SceneFixture fixture;
    LogCapture log;
    GameObject* object = fixture.CreateObject("Body");
    auto* body = object->AddComponent<Rigidbody>();
    body->AddForce({100, 0, 0});
    body->SetVelocity({1, 0, 0});
    fixture.Step(10);
    EXPECT_TRUE(VectorNear(object->GetTransform().Position(), {0, 0, 0}));
    // The velocity that was set is kept as a plain value, and the force given before it leaves no
    // trace.
    EXPECT_TRUE(VectorNear(body->velocity(), {1, 0, 0}));
    EXPECT_TRUE(log.Lines().empty());
    // Also shows that no world from an earlier test is still registered as the current one.
    EXPECT_EQ(PhysicsWorld::Current(), nullptr);
}

} // namespace
} // namespace quill
