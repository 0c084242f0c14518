// Layout: rects against their parent's by anchors, pivot, size and position; the canvas scaled to
// screens of other shapes so the reference stays whole; the safe area; scale animations about the
// pivot; and the cache that lays a rect out again only when it or its parent changed.
#include "engine/ui/RectTransform.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/UiTestRig.h"

#include <gtest/gtest.h>

namespace quill {
namespace {

// Compares the lower corner and the size, not two corners. The checks are non-fatal, so one bad
// case still lets the rest of the table run, and `what` tells which case failed.
void ExpectRect(const UiRect& rect, Vector2 min, Vector2 size, const std::string& what) {
    EXPECT_NEAR(rect.min.x, min.x, 1e-3f) << what;
    EXPECT_NEAR(rect.min.y, min.y, 1e-3f) << what;
    EXPECT_NEAR(rect.size.x, size.x, 1e-3f) << what;
    EXPECT_NEAR(rect.size.y, size.y, 1e-3f) << what;
}

struct AnchorCase {
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, sizeDelta, position;
    Vector2 min, size; // expected, in a 1080 × 1920 parent from (0, 0)
};

TEST(LayoutTest, AnchorsPivotSizeAndPositionPlaceTheRectInItsParent) {
    // Size is the anchor span times the parent plus sizeDelta, and the pivot lands on the anchor
    // point plus position. "stretched across" is 1080 - 100 = 980 wide with its pivot at x = 540,
    // so it starts at 540 - 490 = 50. "top right, inset" has its pivot at (1060, 1890), so it
    // starts at (860, 1810).
    const AnchorCase cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {300, 100}, {0, 0}, {390, 910}, {300, 100}},
        {"top right, inset", {1, 1}, {1, 1}, {1, 1}, {200, 80}, {-20, -30}, {860, 1810}, {200, 80}},
        {"bottom left", {0, 0}, {0, 0}, {0, 0}, {50, 60}, {10, 20}, {10, 20}, {50, 60}},
        {"pivot at its top-left", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 1}, {100, 100}, {0, 0}, {540, 860}, {100, 100}},
        {"stretched across", {0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {-100, 200}, {0, 0}, {50, 860}, {980, 200}},
        {"lower third", {0, 0}, {1, 1.0f / 3.0f}, {0.5f, 0}, {0, 0}, {0, 40}, {0, 40}, {1080, 640}},
    };
    UiRig rig;
    for (const AnchorCase& c : cases) {
        RectTransform* rect = rig.Add(c.name, {1, 1});
        rect->SetAnchors(c.anchorMin, c.anchorMax);
        rect->SetPivot(c.pivot);
        rect->SetSizeDelta(c.sizeDelta);
        rect->SetAnchoredPosition(c.position);
        // No Layout() call comes between the setters and this read, so GetRect() has to account
        // for them by itself.
        ExpectRect(rect->GetRect(), c.min, c.size, c.name);
    }
}

TEST(LayoutTest, StretchWithMarginsFillsTheParentAndChildrenFollowIt) {
    UiRig rig;
    RectTransform* panel = rig.Add("Panel", {1, 1});
    // Margins run left, bottom, right, top: the width is 1080 - 10 - 30 = 1040 and the height 1920
    // - 20 - 40 = 1860.
    panel->Stretch({10, 20, 30, 40});
    ExpectRect(panel->GetRect(), {10, 20}, {1040, 1860}, "panel");
    RectTransform* corner = rig.Add("Corner", {1, 1}, {0, 0}, &panel->GetGameObject());
    corner->Place({1, 0}, {100, 50});
    // Rects are in canvas space, not relative to the parent: the panel's right edge is at 10 +
    // 1040 = 1050, so the child starts at 950, and its y is the panel's own 20.
    ExpectRect(corner->GetRect(), {950, 20}, {100, 50}, "bottom-right child");
    // The same margins with the pivot elsewhere give the same rect.
    panel->SetPivot({0, 1});
    // Stretch() has to derive the position from the current pivot: (-10, -10) for the centred
    // pivot before, (10, -40) for this one.
    panel->Stretch({10, 20, 30, 40});
    ExpectRect(panel->GetRect(), {10, 20}, {1040, 1860}, "panel, pivot at top-left");
}

// `scale` is pixels per canvas unit, so rootSize is the screen size divided by it.
struct ScreenCase {
    const char* name;
    Vector2 screen;
    Canvas::ScaleModeEnum mode;
    float scale;
    Vector2 rootSize; // canvas units
};

TEST(LayoutTest, TheCanvasScalesToTheScreenKeepingTheReferenceWhole) {
    using Mode = Canvas::ScaleModeEnum;
    // The reference is 1080 × 1920. FitReference takes the smaller of the two ratios: "narrow" has
    // 540 / 1080 = 0.5 and 1920 / 1920 = 1, so the scale is 0.5 and the root grows to 3840 high.
    // The Match modes follow one side and may leave less than the reference on the other, as 1080
    // / 1.25 = 864 shows.
    const ScreenCase cases[] = {
        {"the reference's shape, smaller", {720, 1280}, Mode::FitReference, 2.0f / 3.0f, {1080, 1920}},
        {"a taller phone", {1080, 2400}, Mode::FitReference, 1.0f, {1080, 2400}},
        {"a wider screen", {1600, 1920}, Mode::FitReference, 1.0f, {1600, 1920}},
        {"narrow", {540, 1920}, Mode::FitReference, 0.5f, {1080, 3840}},
        {"matching height on a tall phone", {1080, 2400}, Mode::MatchHeight, 1.25f, {864, 1920}},
        {"matching width on a wide screen", {1600, 1920}, Mode::MatchWidth, 1600.0f / 1080.0f, {1080, 1296}},
    };
    for (const ScreenCase& c : cases) {
        UiRig rig(c.screen);
        rig.canvas->scaleMode = c.mode;
        RectTransform* corner = rig.Add("TopRight", {200, 100});
        corner->Place({1, 1}, {200, 100});
        rig.ui->Layout();
        EXPECT_NEAR(rig.canvas->ScaleFactor(), c.scale, 1e-5f) << c.name;
        ExpectRect(rig.canvas->RootRect(), {0, 0}, c.rootSize, c.name);
        // A corner widget sits in the screen's corner, at the scale's size.
        const UiRect pixels = corner->ScreenRect();
        EXPECT_NEAR(pixels.Max().x, c.screen.x, 1e-2f) << c.name;
        EXPECT_NEAR(pixels.Max().y, c.screen.y, 1e-2f) << c.name;
        EXPECT_NEAR(pixels.size.x, 200.0f * c.scale, 1e-2f) << c.name;
    }
}

TEST(LayoutTest, ChildrenLayOutInTheSafeAreaUnlessTheCanvasSaysOtherwise) {
    UiRig rig({1080, 2400});
    // Insets are screen pixels in the order left, bottom, right, top.
    rig.ui->SetSafeArea({0, 60, 0, 120}); // a gesture bar below, a notch above
    RectTransform* top = rig.Add("TopBar", {1, 1});
    top->SetAnchors({0, 1}, {1, 1});
    top->SetPivot({0.5f, 1});
    top->SetSizeDelta({0, 100});
    rig.ui->Layout();
    // The scale stays 1 because the width is the tighter fit. The root loses 60 below and 120
    // above, leaving 2220, so its top is at 2280 and the 100-high bar starts at 2180.
    ExpectRect(rig.canvas->RootRect(), {0, 60}, {1080, 2220}, "safe root");
    ExpectRect(top->ScreenRect(), {0, 2180}, {1080, 100}, "below the notch");

    rig.canvas->respectSafeArea = false;
    rig.ui->Layout();
    ExpectRect(top->ScreenRect(), {0, 2300}, {1080, 100}, "under the notch");

    // Side insets narrow the area, and the reference is fitted into what is left.
    rig.canvas->respectSafeArea = true;
    rig.ui->SetScreenSize(720, 1280);
    rig.ui->SetSafeArea({36, 0, 36, 0});
    rig.ui->Layout();
    // 720 - 72 = 648 pixels remain across, and 648 / 1080 = 0.6 is below 1280 / 1920, so the width
    // decides. The root is in canvas units, which turns the 36-pixel inset into 36 / 0.6 = 60.
    EXPECT_NEAR(rig.canvas->ScaleFactor(), 0.6f, 1e-5f);
    ExpectRect(rig.canvas->RootRect(), {60, 0}, {1080, 1280 / 0.6f}, "fitted between the side insets");
    EXPECT_NEAR(top->ScreenRect().min.x, 36.0f, 1e-3f);
    EXPECT_NEAR(top->ScreenRect().Max().x, 720.0f - 36.0f, 1e-3f);
}

TEST(LayoutTest, AScaledPanelShrinksWithItsChildrenAboutItsPivotWithoutMovingTheirLayout) {
    UiRig rig({1080, 1920}); // one pixel per canvas unit
    RectTransform* panel = rig.Add("Panel", {400, 200}, {100, 0});
    RectTransform* child = rig.Add("Child", {100, 100}, {150, 50}, &panel->GetGameObject());
    panel->GetTransform().SetLocalScale({0.5f, 0.5f, 1.0f});
    rig.ui->Layout();
    // GetRect() leaves the local scale out, while ScreenRect() applies it about the pivot, here
    // the centre (640, 960).
    ExpectRect(panel->GetRect(), {440, 860}, {400, 200}, "panel layout");
    ExpectRect(panel->ScreenRect(), {540, 910}, {200, 100}, "panel drawn");
    // The child's centre (790, 1010) pulled halfway to the panel's centre (640, 960).
    ExpectRect(child->ScreenRect(), {690, 960}, {50, 50}, "child drawn");
    // The inverse of the drawing scale: (715, 985) is (75, 25) from the panel's pivot, and
    // dividing by 0.5 gives (150, 50), the child's centre in the layout. Hit tests on a scaled
    // panel depend on this direction being right.
    const Vector2 inLayout = child->ScreenToLayout({715, 985});
    EXPECT_NEAR(inLayout.x, 790.0f, 1e-3f);
    EXPECT_NEAR(inLayout.y, 1010.0f, 1e-3f);
}

TEST(LayoutTest, ARectIsLaidOutAgainOnlyWhenItOrItsParentChanged) {
    UiRig rig;
    RectTransform* panel = rig.Add("Panel", {600, 600});
    RectTransform* child = rig.Add("Child", {100, 100}, {0, 0}, &panel->GetGameObject());
    RectTransform* sibling = rig.Add("Sibling", {100, 100}, {0, -500});
    // Lets the first layouts happen before the versions are read, so later differences come from
    // the changes made below.
    rig.fixture.Step(3);
    const uint64_t panelVersion = panel->LayoutVersion(), childVersion = child->LayoutVersion();
    const uint64_t siblingVersion = sibling->LayoutVersion();
    rig.fixture.Step(3);
    EXPECT_EQ(panel->LayoutVersion(), panelVersion) << "nothing changed";
    EXPECT_EQ(child->LayoutVersion(), childVersion);

    panel->SetAnchoredPosition({0, 200});
    rig.fixture.Step();
    // Checks that the version grew, not by how much, so the number of layouts a change causes is
    // left open.
    EXPECT_GT(panel->LayoutVersion(), panelVersion);
    EXPECT_GT(child->LayoutVersion(), childVersion) << "the child moves with its parent";
    EXPECT_EQ(sibling->LayoutVersion(), siblingVersion) << "the sibling stays";
    ExpectRect(child->GetRect(), {490, 1110}, {100, 100}, "child after the move");

    // Setting what is already there leaves the rect as it is.
    const uint64_t settled = child->LayoutVersion();
    child->SetSizeDelta({100, 100});
    rig.fixture.Step();
    EXPECT_EQ(child->LayoutVersion(), settled);
}

} // namespace
} // namespace quill
