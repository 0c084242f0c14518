/*
 * Pins down the order of component callbacks by having journal components write lines such as
 * "A.Awake" into one shared journal. Objects are created or changed, the fixture steps whole
 * frames, and the journal is compared with the exact expected sequence. Callbacks run in phases
 * across objects, so one phase finishes for the whole group before the next begins. Destruction is
 * deferred to the end of a frame, which is why tests step before they look for its effects. The
 * last tests also cover hierarchy order, lookups and reparenting.
 */
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "support/Journal.h"
#include "support/SceneFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace quill {
namespace {

using testing::ElementsAre;

class LifecycleTest : public testing::Test {
protected:
    Journal journal; // outlives the fixture, whose teardown still writes to it
    SceneFixture fixture;

    // Builds a root with component A and a child with component B, so a journal shows both phase
    // order and parent-before-child order. The lambda captures this to reach the journal, so the
    // template must not be used after the test object is gone.
    ObjectTemplate TwoLevelTemplate() {
        return {"Pair", [this](Scene& scene, GameObject* parent) {
                    GameObject* root = scene.CreateObject("Root", parent);
                    root->AddComponent<JournalComponent>(journal, "A");
                    GameObject* child = scene.CreateObject("Child", root);
                    child->AddComponent<JournalComponent>(journal, "B");
                    return root;
                }};
    }
};

TEST_F(LifecycleTest, InstantiateAwakesEverythingBeforeEnablingAndNeverStarts) {
    fixture.GetScene().Instantiate(TwoLevelTemplate());
    // Both Awakes come before either OnEnable, so OnEnable can rely on the rest of the template
    // being awake. Start is absent because no frame has been stepped.
    EXPECT_THAT(journal, ElementsAre("A.Awake", "B.Awake", "A.OnEnable", "B.OnEnable"));
}

TEST_F(LifecycleTest, StartRunsBeforeTheFirstUpdateThenUpdateAndLateUpdateEveryFrame) {
    fixture.GetScene().Instantiate(TwoLevelTemplate());
    // Drops the Awake and OnEnable lines, leaving just what the frames add.
    journal.clear();
    fixture.Step(2);
    EXPECT_THAT(journal, ElementsAre("A.Start", "B.Start", "A.Update", "B.Update", "A.LateUpdate", "B.LateUpdate",
                                     "A.Update", "B.Update", "A.LateUpdate", "B.LateUpdate"));
}

TEST_F(LifecycleTest, ObjectCreatedDuringUpdateStartsBeforeLateUpdateAndUpdatesNextFrame) {
    GameObject* spawner = fixture.CreateObject("Spawner");
    auto* spawning = spawner->AddComponent<JournalComponent>(journal, "S");
    // Gets the spawner's own Start out of the way, so that the journal below holds nothing but the
    // frames of interest.
    fixture.Step(1);
    spawning->onUpdate = [&, fired = false]() mutable {
        // exchange returns the old value and stores true: false on the first update, true from
        // then on. The lambda is mutable so that this captured flag survives between updates, and
        // a single object is spawned.
        if (std::exchange(fired, true))
            return;
        fixture.CreateObject("New")->AddComponent<JournalComponent>(journal, "N");
    };
    journal.clear();
    fixture.Step(2);
    // The new object misses the Update pass it was created in but is started in time for the
    // LateUpdate of that same frame. Its first Update comes a frame later.
    EXPECT_THAT(journal, ElementsAre("S.Update", "N.Awake", "N.OnEnable", "N.Start", "S.LateUpdate", "N.LateUpdate",
                                     "S.Update", "N.Update", "S.LateUpdate", "N.LateUpdate"));
}

TEST_F(LifecycleTest, InactiveObjectAwakesOnFirstActivationOnly) {
    GameObject* object = fixture.CreateObject("Sleeper");
    object->SetActive(false);
    // Adding a component to an inactive object holds its Awake back, which the empty journal
    // confirms.
    object->AddComponent<JournalComponent>(journal, "C");
    EXPECT_TRUE(journal.empty());
    object->SetActive(true);
    object->SetActive(false);
    object->SetActive(true);
    // The second activation brings OnEnable again but no second Awake.
    EXPECT_THAT(journal, ElementsAre("C.Awake", "C.OnEnable", "C.OnDisable", "C.OnEnable"));
}

TEST_F(LifecycleTest, EnableCallbacksRunOnlyWhenActiveInHierarchyChanges) {
    GameObject* parent = fixture.CreateObject("Parent");
    GameObject* child = fixture.CreateObject("Child", parent);
    child->AddComponent<JournalComponent>(journal, "C");
    journal.clear();
    child->SetActive(false);
    parent->SetActive(false); // child already inactive: nothing changes for it
    child->SetActive(true);   // still inactive in hierarchy
    EXPECT_THAT(journal, ElementsAre("C.OnDisable"));
    // Both the child's own flag and its parent's are now true, so this is the first change the
    // child sees since its OnDisable.
    parent->SetActive(true);
    EXPECT_THAT(journal, ElementsAre("C.OnDisable", "C.OnEnable"));
    EXPECT_TRUE(child->ActiveInHierarchy());
}

TEST_F(LifecycleTest, DisabledComponentAwakesButIsNotEnabledStartedOrUpdated) {
    GameObject* object = fixture.CreateObject("Object");
    object->SetActive(false);
    auto* component = object->AddComponent<JournalComponent>(journal, "D");
    // Disabled while the object is still inactive, so the activation below finds the component
    // already off. Awake depends on the object being active, not on the component being enabled.
    component->SetEnabled(false);
    object->SetActive(true);
    fixture.Step(2);
    EXPECT_THAT(journal, ElementsAre("D.Awake"));
    component->SetEnabled(true);
    fixture.Step(1);
    // Enabling doesn't repeat Awake. Start was still owed after the two earlier frames and runs
    // ahead of the first Update.
    EXPECT_THAT(journal, ElementsAre("D.Awake", "D.OnEnable", "D.Start", "D.Update", "D.LateUpdate"));
}

TEST_F(LifecycleTest, DestroyTakesEffectAtTheEndOfTheFrame) {
    GameObject* victim = fixture.GetScene().Instantiate(TwoLevelTemplate());
    // The raw pointer can't tell whether the object still exists; the Ref turns false once it is
    // gone.
    Ref<GameObject> victimRef(victim);
    GameObject* killer = fixture.CreateObject("Killer");
    auto* killing = killer->AddComponent<JournalComponent>(journal, "K");
    fixture.Step(1);
    killing->onUpdate = [&, fired = false]() mutable {
        if (std::exchange(fired, true))
            return;
        fixture.GetScene().Destroy(victim);
        EXPECT_TRUE(victimRef); // still valid for the rest of the frame
    };
    journal.clear();
    fixture.Step(1);
    EXPECT_FALSE(victimRef);
    // The victim still updated and late-updated in the frame it was destroyed.
    EXPECT_THAT(journal, ElementsAre("A.Update", "B.Update", "K.Update", "A.LateUpdate", "B.LateUpdate", "K.LateUpdate",
                                     "A.OnDisable", "B.OnDisable", "A.OnDestroy", "B.OnDestroy"));
}

// The object is destroyed without ever having been active, so its component never awoke and owes
// no OnDestroy for a setup that didn't happen.
TEST_F(LifecycleTest, OnDestroyOnlyForComponentsThatWereEverAwake) {
    GameObject* neverActive = fixture.CreateObject("Never");
    neverActive->SetActive(false);
    neverActive->AddComponent<JournalComponent>(journal, "N");
    fixture.GetScene().Destroy(neverActive);
    fixture.Step(1);
    EXPECT_TRUE(journal.empty());
}

TEST_F(LifecycleTest, DelayedDestroyWaitsForGameTime) {
    GameObject* piece = fixture.CreateObject("Piece");
    Ref<GameObject> pieceRef(piece);
    fixture.GetScene().Destroy(piece, 0.5f);
    // 0.45 s is short of the 0.5 s delay; the further 0.1 s brings the total to 0.55 s and passes
    // it.
    fixture.StepSeconds(0.45);
    EXPECT_TRUE(pieceRef);
    fixture.StepSeconds(0.1);
    EXPECT_FALSE(pieceRef);
}

TEST_F(LifecycleTest, SceneTeardownDisablesAndDestroysEverything) {
    {
        // A scene of its own, so that its teardown happens at the closing brace while the journal
        // is still there to be read.
        SceneFixture local;
        local.GetScene().Instantiate(TwoLevelTemplate());
        journal.clear();
    }
    EXPECT_THAT(journal, ElementsAre("A.OnDisable", "B.OnDisable", "A.OnDestroy", "B.OnDestroy"));
}

TEST_F(LifecycleTest, HierarchyOrderAndComponentLookups) {
    GameObject* root = fixture.GetScene().Instantiate(TwoLevelTemplate());
    GameObject* second = fixture.CreateObject("Second", root);
    fixture.CreateObject("Third", root);
    EXPECT_EQ(root->FirstChild()->name, "Child");
    // The order goes from Child, Second, Third to Second, Child, Third, so index 2 is still Third.
    second->SetAsFirstSibling();
    EXPECT_EQ(root->FirstChild(), second);
    EXPECT_EQ(second->SiblingIndex(), 0);
    EXPECT_EQ(root->Child(2)->name, "Third");
    EXPECT_EQ(root->FindPath("Child")->GetComponent<JournalComponent>(),
              root->FindChild("Child")->GetComponent<JournalComponent>());

    EXPECT_EQ(root->GetComponentsInChildren<JournalComponent>().size(), 2u);
    // An inactive child is left out of component searches unless the argument true asks for it: 2
    // becomes 1, then 2 again.
    root->FindChild("Child")->SetActive(false);
    EXPECT_EQ(root->GetComponentsInChildren<JournalComponent>().size(), 1u);
    EXPECT_EQ(root->GetComponentsInChildren<JournalComponent>(true).size(), 2u);
    // The rule holds even for the object the search starts from, not just for those below it.
    EXPECT_EQ(root->FindChild("Child")->GetComponentInChildren<JournalComponent>(), nullptr);
    EXPECT_NE(root->FindChild("Child")->GetComponentInChildren<JournalComponent>(true), nullptr);
}

TEST_F(LifecycleTest, ReparentingUnderAnInactiveParentDisables) {
    GameObject* hidden = fixture.CreateObject("Hidden");
    hidden->SetActive(false);
    GameObject* object = fixture.CreateObject("Mover");
    object->GetTransform().SetLocalPosition({1, 2, 3});
    object->AddComponent<JournalComponent>(journal, "M");
    journal.clear();
    // The object's own active flag stays true; it is disabled because its new parent is inactive.
    object->SetParent(hidden);
    EXPECT_THAT(journal, ElementsAre("M.OnDisable"));
    EXPECT_EQ(hidden->FirstChild(), object);
    EXPECT_FLOAT_EQ(object->GetTransform().Position().y, 2.0f);
    hidden->SetParent(object); // refused: would parent an object under its own child
    EXPECT_EQ(object->Parent(), hidden);
    EXPECT_EQ(hidden->Parent(), nullptr);
}

} // namespace
} // namespace quill
