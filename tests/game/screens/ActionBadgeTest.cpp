// The badge: fades from its first frame, stays and is removed after its lifetime when it has no
// target, flies a fraction of the remaining way each frame otherwise and is removed as soon as it
// is near enough, whether it is an interface object or a plain one.
#include "game/screens/ActionBadge.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTestRig.h"

#include <gtest/gtest.h>

#include <cmath>

namespace quill {
namespace {

class ActionBadgeTest : public ::testing::Test {
protected:
    UiRig rig;
    Image* image = nullptr;
    Text* text = nullptr;

    /// A badge at `start`; an interface object under the canvas, or a plain one.
    ActionBadge* Make(bool onInterface, const Vector3& start) {
        GameObject* object = nullptr;
        if (onInterface) {
            object = &rig.Add("Badge", {200, 100}, {start.x, start.y})->GetGameObject();
        } else {
            object = rig.fixture.CreateObject("Badge");
            object->GetTransform().SetLocalPosition(start);
        }
        image = object->AddComponent<Image>();
        image->color = {1.0f, 0.3f, 0.3f, 0.8f};
        text = object->AddComponent<Text>();
        auto* badge = object->AddComponent<ActionBadge>();
        badge->Image = image;
        badge->MinusOneText = text;
        return badge;
    }
};

TEST_F(ActionBadgeTest, ABadgeWithoutTargetFadesInPlaceAndIsGoneAfterItsLifetime) {
    for (bool onInterface : {true, false}) {
        ActionBadge* badge = Make(onInterface, {120.0f, -40.0f, 0.0f});
        badge->maxLifetime = 1.0f;
        badge->fadeDuration = 1.0f;
        Ref<GameObject> object(&badge->GetGameObject());
        const double spawned = Time::timeAsDouble();

        rig.fixture.StepSeconds(0.5);
        ASSERT_TRUE(object) << onInterface;
        EXPECT_NEAR(image->color.a, 0.4f, 0.03f) << "half of its own alpha after half the fade";
        EXPECT_NEAR(text->color.a, 0.5f, 0.03f);
        ASSERT_TRUE(rig.fixture.StepUntil([&] { return !object; }, 120)) << onInterface;
        EXPECT_NEAR(Time::timeAsDouble() - spawned, 1.0, 2.5 / 60.0) << onInterface;
    }
}

TEST_F(ActionBadgeTest, TheBadgeStaysWhereItWasUntilRemoved) {
    ActionBadge* badge = Make(true, {120.0f, -40.0f, 0.0f});
    Ref<GameObject> object(&badge->GetGameObject());
    rig.fixture.StepSeconds(0.9);
    ASSERT_TRUE(object);
    EXPECT_EQ(badge->LocalPosition(), Vector3(120.0f, -40.0f, 0.0f));
    EXPECT_NEAR(image->color.a, 0.08f, 0.02f);
}

TEST_F(ActionBadgeTest, AFlyingBadgeIsRemovedAsSoonAsItIsWithinTheMinimumDistance) {
    for (bool onInterface : {true, false}) {
        ActionBadge* badge = Make(onInterface, {-4.0f, 0.0f, 0.0f});
        badge->targetPosition = {6.0f, 0.0f, 0.0f};
        badge->movementSpeed = 1.0f;
        badge->minimumDistanceToTarget = 1.0f;
        badge->maxLifetime = 0.5f; // only badges that stay use it
        Ref<GameObject> object(&badge->GetGameObject());
        const double spawned = Time::timeAsDouble();

        float previous = 10.0f;
        int frames = 0;
        while (object && frames < 600) {
            rig.fixture.Step();
            ++frames;
            if (!object)
                break;
            const float distance = Math::Distance(badge->LocalPosition(), badge->targetPosition);
            ASSERT_GE(distance, 1.0f) << "a badge this near is removed in the same frame";
            EXPECT_LT(distance, previous) << "it flies straight on";
            EXPECT_NEAR(badge->LocalPosition().y, 0.0f, 1e-4f);
            previous = distance;
        }
        ASSERT_FALSE(object) << onInterface;
        // Each frame covers 1/60 of the remaining way: 10·(59/60)^n < 1 after n = 137 frames,
        // close to the ln 10 ≈ 2.3 s of a continuous flight.
        EXPECT_NEAR(Time::timeAsDouble() - spawned, std::log(10.0), 0.05) << onInterface;
        EXPECT_LT(previous, 60.0f / 59.0f) << "the frame before, it was just outside";
    }
}

} // namespace
} // namespace quill
