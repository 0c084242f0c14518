/*
 * Checks point tests against 2D edge colliders, ray tests against mesh and box colliders, and the
 * list of active colliders that scene-wide queries work from. A fixture supplies the scene;
 * colliders are added to its objects, take their place in the world from the object's transform
 * and enter the static list when enabled. The first tests ask one collider directly, while the
 * Physics and Physics2D calls search the list, whose order decides the order of results and ties.
 * The list outlives any scene, so it must be empty again once a fixture is gone.
 */
#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "support/SceneFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace quill {
namespace {

testing::AssertionResult Near(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f) {
    if (glm::length(actual - expected) <= tolerance)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << Math::ToText(actual) << " is not " << Math::ToText(expected);
}

// Unit length makes a hit's distance a length in world units. The direction must not be zero,
// which cannot be normalized.
Ray MakeRay(const Vector3& origin, const Vector3& direction) { return Ray{origin, glm::normalize(direction)}; }

/// The unit square in the local x-y plane, wound clockwise as the fills are (face normal −z).
MeshPtr UnitQuad() {
    auto mesh = std::make_shared<Mesh>();
    mesh->SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}});
    // The diagonal from (0, 0) to (1, 1) splits the square: points with y above x lie in triangle
    // 0, the others in triangle 1.
    mesh->SetTriangles({0, 1, 2, 0, 2, 3});
    return mesh;
}

MeshCollider* AddQuad(SceneFixture& fixture, const std::string& name, float z) {
    GameObject* object = fixture.CreateObject(name);
    // This places the quad's corner, not its middle, so it covers x and y from 0 to 1.
    object->GetTransform().SetPosition({0, 0, z});
    auto* collider = object->AddComponent<MeshCollider>();
    collider->sharedMesh = UnitQuad();
    return collider;
}

struct BandCase {
    const char* name;
    Vector2 point;
    bool inside;
};

TEST(ColliderTest, EdgeBandHoldsPointsWithinTheRadiusOfThePolyline) {
    SceneFixture fixture;
    auto* edge = fixture.CreateObject("Edge")->AddComponent<EdgeCollider2D>();
    edge->points = {{0, 0}, {4, 0}, {4, 4}};
    edge->edgeRadius = 0.5f;
    // The border itself counts as inside. Caps and corners are round: (-0.3, 0.3) is 0.42 from the
    // start and inside, (-0.4, 0.4) is 0.57 away and outside, and so is (4.4, -0.4), measured from
    // the corner at (4, 0).
    const BandCase cases[] = {
        {"on the line", {2, 0}, true},
        {"just inside", {2, 0.49f}, true},
        {"on the border", {2, -0.5f}, true},
        {"just outside", {2, 0.51f}, false},
        {"round the start cap", {-0.3f, 0.3f}, true},
        {"beyond the start cap", {-0.4f, 0.4f}, false},
        {"inside the corner", {3.6f, 0.4f}, true},
        {"outside the corner", {4.4f, -0.4f}, false},
        {"between the ends, not closed", {2, 2}, false},
    };
    for (const BandCase& test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(edge->OverlapPoint(test.point), test.inside);
        EXPECT_EQ(!Physics2D::OverlapPointAll(test.point).empty(), test.inside);
    }
    // The point (2, 3) is 3 from the flat segment but 2 from the upright one, and the nearest
    // wins. For (7, 8) the nearest point is the end (4, 4): 3 across and 4 up make 5.
    EXPECT_FLOAT_EQ(edge->DistanceToEdge({2, 3}), 2.0f);
    EXPECT_FLOAT_EQ(edge->DistanceToEdge({7, 8}), 5.0f);
}

TEST(ColliderTest, EdgeWithOnePointIsADiscAndWithNoneIsNothing) {
    SceneFixture fixture;
    auto* edge = fixture.CreateObject("Edge")->AddComponent<EdgeCollider2D>();
    edge->edgeRadius = 1.0f;
    // Without points the distance is infinite, so no radius can reach anything.
    EXPECT_TRUE(std::isinf(edge->DistanceToEdge({0, 0})));
    EXPECT_FALSE(edge->OverlapPoint({0, 0}));

    edge->points = {{1, 1}};
    EXPECT_FLOAT_EQ(edge->DistanceToEdge({4, 5}), 5.0f);
    // The offset (0.6, 0.7) is 0.92 long, within the radius of 1; (0.8, 0.8) is 1.13 long.
    EXPECT_TRUE(edge->OverlapPoint({1.6f, 1.7f}));
    EXPECT_FALSE(edge->OverlapPoint({1.8f, 1.8f}));
}

TEST(ColliderTest, EdgePointsFollowTheObjectsTransformInXY) {
    SceneFixture fixture;
    GameObject* parent = fixture.CreateObject("Parent");
    parent->GetTransform().SetPosition({10, 5, 3});
    GameObject* object = fixture.CreateObject("Edge", parent);
    object->GetTransform().SetLocalEulerAngles({0, 0, 90});
    object->GetTransform().SetLocalScale({2, 2, 2});
    auto* edge = object->AddComponent<EdgeCollider2D>();
    // The local point (1, 0) is scaled to (2, 0), turned to (0, 2) and moved by the parent to (10,
    // 7); the parent's z of 3 plays no part.
    edge->points = {{0, 0}, {1, 0}}; // in the world: (10, 5) to (10, 7)
    edge->edgeRadius = 0.25f;        // world units, not scaled

    EXPECT_TRUE(edge->OverlapPoint({10.2f, 6.9f}));
    // This point is 0.3 from the line. A radius scaled along with the object would be 0.5 and
    // would wrongly include it.
    EXPECT_FALSE(edge->OverlapPoint({10.3f, 6.0f}));
    EXPECT_FALSE(edge->OverlapPoint({0.5f, 0.0f})); // the local points themselves
    EXPECT_NEAR(edge->DistanceToEdge({8, 6}), 2.0f, 1e-5f);
}

TEST(ColliderTest, ActiveListFollowsEnablingInOrder) {
    SceneFixture fixture;
    auto* a = fixture.CreateObject("A")->AddComponent<EdgeCollider2D>();
    auto* b = fixture.CreateObject("B")->AddComponent<EdgeCollider2D>();
    auto* c = fixture.CreateObject("C")->AddComponent<EdgeCollider2D>();
    for (EdgeCollider2D* edge : {a, b, c}) {
        edge->points = {{0, 0}, {1, 0}};
        edge->edgeRadius = 0.5f;
    }
    using List = std::vector<Collider*>;
    using Edges = std::vector<EdgeCollider2D*>;
    EXPECT_EQ(Collider::Active(), (List{a, b, c}));

    b->SetEnabled(false);
    EXPECT_EQ(Collider::Active(), (List{a, c}));
    EXPECT_EQ(Physics2D::OverlapPointAll({0.5f, 0}), (Edges{a, c}));

    b->SetEnabled(true); // re-enabled colliders go to the back
    c->GetGameObject().SetActive(false);
    // With B re-enabled the order was A, C, B; switching off C's object takes its collider out of
    // the middle.
    EXPECT_EQ(Collider::Active(), (List{a, b}));
    EXPECT_EQ(Physics2D::OverlapPointAll({0.5f, 0}), (Edges{a, b}));

    c->GetGameObject().SetActive(true);
    fixture.GetScene().Destroy(&a->GetGameObject());
    // The list is read only after a step has run, by which time the destroyed object's collider
    // must have left it.
    fixture.Step();
    EXPECT_EQ(Collider::Active(), (List{b, c}));
}

TEST(ColliderTest, ActiveListEmptiesWithTheScene) {
    {
        SceneFixture fixture;
        fixture.CreateObject("Edge")->AddComponent<EdgeCollider2D>();
        fixture.CreateObject("Box")->AddComponent<BoxCollider>();
        EXPECT_EQ(Collider::Active().size(), 2u);
    }
    // The list holds plain pointers, so a collider left in it would dangle after its scene is
    // gone.
    EXPECT_TRUE(Collider::Active().empty());
}

TEST(ColliderTest, MeshRayHitsEitherFaceAndReportsWorldDistance) {
    SceneFixture fixture;
    MeshCollider* quad = AddQuad(fixture, "Quad", 5);
    RaycastHit hit;

    // Here y is above x, so the ray meets triangle 0; it travels from z = 0 to z = 5.
    ASSERT_TRUE(quad->Raycast(MakeRay({0.2f, 0.3f, 0}, {0, 0, 1}), hit, 100));
    EXPECT_NEAR(hit.distance, 5.0f, 1e-5f);
    EXPECT_TRUE(Near(hit.point, {0.2f, 0.3f, 5}));
    EXPECT_TRUE(Near(hit.normal, {0, 0, -1})); // the front face
    EXPECT_EQ(hit.collider, quad);
    EXPECT_EQ(hit.triangleIndex, 0);

    ASSERT_TRUE(quad->Raycast(MakeRay({0.8f, 0.3f, 9}, {0, 0, -1}), hit, 100));
    EXPECT_NEAR(hit.distance, 4.0f, 1e-5f);
    EXPECT_TRUE(Near(hit.normal, {0, 0, 1})); // the back face, normal toward the ray
    EXPECT_EQ(hit.triangleIndex, 1);

    // The ray meets the quad on the diagonal shared by both triangles, so the triangle index is
    // not checked.
    ASSERT_TRUE(quad->Raycast(MakeRay({0, 0, 0}, {0.5f, 0.5f, 5}), hit, 100)); // slanted
    EXPECT_TRUE(Near(hit.point, {0.5f, 0.5f, 5}));
    EXPECT_NEAR(hit.distance, glm::length(Vector3(0.5f, 0.5f, 5)), 1e-4f);
}

TEST(ColliderTest, MeshRayMisses) {
    SceneFixture fixture;
    MeshCollider* quad = AddQuad(fixture, "Quad", 5);
    RaycastHit hit;
    EXPECT_FALSE(quad->Raycast(MakeRay({1.5f, 0.5f, 0}, {0, 0, 1}), hit, 100)) << "beside the quad";
    EXPECT_FALSE(quad->Raycast(MakeRay({0.5f, 0.5f, 0}, {0, 0, -1}), hit, 100)) << "pointing away";
    EXPECT_FALSE(quad->Raycast(MakeRay({-1, 0.5f, 5}, {1, 0, 0}), hit, 100)) << "in the quad's plane";
    EXPECT_FALSE(quad->Raycast(MakeRay({0.5f, 0.5f, 0}, {0, 0, 1}), hit, 4.9f)) << "beyond maxDistance";
    quad->sharedMesh = nullptr;
    EXPECT_FALSE(quad->Raycast(MakeRay({0.5f, 0.5f, 0}, {0, 0, 1}), hit, 100)) << "no mesh";
    quad->sharedMesh = std::make_shared<Mesh>();
    quad->sharedMesh->SetVertices({{0, 0, 5}, {0, 1, 5}});
    // Index 7 points past the two vertices, so the triangle must be skipped, not read.
    quad->sharedMesh->SetTriangles({0, 1, 7});
    EXPECT_FALSE(quad->Raycast(MakeRay({0.1f, 0.5f, 0}, {0, 0, 1}), hit, 100)) << "index out of range";
    // The same hit went through every cast above, so this shows that a miss does not fill in a
    // collider.
    EXPECT_EQ(hit.collider, nullptr);
}

TEST(ColliderTest, MeshRayUsesTheScaledTurnedTransform) {
    SceneFixture fixture;
    MeshCollider* quad = AddQuad(fixture, "Quad", 0);
    Transform& transform = quad->GetTransform();
    transform.SetPosition({0, 0, 6});
    transform.SetLocalScale({4, 4, 4});
    transform.SetEulerAngles({0, 0, 90}); // the quad now spans x in [−4, 0], y in [0, 4]
    RaycastHit hit;
    ASSERT_TRUE(quad->Raycast(MakeRay({-3, 3, 1}, {0, 0, 1}), hit, 100));
    // The distance is in world units, from z = 1 to z = 6; measured in the quad's own space,
    // scaled by 4, it would be 1.25.
    EXPECT_NEAR(hit.distance, 5.0f, 1e-4f);
    EXPECT_TRUE(Near(hit.normal, {0, 0, -1}));
    // An unturned quad would span x from 0 to 4 and be hit here, so this fails if the rotation is
    // ignored.
    EXPECT_FALSE(quad->Raycast(MakeRay({3, 3, 1}, {0, 0, 1}), hit, 100));
}

TEST(ColliderTest, BoxRayEntersTheScaledBox) {
    SceneFixture fixture;
    GameObject* object = fixture.CreateObject("Box");
    object->GetTransform().SetPosition({0, 0, 10});
    object->GetTransform().SetLocalScale({1, 1, 3});
    auto* box = object->AddComponent<BoxCollider>();
    box->size = {2, 2, 2};
    // Half the size on either side of the centre gives the local range; times the scale of 3 and
    // plus 10 it becomes 8.5 to 14.5.
    box->center = {0, 0, 0.5f}; // local: z in [−0.5, 1.5], world: z in [8.5, 14.5]
    RaycastHit hit;

    ASSERT_TRUE(box->Raycast(MakeRay({0.5f, 0.5f, 0}, {0, 0, 1}), hit, 100));
    EXPECT_NEAR(hit.distance, 8.5f, 1e-4f);
    EXPECT_TRUE(Near(hit.normal, {0, 0, -1}));
    EXPECT_EQ(hit.collider, box);

    ASSERT_TRUE(box->Raycast(MakeRay({-5, 0, 12}, {1, 0, 0}), hit, 100)); // from the side
    EXPECT_NEAR(hit.distance, 4.0f, 1e-4f);
    EXPECT_TRUE(Near(hit.point, {-1, 0, 12}));
    EXPECT_TRUE(Near(hit.normal, {-1, 0, 0}));

    // Both x and y reach 1 after two lengths of the direction, at z = 10, so the ray enters
    // exactly on an upright edge. Two faces tie there, so the normal is not checked.
    ASSERT_TRUE(box->Raycast(MakeRay({3, 3, 0}, {-1, -1, 5}), hit, 100)); // through an edge region
    EXPECT_NEAR(hit.point.z, 10.0f, 1e-3f);
    EXPECT_NEAR(hit.point.x, 1.0f, 1e-3f);

    EXPECT_FALSE(box->Raycast(MakeRay({1.5f, 0, 0}, {0, 0, 1}), hit, 100)) << "beside";
    EXPECT_FALSE(box->Raycast(MakeRay({0, 0, 0}, {0, 0, 1}), hit, 8)) << "beyond maxDistance";
    // A ray that starts inside reports a miss, not the far wall it leaves through.
    EXPECT_FALSE(box->Raycast(MakeRay({0, 0, 12}, {0, 0, 1}), hit, 100)) << "starting inside";
}

TEST(ColliderTest, PhysicsRaycastTakesTheNearestActiveCollider) {
    SceneFixture fixture;
    // The farther quad is added first, so taking the first hit in list order would give the wrong
    // answer.
    MeshCollider* far = AddQuad(fixture, "Far", 7);
    MeshCollider* near = AddQuad(fixture, "Near", 3);
    GameObject* boxObject = fixture.CreateObject("Box");
    boxObject->GetTransform().SetPosition({0.5f, 0.5f, 5});
    auto* box = boxObject->AddComponent<BoxCollider>();
    // The ray starts right on this edge, yet it must not count: edge colliders take no part in 3D
    // raycasts.
    fixture.CreateObject("Edge")->AddComponent<EdgeCollider2D>()->points = {{0, 0}, {1, 1}};
    const Ray ray = MakeRay({0.5f, 0.5f, 0}, {0, 0, 1});
    RaycastHit hit;

    ASSERT_TRUE(Physics::Raycast(ray, hit));
    EXPECT_EQ(hit.collider, near);
    EXPECT_NEAR(hit.distance, 3.0f, 1e-5f);

    near->SetEnabled(false);
    ASSERT_TRUE(Physics::Raycast(ray, hit));
    EXPECT_EQ(hit.collider, box);
    // The box stands at z = 5 and is hit at 4.5, so its default size is one unit deep, centred on
    // the object.
    EXPECT_NEAR(hit.distance, 4.5f, 1e-5f);

    box->GetGameObject().SetActive(false);
    ASSERT_TRUE(Physics::Raycast(ray, hit));
    EXPECT_EQ(hit.collider, far);
    EXPECT_FALSE(Physics::Raycast(ray, hit, 6.0f));

    // Re-enabling puts this quad at the back of the list, so it has to happen before the twin is
    // added for it to come first.
    near->SetEnabled(true);
    AddQuad(fixture, "Twin of near", 3);
    ASSERT_TRUE(Physics::Raycast(ray, hit));
    EXPECT_EQ(hit.collider, near) << "a tie goes to the collider enabled first";
}

} // namespace
} // namespace quill
