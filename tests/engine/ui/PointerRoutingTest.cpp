// The pointer through the interface: a press on a widget is the interface's and never reaches a
// collider below; disabled buttons and groups that are not interactable still catch it; groups
// that do not block raycasts let it through. Buttons are pressed by name and by position, click
// only on a release over them, and their listeners can be replaced, even from a click.
#include "engine/ui/Button.h"

#include "engine/physics/Collider.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiTestRig.h"
#include "support/EventRecorder.h"

#include <gtest/gtest.h>

#include <functional>

namespace quill {
namespace {

/// Counts the presses that reach its collider.
class PressCounter : public Component, public IPointerDownHandler {
public:
    int presses = 0;
    void OnPointerDown() override { ++presses; }
};

/// A rig with a collider filling the view behind the canvas and a panel holding a button.
class RoutingRig : public UiRig {
public:
    PressCounter* below = nullptr;
    RectTransform* panel = nullptr;
    Button* button = nullptr;
    int clicks = 0;

    explicit RoutingRig(bool interfaceSystemFirst = true) : UiRig({720.0f, 1280.0f}, interfaceSystemFirst) {
        GameObject* wall = fixture.CreateObject("Wall");
        auto* box = wall->AddComponent<BoxCollider>();
        box->size = {100.0f, 100.0f, 0.2f};
        below = wall->AddComponent<PressCounter>();
        panel = Add("Panel", {800, 800});
        button = AddButton("Play", clicks, {300, 120}, {0, 0}, &panel->GetGameObject());
    }
    /// Somewhere on the canvas with no widget.
    Vector2 Empty() { return CentreOf("Panel") + Vector2(0.0f, 500.0f); }
};

struct RoutingCase {
    const char* name;
    std::function<void(RoutingRig&)> setUp;
    bool onButton; // press the button's centre, or an empty spot
    int clicks;
    int colliderPresses;
    bool overInterface;
};

TEST(PointerRoutingTest, APressGoesToTheTopmostWidgetOrThroughToTheCollidersBelow) {
    const RoutingCase cases[] = {
        {"a button", [](RoutingRig&) {}, true, 1, 0, true},
        {"an empty spot", [](RoutingRig&) {}, false, 0, 1, false},
        {"a disabled button", [](RoutingRig& r) { r.button->interactable = false; }, true, 0, 0, true},
        {"a group that is not interactable",
         [](RoutingRig& r) { r.panel->GetGameObject().AddComponent<CanvasGroup>()->interactable = false; }, true, 0, 0,
         true},
        {"a group that lets the pointer through",
         [](RoutingRig& r) { r.panel->GetGameObject().AddComponent<CanvasGroup>()->blocksRaycasts = false; }, true, 0,
         1, false},
        {"a picture that is no raycast target",
         [](RoutingRig& r) { r.button->GetGameObject().GetComponent<Graphic>()->raycastTarget = false; }, true, 0, 1,
         false},
        {"a hidden button", [](RoutingRig& r) { r.button->GetGameObject().SetActive(false); }, true, 0, 1, false},
    };
    for (const RoutingCase& c : cases) {
        for (const bool interfaceSystemFirst : {true, false}) {
            SCOPED_TRACE(interfaceSystemFirst ? "interface system first" : "collider system first");
            RoutingRig rig(interfaceSystemFirst);
            c.setUp(rig);
            rig.fixture.Step();
            const Vector2 point = c.onButton ? rig.CentreOf("Play") : rig.Empty();
            rig.script.Press(point);
            rig.fixture.Step();
            EXPECT_EQ(rig.ui->IsPointerOverInterface(), c.overInterface) << c.name;
            EXPECT_EQ(PointerOverInterface::IsPointerOverInterface(), c.overInterface)
                << c.name << " (the installed query)";
            rig.script.Release();
            rig.fixture.Step();
            EXPECT_EQ(rig.clicks, c.clicks) << c.name;
            EXPECT_EQ(rig.below->presses, c.colliderPresses) << c.name;
        }
    }
}

TEST(PointerRoutingTest, ButtonsArePressedByNameAndByPositionAndTheLaterSiblingIsOnTop) {
    RoutingRig rig;
    int backClicks = 0, frontClicks = 0;
    rig.AddButton("Back", backClicks, {300, 120}, {0, -300});
    rig.AddButton("Front", frontClicks, {300, 120}, {100, -300}); // overlaps Back's right half
    EventRecorder events;
    rig.fixture.Step();

    rig.TapByName("Play");
    EXPECT_EQ(rig.clicks, 1);
    EXPECT_EQ(events.LastArguments("click"), "Play");

    const Vector2 backCentre = rig.CentreOf("Back");
    const float pixelsPerUnit = rig.canvas->ScaleFactor();
    EXPECT_EQ(rig.ui->ObjectAt(backCentre + Vector2(-100.0f * pixelsPerUnit, 0.0f))->name, "Back");
    EXPECT_EQ(rig.ui->ObjectAt(backCentre + Vector2(60.0f * pixelsPerUnit, 0.0f))->name, "Front");
    rig.Tap(backCentre + Vector2(60.0f * pixelsPerUnit, 0.0f));
    EXPECT_EQ(frontClicks, 1);
    EXPECT_EQ(backClicks, 0);
    rig.Tap(backCentre + Vector2(-100.0f * pixelsPerUnit, 0.0f));
    EXPECT_EQ(backClicks, 1);
    EXPECT_EQ(rig.below->presses, 0);
}

TEST(PointerRoutingTest, AClickNeedsTheReleaseOverTheButtonAndAPressOnItStaysOnTheInterface) {
    RoutingRig rig;
    rig.fixture.Step();
    const Vector2 on = rig.CentreOf("Play"), off = rig.Empty();
    rig.Drag(on, off);
    EXPECT_EQ(rig.clicks, 0) << "released beside the button";
    EXPECT_EQ(rig.below->presses, 0);

    // Off and back on before the release: a click.
    rig.script.Press(on);
    rig.fixture.Step();
    rig.script.MoveTo(off);
    rig.fixture.Step();
    EXPECT_TRUE(rig.ui->IsPointerOverInterface()) << "a press that began on the interface stays its own";
    rig.script.MoveTo(on);
    rig.fixture.Step();
    rig.script.Release();
    rig.fixture.Step();
    EXPECT_EQ(rig.clicks, 1);

    // A press beside the interface is the colliders', wherever it goes.
    rig.script.Press(off);
    rig.fixture.Step();
    rig.script.MoveTo(on);
    rig.fixture.Step();
    rig.script.Release();
    rig.fixture.Step();
    EXPECT_EQ(rig.clicks, 1);
    EXPECT_EQ(rig.below->presses, 1);
}

TEST(PointerRoutingTest, ClickListenersAreClearedAndReplacedEvenDuringAClick) {
    RoutingRig rig;
    std::vector<std::string> heard;
    rig.button->onClick.RemoveAllListeners();
    rig.button->onClick.AddListener([&] { heard.push_back("first"); });
    rig.button->onClick.AddListener([&] {
        heard.push_back("second replaces all");
        rig.button->onClick.RemoveAllListeners();
        rig.button->onClick.AddListener([&] { heard.push_back("third"); });
    });
    rig.fixture.Step();
    rig.TapByName("Play");
    // The click that replaced them still ran the listeners it began with.
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "second replaces all"}));
    rig.TapByName("Play");
    EXPECT_EQ(heard.back(), "third");
    EXPECT_EQ(rig.button->onClick.ListenerCount(), 1u);
    EXPECT_EQ(rig.clicks, 0) << "the rig's own counter was removed first";
}

TEST(PointerRoutingTest, AButtonTintsItsGraphicForItsStateAndShrinksWhileHeld) {
    RoutingRig rig;
    Graphic* graphic = rig.button->GetGameObject().GetComponent<Graphic>();
    rig.fixture.Step();
    EXPECT_EQ(graphic->tint, rig.button->normalColor);
    rig.script.Press(rig.CentreOf("Play"));
    rig.fixture.Step(10);
    EXPECT_TRUE(rig.button->IsPressed());
    EXPECT_EQ(graphic->tint, rig.button->pressedColor);
    EXPECT_NEAR(rig.button->GetTransform().LocalScale().x, rig.button->pressedScale, 1e-5f);
    rig.script.Release();
    rig.fixture.Step(10);
    EXPECT_EQ(rig.button->GetTransform().LocalScale().x, 1.0f);
    rig.button->interactable = false;
    rig.fixture.Step();
    EXPECT_EQ(graphic->tint, rig.button->disabledColor);
}

} // namespace
} // namespace quill
