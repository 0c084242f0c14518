/*
 * Tests a component type that allows one live instance. The first to awake claims the static
 * Instance; a later one has its object destroyed and gets none of its own callbacks. Static
 * counters record which callbacks ran, and stepping a frame completes the pending destruction.
 */
#include "engine/core/SingleInstance.h"
#include "engine/core/Scene.h"
#include "support/SceneFixture.h"

#include <gtest/gtest.h>

namespace quill {
namespace {

class Controller : public SingleInstance<Controller> {
public:
    static inline int awakes = 0;
    static inline int enables = 0;
    static inline int destroys = 0;

protected:
    void Awake() override { ++awakes; }
    void OnEnable() override { ++enables; }
    void OnDestroy() override { ++destroys; }
};

class Companion : public Component {
public:
    static inline int awakes = 0;

protected:
    void Awake() override { ++awakes; }
};

class SingleInstanceTest : public testing::Test {
protected:
    // The counters are static and outlive each test, so they are set back to zero before a new one
    // begins.
    void SetUp() override { Controller::awakes = Controller::enables = Controller::destroys = Companion::awakes = 0; }
    SceneFixture fixture;
};

TEST_F(SingleInstanceTest, TheFirstBecomesInstanceAndALaterOneDestroysItsObjectDoingNothingElse) {
    auto* first = fixture.CreateObject("First")->AddComponent<Controller>();
    GameObject* secondObject = fixture.CreateObject("Second");
    Ref<GameObject> secondRef(secondObject);
    secondObject->AddComponent<Controller>();
    secondObject->AddComponent<Companion>(); // its object is already on the way out
    EXPECT_EQ(Controller::Instance, first);
    EXPECT_EQ(Controller::awakes, 1);
    EXPECT_EQ(Controller::enables, 1);
    // The companion was added after its object had been marked for destruction, so it never awoke.
    EXPECT_EQ(Companion::awakes, 0);
    fixture.Step(1);
    EXPECT_FALSE(secondRef);
    // The duplicate's end must not clear an Instance that belongs to the first.
    EXPECT_EQ(Controller::Instance, first);
    // The duplicate's object is gone, yet OnDestroy didn't run, as its Awake never did.
    EXPECT_EQ(Controller::destroys, 0);
}

TEST_F(SingleInstanceTest, InstanceIsClearedWhenItsObjectIsDestroyedAndCanBeClaimedAgain) {
    auto* first = fixture.CreateObject("First")->AddComponent<Controller>();
    fixture.GetScene().Destroy(&first->GetGameObject());
    EXPECT_EQ(Controller::Instance, first); // until the end of the frame
    fixture.Step(1);
    EXPECT_EQ(Controller::Instance, nullptr);
    EXPECT_EQ(Controller::destroys, 1);
    // With Instance empty again, a new controller can claim it instead of being treated as a
    // duplicate.
    auto* next = fixture.CreateObject("Next")->AddComponent<Controller>();
    EXPECT_EQ(Controller::Instance, next);
}

TEST_F(SingleInstanceTest, ATemplateWithADuplicateInsideInstantiatesWithoutIt) {
    ObjectTemplate pair{"Pair", [](Scene& scene, GameObject* parent) {
                            GameObject* root = scene.CreateObject("Root", parent);
                            scene.CreateObject("A", root)->AddComponent<Controller>();
                            scene.CreateObject("B", root)->AddComponent<Controller>();
                            return root;
                        }};
    GameObject* root = fixture.GetScene().Instantiate(pair);
    // Before this step the duplicate's object may still be counted as a child, since destruction
    // waits for the frame's end.
    fixture.Step(1);
    EXPECT_EQ(root->ChildCount(), 1);
    EXPECT_EQ(Controller::Instance, root->FirstChild()->GetComponent<Controller>());
    // Template components awake before any is enabled, so B is turned away in time and A's
    // OnEnable is the one counted.
    EXPECT_EQ(Controller::enables, 1);
}

} // namespace
} // namespace quill
