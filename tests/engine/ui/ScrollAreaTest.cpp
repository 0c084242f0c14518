// The scroll area: the content follows a drag, keeps moving after a fling and settles within its
// ends; pulled beyond an end it gives less and springs back; what lies outside the viewport is
// neither hit nor counted visible; and a drag that starts on a button in the list scrolls instead
// of clicking.
#include "engine/ui/ScrollArea.h"

#include "engine/ui/UiTestRig.h"

#include <gtest/gtest.h>

namespace quill {
namespace {

constexpr float RowHeight = 200.0f;
constexpr int Rows = 15; // 3000 units of content in an 800-unit viewport

class ScrollRig : public UiRig {
public:
    ScrollArea* scroll = nullptr;
    RectTransform* content = nullptr;
    int clicks = 0;

    ScrollRig() {
        GameObject& view = AddImage("List", {600, 800})->GetGameObject();
        scroll = view.AddComponent<ScrollArea>();
        content = Add("Content", {0, 0}, {0, 0}, &view);
        content->SetAnchors({0, 1}, {1, 1});
        content->SetPivot({0.5f, 1});
        content->SetSizeDelta({0, RowHeight * Rows});
        content->SetAnchoredPosition({0, 0});
        scroll->content = content;
        for (int i = 0; i < Rows; ++i) {
            Button* row =
                AddButton("Row" + std::to_string(i), clicks, {560, RowHeight - 20}, {0, 0}, &content->GetGameObject());
            RectTransform* rect = row->GetGameObject().GetComponent<RectTransform>();
            rect->Place({0.5f, 1}, {560, RowHeight - 20}, {0, -RowHeight * (static_cast<float>(i) + 0.5f)});
            rect->SetPivot({0.5f, 0.5f});
        }
        fixture.Step();
    }
    /// Canvas units to pixels.
    float Pixels(float units) const { return units * canvas->ScaleFactor(); }
    Vector2 ListCentre() { return CentreOf("List"); }
    /// Steps until the content rests (or 10 s pass); the seconds it took.
    double Settle() {
        double seconds = 0.0;
        while (seconds < 10.0 && (scroll->Velocity() != 0.0f || scroll->ScrollOffset() < 0.0f ||
                                  scroll->ScrollOffset() > scroll->MaxScrollOffset())) {
            fixture.Step();
            seconds += 1.0 / 60.0;
        }
        return seconds;
    }
};

TEST(ScrollAreaTest, AFlingKeepsTheContentMovingThenItSettlesWithinItsEnds) {
    ScrollRig rig;
    EXPECT_EQ(rig.scroll->MaxScrollOffset(), 2200.0f);
    const Vector2 start = rig.ListCentre() - Vector2(0.0f, rig.Pixels(300.0f));
    rig.script.Press(start);
    rig.fixture.Step();
    for (int i = 1; i <= 6; ++i) { // 600 units upwards in 0.1 s
        rig.script.MoveTo(start + Vector2(0.0f, rig.Pixels(100.0f * static_cast<float>(i))));
        rig.fixture.Step();
    }
    EXPECT_NEAR(rig.scroll->ScrollOffset(), 600.0f, 1e-2f) << "the content follows the finger";
    rig.script.Release();
    rig.fixture.Step();
    const float atRelease = rig.scroll->ScrollOffset();
    EXPECT_EQ(rig.clicks, 0) << "a drag that began on a row scrolled instead of clicking";
    EXPECT_GT(rig.scroll->Velocity(), 1000.0f);
    rig.fixture.Step(10);
    EXPECT_GT(rig.scroll->ScrollOffset(), atRelease + 300.0f) << "momentum";
    EXPECT_LT(rig.Settle(), 10.0);
    EXPECT_EQ(rig.scroll->Velocity(), 0.0f);
    EXPECT_GE(rig.scroll->ScrollOffset(), 0.0f);
    EXPECT_LE(rig.scroll->ScrollOffset(), rig.scroll->MaxScrollOffset());

    // Flung hard toward the bottom: it overshoots, springs back and rests exactly at the end.
    const Vector2 low = rig.ListCentre() - Vector2(0.0f, rig.Pixels(350.0f));
    rig.Drag(low, low + Vector2(0.0f, rig.Pixels(700.0f)), 2);
    float furthest = 0.0f;
    for (int frame = 0; frame < 600 && (rig.scroll->Velocity() != 0.0f || frame < 2); ++frame) {
        rig.fixture.Step();
        furthest = std::max(furthest, rig.scroll->ScrollOffset());
    }
    EXPECT_GT(furthest, rig.scroll->MaxScrollOffset());
    rig.Settle();
    EXPECT_EQ(rig.scroll->ScrollOffset(), rig.scroll->MaxScrollOffset());
}

TEST(ScrollAreaTest, PulledBeyondTheTopItGivesLessThanTheDragAndSpringsBack) {
    ScrollRig rig;
    const Vector2 start = rig.ListCentre();
    rig.script.Press(start);
    rig.fixture.Step();
    rig.script.MoveTo(start - Vector2(0.0f, rig.Pixels(400.0f)));
    rig.fixture.Step(3);
    const float pulled = rig.scroll->ScrollOffset();
    EXPECT_LT(pulled, -50.0f);
    EXPECT_GT(pulled, -400.0f) << "the end gives less than the finger moved";
    rig.script.Release();
    rig.fixture.Step();
    EXPECT_LT(rig.Settle(), 1.0);
    EXPECT_EQ(rig.scroll->ScrollOffset(), 0.0f);
}

TEST(ScrollAreaTest, OnlyRowsInsideTheViewportAreVisibleOrHitAndATapClicksARow) {
    ScrollRig rig;
    rig.scroll->SetScrollOffset(1000.0f);
    rig.fixture.Step();
    const Vector2 range = rig.scroll->VisibleRange();
    EXPECT_EQ(range, Vector2(1000.0f, 1800.0f));
    auto rowRect = [&](int i) {
        return rig.fixture.GetScene().FindObject("Row" + std::to_string(i))->GetComponent<RectTransform>();
    };
    EXPECT_FALSE(rig.scroll->IsVisible(*rowRect(3))); // 600..800
    EXPECT_TRUE(rig.scroll->IsVisible(*rowRect(5)));  // 1000..1200
    EXPECT_TRUE(rig.scroll->IsVisible(*rowRect(8)));  // 1600..1800
    EXPECT_FALSE(rig.scroll->IsVisible(*rowRect(9))); // 1800..2000

    // Row 9 lies just below the viewport, where the screen shows what is behind the list.
    const Vector2 belowList = rig.CentreOf("Row9");
    EXPECT_EQ(rig.ui->ObjectAt(belowList), nullptr) << "clipped rows are not hit";
    rig.Tap(rig.CentreOf("Row6"));
    EXPECT_EQ(rig.clicks, 1);
    EXPECT_EQ(rig.scroll->ScrollOffset(), 1000.0f) << "a tap does not scroll";
    rig.scroll->SetScrollOffset(1e6f);
    EXPECT_EQ(rig.scroll->ScrollOffset(), rig.scroll->MaxScrollOffset());
}

} // namespace
} // namespace quill
