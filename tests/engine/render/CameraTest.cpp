#include "engine/render/Camera.h"

#include "support/SceneFixture.h"
#include "support/VectorNear.h"

#include <gtest/gtest.h>

#include <cmath>

namespace quill {
namespace {

// A portrait camera ten units in front of the shapes' z = 0 plane, looking at it along +Z.
class CameraTest : public testing::Test {
protected:
    SceneFixture fixture;
    Camera* camera = nullptr;
    const Plane shapePlane{Vector3(0, 0, -1), Vector3(0, 0, 0)};

    void SetUp() override {
        GameObject* object = fixture.CreateObject("Camera");
        object->GetTransform().SetPosition({0, 0, -10});
        camera = object->AddComponent<Camera>();
        camera->SetPixelSize(720, 1280);
    }

    // Off-centre and turned, so that rotation and translation both matter.
    void TurnToward(const Vector3& target) {
        camera->GetTransform().SetPosition({3, 2, -10});
        camera->GetTransform().LookAt(target);
    }
};

TEST_F(CameraTest, CentreRayHitsThePlaneStraightAhead) {
    for (Vector3 target : {Vector3(0, 0, 0), Vector3(1, -1, 0)}) {
        if (target != Vector3(0, 0, 0))
            TurnToward(target);
        Ray ray = camera->ScreenPointToRay({360, 640, 0});
        float enter = 0;
        ASSERT_TRUE(shapePlane.Raycast(ray, enter));
        EXPECT_TRUE(VectorNear(ray.GetPoint(enter), target));
        EXPECT_TRUE(VectorNear(ray.direction, camera->GetTransform().Forward()));
    }
}

TEST_F(CameraTest, TopRightPixelAtADepthLiesOnTheFrustumCorner) {
    // Vertical field of view 60°: at depth 10 the half height is 10·tan 30°, the half width that
    // times the aspect 720 / 1280.
    float halfHeight = 10.0f * std::tan(30.0f * Math::Deg2Rad);
    Vector3 corner = camera->ScreenToWorldPoint({720, 1280, 10});
    EXPECT_TRUE(VectorNear(corner, {halfHeight * 0.5625f, halfHeight, 0}));
    EXPECT_TRUE(VectorNear(camera->ScreenToWorldPoint({0, 0, 10}), {-halfHeight * 0.5625f, -halfHeight, 0}));
}

TEST_F(CameraTest, CornerRaysRoundTripThroughWorldToScreenPoint) {
    TurnToward({1, -1, 0});
    for (Vector3 pixel : {Vector3(0, 0, 0), Vector3(720, 1280, 0), Vector3(0, 1280, 0), Vector3(123, 45, 0)}) {
        Ray ray = camera->ScreenPointToRay(pixel);
        Vector3 screen = camera->WorldToScreenPoint(ray.GetPoint(7.0f));
        EXPECT_NEAR(screen.x, pixel.x, 1e-2f) << Math::ToText(pixel);
        EXPECT_NEAR(screen.y, pixel.y, 1e-2f) << Math::ToText(pixel);
        EXPECT_TRUE(VectorNear(camera->ScreenToWorldPoint(screen), ray.GetPoint(7.0f), 1e-3f));
    }
}

TEST_F(CameraTest, RaysStartOnTheNearPlaneWithUnitDirection) {
    TurnToward({-2, 1, 0});
    const Transform& transform = camera->GetTransform();
    for (Vector3 pixel : {Vector3(360, 640, 0), Vector3(0, 0, 0), Vector3(720, 0, 0), Vector3(50, 1200, 0)}) {
        Ray ray = camera->ScreenPointToRay(pixel);
        EXPECT_NEAR(glm::dot(ray.origin - transform.Position(), transform.Forward()), camera->nearClipPlane, 1e-5f);
        EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
        EXPECT_GT(glm::dot(ray.direction, transform.Forward()), 0.0f);
    }
}

TEST_F(CameraTest, MatricesAgreeWithTheScreenFunctions) {
    TurnToward({1, -1, 0});
    Matrix4 viewProjection = camera->ProjectionMatrix() * camera->ViewMatrix();
    Vector3 world(2.5f, 0.5f, 1.0f);
    Vector4 clip = viewProjection * Vector4(world, 1.0f);
    ASSERT_GT(clip.w, 0.0f) << "a point in front has positive w";
    Vector3 screen = camera->WorldToScreenPoint(world);
    EXPECT_NEAR(screen.x, (clip.x / clip.w + 1.0f) * 0.5f * 720.0f, 1e-2f);
    EXPECT_NEAR(screen.y, (clip.y / clip.w + 1.0f) * 0.5f * 1280.0f, 1e-2f);
    EXPECT_NEAR(screen.z, (camera->ViewMatrix() * Vector4(world, 1.0f)).z, 1e-4f);

    // OpenGL depth: −1 on the near plane, +1 on the far plane.
    for (auto [depth, ndcDepth] : {std::pair{camera->nearClipPlane, -1.0f}, std::pair{camera->farClipPlane, 1.0f}}) {
        Vector4 onPlane = viewProjection * Vector4(camera->ScreenToWorldPoint({100, 200, depth}), 1.0f);
        EXPECT_NEAR(onPlane.z / onPlane.w, ndcDepth, 1e-3f);
    }
}

TEST_F(CameraTest, DepthIsMeasuredAlongTheViewAxisAndNegativeBehind) {
    EXPECT_NEAR(camera->WorldToScreenPoint({4, 4, 0}).z, 10.0f, 1e-5f);
    Vector3 behind = camera->WorldToScreenPoint({1, 1, -20});
    EXPECT_NEAR(behind.z, -10.0f, 1e-5f);
    EXPECT_LT(behind.x, 360.0f) << "a point behind lands mirrored";
    Vector3 level = camera->WorldToScreenPoint({1, 1, -10});
    EXPECT_TRUE(VectorNear(level, {360, 640, 0})) << "depth 0 has no screen position; the centre is given";
}

struct RaycastCase {
    const char* name;
    Ray ray;
    bool hits;
    float enter;
};

TEST(PlaneTest, RaycastAcceptsOnlyHitsAhead) {
    Plane plane(Vector3(0, 0, -2), Vector3(0, 0, 5));
    EXPECT_TRUE(VectorNear(plane.normal, {0, 0, -1}));
    EXPECT_FLOAT_EQ(plane.distance, 5.0f);

    const RaycastCase cases[] = {
        {"ahead", {{0, 0, 0}, {0, 0, 1}}, true, 5.0f},
        {"ahead at a slant", {{0, 0, 0}, Math::Normalize(Vector3(3, 0, 4))}, true, 6.25f},
        {"from the far side toward it", {{1, 2, 9}, {0, 0, -1}}, true, 4.0f},
        {"behind", {{0, 0, 0}, {0, 0, -1}}, false, -5.0f},
        {"parallel", {{0, 0, 0}, {1, 0, 0}}, false, 0.0f},
        {"parallel within the plane", {{0, 0, 5}, {0, 1, 0}}, false, 0.0f},
        {"starting on the plane", {{0, 0, 5}, {0, 0, 1}}, false, 0.0f},
    };
    for (const auto& c : cases) {
        float enter = 123.0f;
        EXPECT_EQ(plane.Raycast(c.ray, enter), c.hits) << c.name;
        EXPECT_NEAR(enter, c.enter, 1e-5f) << c.name;
    }
}

class CameraMainTest : public testing::Test {
protected:
    SceneFixture fixture;

    Camera* AddCamera(const char* name, bool isMain) {
        auto* camera = fixture.CreateObject(name)->AddComponent<Camera>();
        camera->isMain = isMain;
        return camera;
    }
};

TEST_F(CameraMainTest, FirstEnabledMainCameraOfAnActiveObject) {
    EXPECT_EQ(Camera::Main(), nullptr);
    AddCamera("Minimap", false);
    EXPECT_EQ(Camera::Main(), nullptr) << "a camera not marked main is never Main";

    Camera* first = AddCamera("First", true);
    Camera* second = AddCamera("Second", true);
    EXPECT_EQ(Camera::Main(), first);

    first->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), second);
    first->SetEnabled(true);
    EXPECT_EQ(Camera::Main(), second) << "re-enabled cameras queue behind";

    second->GetGameObject().SetActive(false);
    EXPECT_EQ(Camera::Main(), first);
    fixture.GetScene().Destroy(&first->GetGameObject());
    fixture.Step();
    EXPECT_EQ(Camera::Main(), nullptr);
}

} // namespace
} // namespace quill
