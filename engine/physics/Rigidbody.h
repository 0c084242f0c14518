// Rigidbody: a 3D body simulated by the physics world (Bullet). Bodies move their object's
// transform; a body's shape is the BoxCollider on its object, or none (then it only moves and
// collides with nothing). Forces follow the engine's rules: one call of AddForce in Force mode
// changes the velocity by F·Δt/m (Δt the fixed physics step), Impulse by F/m, Acceleration by
// F·Δt, VelocityChange by F.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/SceneSystem.h"
#include "engine/math/Math.h"

#include <memory>

namespace quill {

enum class ForceMode : int32_t { Force = 0, Acceleration = 1, Impulse = 2, VelocityChange = 3 };

class Rigidbody : public Component {
public:
    // Both out of line: the backend's Body is complete only there.
    Rigidbody();
    ~Rigidbody() override;

    float mass = 1.0f;
    float drag = 0.0f;
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;

    Vector3 velocity() const;
    void SetVelocity(const Vector3& value);
    Vector3 angularVelocity() const;
    void SetAngularVelocity(const Vector3& value);

    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    /// The force applied at a world point (may spin the body).
    void AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode = ForceMode::Force);
    /// Explosion force: nothing beyond `radius` (radius 0: full force everywhere); otherwise
    /// force·(1 − d/radius) along the direction from the centre to the body, applied at the point
    /// of the body's collider nearest to the centre, or at the centre of mass without a collider
    /// or with the centre inside it.
    void AddExplosionForce(float force, const Vector3& explosionPosition, float radius,
                           ForceMode mode = ForceMode::Force);

    struct Body; // the backend's state

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    std::unique_ptr<Body> body;
};

/// Steps every enabled Rigidbody of the scene with a fixed step (1/60 s) as often as the frame's
/// time needs, before the components' Update, and writes the results to their transforms.
class PhysicsWorld : public SceneSystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    void OnPhysics(Scene& scene) override;

    static constexpr float FixedDeltaTime = 1.0f / 60.0f;
    Vector3 gravity{0.0f, -9.81f, 0.0f};
    /// The world of the scene being stepped (bodies register with it); null when none exists.
    static PhysicsWorld* Current();
    int BodyCount() const;

    struct World; // the backend's state

private:
    std::unique_ptr<World> world;
    double accumulator = 0.0;
};

} // namespace quill
