/*
 * Exercises events through handlers that append to captured vectors, so both the calls and their
 * order can be compared. A raise runs its handlers synchronously over the set attached when it
 * began, which lets a handler add, remove or raise without disturbing the calls in progress.
 * Attachment is tested in three forms: by id, through a component's Listen, which follows its
 * enabled state, and through Subscriptions, which follow a scope. The recorder test reads the
 * trace that raises leave, with or without handlers.
 */
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "support/EventRecorder.h"
#include "support/Journal.h"
#include "support/SceneFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace quill {
namespace {

using testing::ElementsAre;

enum class Mood : int32_t { Calm = 0, Angry = 1 };
// The trace prints a Mood through this function, so Angry appears as a word.
const char* ToString(Mood mood) { return mood == Mood::Calm ? "Calm" : "Angry"; }
// This enum has no ToString, which makes the trace fall back to the underlying number, 7.
enum class Unnamed : int32_t { Seven = 7 };

TEST(EventTest, RaiseWithNoHandlerDoesNothing) {
    Event<int> event{"onNothing"};
    event.Raise(3);
    EXPECT_FALSE(event.HasHandlers());
}

TEST(EventTest, HandlersRunInAttachmentOrderAndDetachById) {
    Event<int> event{"onNumber"};
    std::vector<std::string> calls;
    HandlerId first = event.Add([&](int n) { calls.push_back("first " + std::to_string(n)); });
    event.Add([&](int n) { calls.push_back("second " + std::to_string(n)); });
    event.Raise(1);
    EXPECT_TRUE(event.Remove(first));
    // The id is spent after the first removal, so a second Remove reports false and leaves the
    // other handler alone.
    EXPECT_FALSE(event.Remove(first));
    event.Raise(2);
    EXPECT_THAT(calls, ElementsAre("first 1", "second 1", "second 2"));
}

TEST(EventTest, ARaiseCallsExactlyTheHandlersAttachedWhenItBegan) {
    Event<> event{"onSnapshot"};
    std::vector<std::string> calls;
    // Declared before the first handler so that the lambda can capture it by reference. It gets
    // its real id below, before the raise that uses it.
    HandlerId second = 0;
    event.Add([&] {
        calls.push_back("first");
        event.Remove(second); // still called in this raise
        event.Add([&] { calls.push_back("late"); });
    });
    second = event.Add([&] { calls.push_back("second"); });
    event.Raise();
    EXPECT_THAT(calls, ElementsAre("first", "second"));
    calls.clear();
    // This raise runs the "late" handler added by the previous one. The first handler adds another
    // "late" now, but that one has to wait for a third raise, so one entry is seen and not two.
    event.Raise();
    EXPECT_THAT(calls, ElementsAre("first", "late"));
}

TEST(EventTest, NestedRaisesRunToCompletionBeforeTheOuterOneContinues) {
    Event<> outer{"onOuter"};
    Event<> inner{"onInner"};
    std::vector<std::string> calls;
    outer.Add([&] {
        calls.push_back("outer 1");
        inner.Raise();
    });
    outer.Add([&] { calls.push_back("outer 2"); });
    inner.Add([&] { calls.push_back("inner"); });
    outer.Raise();
    EXPECT_THAT(calls, ElementsAre("outer 1", "inner", "outer 2"));
}

TEST(EventTest, TraceShowsObjectsByIdentityEnumsByNameAndCompactValues) {
    Journal journal;
    SceneFixture fixture;
    GameObject* object = fixture.CreateObject("Thing");
    auto* component = object->AddComponent<JournalComponent>(journal, "J");
    Event<JournalComponent*, Mood, Unnamed, float, bool, std::string, Component*> event{"onEverything"};
    EventRecorder recorder;
    event.Raise(component, Mood::Angry, Unnamed::Seven, 2.5f, true, "hi", nullptr);
    ASSERT_EQ(recorder.Entries().size(), 1u);
    EXPECT_EQ(recorder.Entries()[0].name, "onEverything");
    EXPECT_EQ(recorder.Entries()[0].arguments,
              "JournalComponent#" + std::to_string(component->InstanceId()) + ", Angry, 7, 2.5, true, \"hi\", null");
    Event<> silent{"onSilent"};
    silent.Raise(); // traced although nobody listens
    EXPECT_EQ(recorder.Count("onSilent"), 1);
}

// A component that attaches in OnEnable through Listen and counts what it hears.
class Listener : public Component {
public:
    static inline Event<int> onPing{"onPing"};
    // Shared by the listeners to show their relative order, which the separate heard lists can't.
    // It holds raw pointers, so it is cleared before the raise that is checked.
    static inline std::vector<Listener*> callOrder;
    std::vector<int> heard;

protected:
    // Runs again at each enabling, so a listener that was disabled is attached anew behind those
    // that stayed.
    void OnEnable() override { Listen(onPing, &Listener::OnPing); }

private:
    void OnPing(int value) {
        heard.push_back(value);
        callOrder.push_back(this);
    }
};

TEST(EventTest, ListenersDetachOnDisableAndMoveToTheEndOnReenable) {
    SceneFixture fixture;
    auto* first = fixture.CreateObject("First")->AddComponent<Listener>();
    auto* second = fixture.CreateObject("Second")->AddComponent<Listener>();
    Listener::onPing.Raise(1);
    first->SetEnabled(false);
    Listener::onPing.Raise(2);
    first->SetEnabled(true);
    // Two and not three: disabling removed the first handler, and enabling added it back once.
    EXPECT_EQ(Listener::onPing.HandlerCount(), 2u);
    first->heard.clear();
    second->heard.clear();
    Listener::callOrder.clear();
    Listener::onPing.Raise(3);
    EXPECT_THAT(Listener::callOrder, ElementsAre(second, first));
    EXPECT_THAT(first->heard, ElementsAre(3));
    fixture.GetScene().Destroy(&first->GetGameObject());
    Listener::onPing.Raise(4);
    EXPECT_THAT(first->heard, ElementsAre(3, 4)); // destroyed objects hear until the frame ends
    fixture.Step(1);
    // The first listener is gone after the step, so from here its pointer must not be used; the
    // count covers the second one.
    EXPECT_EQ(Listener::onPing.HandlerCount(), 1u);
}

TEST(EventTest, SubscriptionsDetachExactlyTheirOwnHandlers) {
    Event<> event{"onShared"};
    int own = 0, other = 0;
    event.Add([&] { ++other; });
    {
        Subscriptions subscriptions;
        subscriptions.Add(event, [&] { ++own; });
        subscriptions.Add(event, [&] { ++own; });
        event.Raise();
    }
    // The scope's end has detached both of its handlers. One raise with two handlers gives own 2,
    // while the handler added directly hears both raises and gives other 2.
    event.Raise();
    EXPECT_EQ(own, 2);
    EXPECT_EQ(other, 2);
    EXPECT_EQ(event.HandlerCount(), 1u);
}

} // namespace
} // namespace quill
