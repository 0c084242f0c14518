// Mirroring a layout: every child lands where its mirror image is, corner-anchored, centred and
// stretched ones alike; the children's own contents keep their places within them; mirroring
// twice gives the layout back.
#include "engine/ui/LayoutMirror.h"

#include "engine/ui/UiTestRig.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quill {
namespace {

// Screen rects are recorded before the mirror is added, compared with their reflections about the
// panel's middle, then compared with themselves once mirroring is switched off.
TEST(LayoutMirrorTest, ChildrenTradeSidesAboutTheMiddleAndComeBack) {
    UiRig rig;
    RectTransform* panel = rig.Add("Panel", {900, 600});
    struct Child {
        const char* name;
        Vector2 anchorMin, anchorMax, pivot, size, position;
    };
    const std::vector<Child> children = {
        {"TopLeft", {0, 1}, {0, 1}, {0, 1}, {200, 100}, {40, -40}},
        {"TopRight", {1, 1}, {1, 1}, {1, 1}, {120, 120}, {-30, -30}},
        {"OffCentre", {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {300, 80}, {60, -20}},
        {"Stretched", {0.1f, 0}, {0.4f, 0.2f}, {0.5f, 0.5f}, {0, 0}, {10, 0}},
    };
    for (const Child& c : children) {
        RectTransform* rect = rig.Add(c.name, c.size, {}, &panel->GetGameObject());
        rect->SetAnchors(c.anchorMin, c.anchorMax);
        rect->SetPivot(c.pivot);
        rect->SetSizeDelta(c.size);
        rect->SetAnchoredPosition(c.position);
    }
    // Sits 60 units left of its parent's centre, so if contents were mirrored too the offset would
    // become +60 and the check below would fail.
    RectTransform* inner = rig.Add("Inner", {50, 50}, {-60, 0}, rig.fixture.GetScene().FindObject("TopLeft"));
    // Lays out before reading, so that ScreenRect() reflects the latest change. The name must
    // exist in the scene, because the result is dereferenced at once.
    auto rectOf = [&](const char* name) {
        rig.ui->Layout();
        return rig.fixture.GetScene().FindObject(name)->GetComponent<RectTransform>()->ScreenRect();
    };
    const float middle = [&] {
        rig.ui->Layout();
        return panel->ScreenRect().Center().x;
    }();
    std::vector<UiRect> before;
    for (const Child& c : children)
        before.push_back(rectOf(c.name));
    const float innerFromParent = rectOf("Inner").Center().x - rectOf("TopLeft").Center().x;

    auto* mirror = panel->GetGameObject().AddComponent<LayoutMirror>();
    mirror->SetMirrored(true);
    for (size_t i = 0; i < children.size(); ++i) {
        const UiRect after = rectOf(children[i].name);
        // The distance from the middle changes sign. In canvas units the panel spans -450 to 450:
        // TopLeft starts at -450 + 40 = -410, has its centre at -310 and must land at 310.
        EXPECT_NEAR(after.Center().x - middle, middle - before[i].Center().x, 0.5f) << children[i].name;
        EXPECT_NEAR(after.size.x, before[i].size.x, 0.5f) << children[i].name;
        EXPECT_NEAR(after.min.y, before[i].min.y, 0.5f) << children[i].name;
    }
    EXPECT_NEAR(rectOf("Inner").Center().x - rectOf("TopLeft").Center().x, innerFromParent, 0.5f)
        << "contents are not mirrored";
    // An implementation that flipped on every call would be mirrored after these two calls, and
    // the loop below would catch it.
    mirror->SetMirrored(true); // again: nothing more happens
    mirror->SetMirrored(false);
    for (size_t i = 0; i < children.size(); ++i) {
        EXPECT_NEAR(rectOf(children[i].name).min.x, before[i].min.x, 0.01f) << children[i].name;
    }
    EXPECT_EQ(inner->AnchoredPosition(), Vector2(-60, 0));
}

} // namespace
} // namespace quill
