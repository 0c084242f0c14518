// Bullet backend of Rigidbody and PhysicsWorld; the only file that sees Bullet.
//
// Bodies with a BoxCollider live in a btDiscreteDynamicsWorld and collide there. Bodies without
// one collide with nothing, so they stay out of that world and are stepped with btRigidBody's own
// integration (gravity, drag, forces, transform: the order the world uses). Inside the world,
// 2,000 such bodies cost over a millisecond per step even with every pair filtered out (and far
// more while they still overlap, as explosion pieces do at first); outside it, a fraction of that.
#include "engine/physics/Rigidbody.h"

#include "engine/core/GameObject.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace quill {

namespace {

constexpr int MaxStepsPerFrame = 4; // a slower frame loses time rather than spiralling
constexpr double StepTolerance = 1e-6;
constexpr float MinimumMass = 1e-7f;
constexpr float UnitSphereInertia = 0.4f; // 2/5·m·r² with r = 1

PhysicsWorld* currentWorld = nullptr;

/// Every live world's backend: a body finds its scene's world here (the backend is private).
std::vector<std::pair<PhysicsWorld*, PhysicsWorld::World*>>& Backends() {
    static std::vector<std::pair<PhysicsWorld*, PhysicsWorld::World*>> backends;
    return backends;
}

// Each PhysicsWorld adds itself on creation and takes itself out on destruction.
[[maybe_unused]] const bool worldsKeptBySystems =
    ProcessState::KeptByOwner("physics worlds", [] { return Backends().empty() && currentWorld == nullptr; });

PhysicsWorld::World* BackendOf(const PhysicsWorld* physics) {
    for (const auto& [owner, backend] : Backends())
        if (owner == physics)
            return backend;
    return nullptr;
}

btVector3 ToBullet(const Vector3& v) { return {v.x, v.y, v.z}; }
btQuaternion ToBullet(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
Vector3 FromBullet(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
Quaternion FromBullet(const btQuaternion& q) { return Quaternion(q.w(), q.x(), q.y(), q.z()); }

/// The values last pushed into Bullet, derived from the public fields, the world and the box.
struct Settings {
    float mass = 0.0f;
    float drag = 0.0f;
    float angularDrag = 0.0f;
    bool kinematic = false;
    Vector3 gravity{0, 0, 0};
    Vector3 boxSize{0, 0, 0};   // world-scaled; zero without a box
    Vector3 boxCenter{0, 0, 0}; // scaled, in the object's rotated frame
    bool operator==(const Settings&) const = default;
};

/// The body's public fields as Settings were last derived from them. Comparing these few values
/// is all a free body costs per frame while nothing changes; deriving Settings again is not.
struct Fields {
    float mass = 0.0f;
    float drag = 0.0f;
    float angularDrag = 0.0f;
    bool useGravity = false;
    bool kinematic = false;
    bool operator==(const Fields&) const = default;
};

Fields FieldsOf(const Rigidbody& owner) {
    return {owner.mass, owner.drag, owner.angularDrag, owner.useGravity, owner.isKinematic};
}

} // namespace

struct Rigidbody::Body {
    explicit Body(Rigidbody& owner)
        : owner(owner),
          rigid(btRigidBody::btRigidBodyConstructionInfo(1.0f, nullptr, &emptyShape, btVector3(0, 0, 0))) {
        rigid.setFlags(rigid.getFlags() | BT_DISABLE_WORLD_GRAVITY); // each body carries its own
        // Bodies never sleep: a resting box must fall when what it rests on moves away.
        rigid.forceActivationState(DISABLE_DEACTIVATION);
    }
    ~Body();

    Rigidbody& owner;
    btEmptyShape emptyShape;
    std::unique_ptr<btBoxShape> boxShape;
    BoxCollider* box = nullptr; // the collider giving the shape; fixed while in a world
    btRigidBody rigid;
    PhysicsWorld::World* world = nullptr;
    size_t slot = 0;         // index in the world's list of its kind
    bool inDynamics = false; // added to the world's btDiscreteDynamicsWorld
    // `applied` holds what Bullet has, derived from `fields` and the world's gravity. Cleared
    // whenever something outside the fields changes (another world, the world's gravity).
    bool configured = false;
    Settings applied;
    Fields fields;
    Vector3 placedPosition{0, 0, 0}; // the object's transform as last read or written
    Quaternion placedRotation{1, 0, 0, 0};
};

namespace {
/// A body with a solid box collides in the world's btDiscreteDynamicsWorld; one with a trigger
/// box or none is stepped on its own. Fixed while the body is in a world, like its box.
bool Colliding(const Rigidbody::Body& body) { return body.box && !body.box->isTrigger; }
} // namespace

struct PhysicsWorld::World {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld dynamics{&dispatcher, &broadphase, &solver, &configuration};
    std::vector<Rigidbody::Body*> freeBodies;      // no collider: stepped here
    std::vector<Rigidbody::Body*> collidingBodies; // in `dynamics`
    Vector3 gravity{0, -9.81f, 0};

    std::vector<Rigidbody::Body*>& ListOf(const Rigidbody::Body& body) {
        return Colliding(body) ? collidingBodies : freeBodies;
    }
    void Add(Rigidbody::Body& body);
    void Remove(Rigidbody::Body& body);
    void Step(btScalar dt);
};

namespace {

using Body = Rigidbody::Body;

Settings Desired(const Body& body) {
    const Rigidbody& owner = body.owner;
    Settings wanted;
    wanted.mass = std::max(owner.mass, MinimumMass);
    wanted.drag = owner.drag;
    wanted.angularDrag = owner.angularDrag;
    wanted.kinematic = owner.isKinematic;
    if (owner.useGravity && body.world)
        wanted.gravity = body.world->gravity;
    if (body.box) {
        Vector3 scale = owner.GetTransform().LossyScale();
        wanted.boxSize = glm::abs(body.box->size * scale);
        wanted.boxCenter = body.box->center * scale;
    }
    return wanted;
}

btVector3 Inertia(const Body& body, float mass) {
    if (!body.boxShape)
        return btVector3(1, 1, 1) * (UnitSphereInertia * mass);
    btVector3 inertia;
    body.boxShape->calculateLocalInertia(mass, inertia);
    return inertia;
}

void ApplyShape(Body& body, const Settings& wanted) {
    if (!body.box) {
        body.boxShape.reset();
        body.rigid.setCollisionShape(&body.emptyShape);
        return;
    }
    if (body.boxShape && body.configured && body.applied.boxSize == wanted.boxSize)
        return;
    body.boxShape = std::make_unique<btBoxShape>(ToBullet(wanted.boxSize * 0.5f));
    body.rigid.setCollisionShape(body.boxShape.get());
}

void ApplyMass(Body& body, const Settings& wanted) {
    btRigidBody& rigid = body.rigid;
    if (wanted.kinematic) {
        rigid.setMassProps(0.0f, btVector3(0, 0, 0));
        rigid.setCollisionFlags(rigid.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    } else {
        rigid.setMassProps(wanted.mass, Inertia(body, wanted.mass));
        rigid.setCollisionFlags(rigid.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
    }
    rigid.updateInertiaTensor();
    rigid.setGravity(ToBullet(wanted.gravity)); // after the mass: Bullet keeps gravity as a force
}

/// A body with a box also follows the box's size and centre and its object's scale, which
/// change without the body knowing; for those the derived settings are compared every time.
bool NeedsConfiguring(const Body& body) {
    if (!body.configured || FieldsOf(body.owner) != body.fields)
        return true;
    return body.box && Desired(body) != body.applied;
}

/// Pushes the public fields into Bullet when they changed. A colliding body leaves and rejoins
/// the world around it, as Bullet needs for shape and kinematic changes.
void Configure(Body& body) {
    if (!NeedsConfiguring(body))
        return;
    Settings wanted = Desired(body);
    btDiscreteDynamicsWorld* dynamics = body.inDynamics ? &body.world->dynamics : nullptr;
    if (dynamics)
        dynamics->removeRigidBody(&body.rigid);
    ApplyShape(body, wanted);
    ApplyMass(body, wanted);
    body.applied = wanted;
    body.fields = FieldsOf(body.owner);
    body.configured = true;
    if (dynamics)
        dynamics->addRigidBody(&body.rigid);
}

/// Moves the Bullet body to its object's transform (the centre of mass sits at the box centre).
void Place(Body& body) {
    const Transform& transform = body.owner.GetTransform();
    body.placedPosition = transform.Position();
    body.placedRotation = transform.Rotation();
    Vector3 centre = body.placedPosition + body.placedRotation * body.applied.boxCenter;
    btTransform placed(ToBullet(body.placedRotation), ToBullet(centre));
    body.rigid.setWorldTransform(placed);
    body.rigid.setInterpolationWorldTransform(placed);
    body.rigid.updateInertiaTensor();
}

/// Kinematic bodies follow their objects; others follow only when something moved the object.
void Follow(Body& body) {
    const Transform& transform = body.owner.GetTransform();
    if (body.applied.kinematic || transform.Position() != body.placedPosition ||
        transform.Rotation() != body.placedRotation) {
        Place(body);
    }
}

void WriteBack(Body& body) {
    if (body.applied.kinematic)
        return;
    const btTransform& simulated = body.rigid.getWorldTransform();
    Quaternion rotation = glm::normalize(FromBullet(simulated.getRotation()));
    Vector3 position = FromBullet(simulated.getOrigin()) - rotation * body.applied.boxCenter;
    Transform& transform = body.owner.GetTransform();
    transform.SetPosition(position);
    transform.SetRotation(rotation);
    // Read back what the transform holds so that parented objects do not look moved next frame.
    body.placedPosition = transform.Position();
    body.placedRotation = transform.Rotation();
}

/// The engine's drag keeps (1 − drag·Δt) of a velocity per step. Bullet's damping, (1 − d)^Δt,
/// could match that with the fixed step, but d rounds to 1 in single precision for drags above
/// about 15, and costs two powf per body; so drag is applied here, where Bullet damps: first.
float KeptPerStep(float drag) { return std::max(0.0f, 1.0f - std::max(drag, 0.0f) * PhysicsWorld::FixedDeltaTime); }

void ApplyDrag(Body& body) {
    btRigidBody& rigid = body.rigid;
    if (rigid.isStaticOrKinematicObject())
        return;
    rigid.setLinearVelocity(rigid.getLinearVelocity() * KeptPerStep(body.applied.drag));
    rigid.setAngularVelocity(rigid.getAngularVelocity() * KeptPerStep(body.applied.angularDrag));
}

/// One fixed step of a body that collides with nothing, in the order Bullet's world uses. A body
/// that does not turn only moves: Bullet's rotation update would leave it as it is, at some cost.
void StepFree(Body& body, btScalar dt) {
    btRigidBody& rigid = body.rigid;
    if (rigid.isStaticOrKinematicObject())
        return;
    rigid.applyGravity();
    ApplyDrag(body);
    rigid.integrateVelocities(dt);
    if (rigid.getAngularVelocity().isZero()) {
        rigid.getWorldTransform().getOrigin() += rigid.getLinearVelocity() * dt;
    } else {
        btTransform next;
        rigid.predictIntegratedTransform(dt, next);
        rigid.proceedToTransform(next);
    }
    rigid.clearForces();
}

/// The body, made on first use, with the public fields and the object's transform taken in.
Body& Prepared(std::unique_ptr<Body>& body, Rigidbody& owner) {
    if (!body)
        body = std::make_unique<Body>(owner);
    Configure(*body);
    Follow(*body);
    return *body;
}

/// The explosion acts on the box's nearest point to the centre, or on the centre of mass when
/// there is no box or the centre lies inside it.
Vector3 ExplosionPoint(const Body& body, const Vector3& centre) {
    const btTransform& frame = body.rigid.getWorldTransform();
    Vector3 centreOfMass = FromBullet(frame.getOrigin());
    if (!body.box)
        return centreOfMass;
    Vector3 local = FromBullet(frame.invXform(ToBullet(centre)));
    Vector3 half = body.applied.boxSize * 0.5f;
    Vector3 nearest = glm::clamp(local, -half, half);
    if (nearest == local)
        return centreOfMass;
    return FromBullet(frame(ToBullet(nearest)));
}

} // namespace

Rigidbody::Body::~Body() {
    if (world)
        world->Remove(*this);
}

// World -------------------------------------------------------------------------------------------

void PhysicsWorld::World::Add(Rigidbody::Body& body) {
    body.world = this;
    body.configured = false; // gravity comes from this world now
    Configure(body);
    Place(body);
    auto& list = ListOf(body);
    body.slot = list.size();
    list.push_back(&body);
    if (Colliding(body)) {
        dynamics.addRigidBody(&body.rigid);
        body.inDynamics = true;
    }
}

void PhysicsWorld::World::Remove(Rigidbody::Body& body) {
    if (body.inDynamics) {
        dynamics.removeRigidBody(&body.rigid);
        body.inDynamics = false;
    }
    auto& list = ListOf(body);
    list[body.slot] = list.back();
    list[body.slot]->slot = body.slot;
    list.pop_back();
    body.world = nullptr;
    body.configured = false; // no world, no gravity
}

void PhysicsWorld::World::Step(btScalar dt) {
    for (Rigidbody::Body* body : freeBodies)
        StepFree(*body, dt);
    if (collidingBodies.empty())
        return;
    for (Rigidbody::Body* body : collidingBodies)
        ApplyDrag(*body);               // Bullet's own damping is left at zero
    dynamics.stepSimulation(dt, 0, dt); // no sub-steps: forces act in exactly this step
}

PhysicsWorld::PhysicsWorld() : world(std::make_unique<World>()) {
    Backends().emplace_back(this, world.get());
    currentWorld = this;
}

PhysicsWorld::~PhysicsWorld() {
    while (!world->freeBodies.empty())
        world->Remove(*world->freeBodies.back());
    while (!world->collidingBodies.empty())
        world->Remove(*world->collidingBodies.back());
    std::erase_if(Backends(), [this](const auto& entry) { return entry.first == this; });
    if (currentWorld == this)
        currentWorld = Backends().empty() ? nullptr : Backends().back().first;
}

PhysicsWorld* PhysicsWorld::Current() { return currentWorld; }

int PhysicsWorld::BodyCount() const {
    return static_cast<int>(world->freeBodies.size() + world->collidingBodies.size());
}

void PhysicsWorld::OnPhysics(Scene&) {
    currentWorld = this;
    if (world->gravity != gravity) {
        world->gravity = gravity;
        for (auto* list : {&world->freeBodies, &world->collidingBodies})
            for (Rigidbody::Body* body : *list)
                body->configured = false;
    }
    for (auto* list : {&world->freeBodies, &world->collidingBodies}) {
        for (Rigidbody::Body* body : *list) {
            Configure(*body);
            Follow(*body);
        }
    }
    accumulator += Time::deltaTime();
    int steps = 0;
    while (accumulator + StepTolerance >= FixedDeltaTime && steps < MaxStepsPerFrame) {
        world->Step(FixedDeltaTime);
        accumulator -= FixedDeltaTime;
        ++steps;
    }
    if (accumulator >= FixedDeltaTime)
        accumulator = std::fmod(accumulator, static_cast<double>(FixedDeltaTime));
    if (steps == 0)
        return;
    for (Rigidbody::Body* body : world->freeBodies)
        WriteBack(*body);
    for (Rigidbody::Body* body : world->collidingBodies)
        WriteBack(*body);
}

// Rigidbody ---------------------------------------------------------------------------------------

Rigidbody::Rigidbody() = default;

Rigidbody::~Rigidbody() = default; // the body leaves its world as it goes

void Rigidbody::OnEnable() {
    if (!body)
        body = std::make_unique<Body>(*this);
    BoxCollider* box = GetGameObject().GetComponent<BoxCollider>();
    body->box = box && box->IsEnabled() ? box : nullptr;
    body->configured = false;
    // The world of this body's own scene, which is PhysicsWorld::Current() whenever one scene runs.
    if (PhysicsWorld::World* backend = BackendOf(GetScene().GetSystem<PhysicsWorld>())) {
        backend->Add(*body);
        return;
    }
    Configure(*body); // no world: inert, but its velocity and settings still read back
    Place(*body);
}

void Rigidbody::OnDisable() {
    if (body && body->world)
        body->world->Remove(*body);
}

Vector3 Rigidbody::velocity() const { return body ? FromBullet(body->rigid.getLinearVelocity()) : Vector3(0.0f); }

void Rigidbody::SetVelocity(const Vector3& value) {
    Body& prepared = Prepared(body, *this);
    prepared.rigid.setLinearVelocity(ToBullet(value));
}

Vector3 Rigidbody::angularVelocity() const {
    return body ? FromBullet(body->rigid.getAngularVelocity()) : Vector3(0.0f);
}

void Rigidbody::SetAngularVelocity(const Vector3& value) {
    Body& prepared = Prepared(body, *this);
    prepared.rigid.setAngularVelocity(ToBullet(value));
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    Body& prepared = Prepared(body, *this);
    btRigidBody& rigid = prepared.rigid;
    if (prepared.applied.kinematic)
        return;
    float bodyMass = prepared.applied.mass;
    switch (mode) {
    case ForceMode::Force: rigid.applyCentralForce(ToBullet(force)); break;
    case ForceMode::Acceleration: rigid.applyCentralForce(ToBullet(force * bodyMass)); break;
    case ForceMode::Impulse: rigid.applyCentralImpulse(ToBullet(force)); break;
    case ForceMode::VelocityChange: rigid.setLinearVelocity(rigid.getLinearVelocity() + ToBullet(force)); break;
    }
}

void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode) {
    Body& prepared = Prepared(body, *this);
    btRigidBody& rigid = prepared.rigid;
    if (prepared.applied.kinematic)
        return;
    btVector3 arm = ToBullet(position) - rigid.getCenterOfMassPosition();
    float bodyMass = prepared.applied.mass;
    switch (mode) {
    case ForceMode::Force: rigid.applyForce(ToBullet(force), arm); break;
    case ForceMode::Acceleration: rigid.applyForce(ToBullet(force * bodyMass), arm); break;
    case ForceMode::Impulse: rigid.applyImpulse(ToBullet(force), arm); break;
    case ForceMode::VelocityChange: rigid.applyImpulse(ToBullet(force * bodyMass), arm); break;
    }
}

void Rigidbody::AddExplosionForce(float force, const Vector3& explosionPosition, float radius, ForceMode mode) {
    Body& prepared = Prepared(body, *this);
    Vector3 point = ExplosionPoint(prepared, explosionPosition);
    float distance = Math::Distance(point, explosionPosition);
    if (radius > 0.0f && distance > radius)
        return;
    float falloff = radius > 0.0f ? 1.0f - distance / radius : 1.0f;
    // A body exactly at the centre has no direction to be pushed in.
    Vector3 direction = Math::Normalize(point - explosionPosition);
    if (direction == Vector3(0.0f))
        return;
    AddForceAtPosition(direction * (force * falloff), point, mode);
}

} // namespace quill
