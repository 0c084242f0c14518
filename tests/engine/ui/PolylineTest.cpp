// Polylines as capsules for the shape shader: one turned quad per segment with the capsule in its
// own frame, closing segments, a partly drawn line for traces, points along the line, and
// normalised points that scale with their rect.
#include "engine/ui/Polyline.h"

#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiTestRig.h"

#include <gtest/gtest.h>

#include <vector>

namespace quill {
namespace {

constexpr float Margin = 1.5f; // the antialiased rim beyond a shape's edge

class PolylineRig : public UiRig {
public:
    UiDrawList list;
    Polyline* line = nullptr;
    PolylineRig() : UiRig({1080.0f, 1920.0f}) { // one pixel per canvas unit
        line = Add("Line", {400.0f, 400.0f})->GetGameObject().AddComponent<Polyline>();
        line->width = 10.0f;
    }
    const UiDrawList& Draw() {
        ui->BuildDrawList(list);
        return list;
    }
    /// Centre of the quad `index` in pixels.
    Vector2 QuadCentre(size_t index) const {
        const std::vector<UiVertex>& v = list.Vertices();
        return (v[index * 4].position + v[index * 4 + 2].position) * 0.5f;
    }
};

TEST(PolylineTest, EachSegmentIsACapsuleTurnedAlongIt) {
    PolylineRig rig;
    const std::vector<Vector2> points{{-100.0f, 0.0f}, {100.0f, 0.0f}, {100.0f, 50.0f}};
    rig.line->SetPoints(points);
    rig.line->glowSize = 6.0f;
    rig.line->glowColor = Color::White();
    const UiDrawList& list = rig.Draw();
    ASSERT_EQ(list.QuadCount(), 2u);
    const UiVertex& first = list.Vertices()[0];
    EXPECT_EQ(first.halfSize, Vector2(105.0f, 5.0f)); // half the length plus the cap
    EXPECT_NEAR(first.shape.x, 5.0f, 1e-4f);          // the corner radius makes the capsule
    EXPECT_NEAR(first.local.x, -105.0f - 6.0f - Margin, 1e-3f);
    EXPECT_NEAR(first.position.x, 540.0f - 100.0f - 5.0f - 6.0f - Margin, 1e-3f);
    EXPECT_NEAR(rig.QuadCentre(1).x, 640.0f, 1e-3f); // the upright segment sits at x = 100
    EXPECT_NEAR(rig.QuadCentre(1).y, 960.0f + 25.0f, 1e-3f);
    // Turned a quarter: its long axis runs up the screen.
    const std::vector<UiVertex>& v = list.Vertices();
    EXPECT_NEAR(glm::length(v[5].position - v[4].position), 2.0f * (25.0f + 5.0f + 6.0f + Margin), 1e-3f);

    rig.line->closed = true;
    EXPECT_EQ(rig.Draw().QuadCount(), 3u);
}

TEST(PolylineTest, ADrawnFractionStopsPartWayAlongTheLine) {
    PolylineRig rig;
    const std::vector<Vector2> points{{0.0f, 0.0f}, {100.0f, 0.0f}, {100.0f, 100.0f}};
    rig.line->SetPoints(points);
    EXPECT_FLOAT_EQ(rig.line->Length(), 200.0f);
    EXPECT_EQ(rig.line->PointAt(0.75f), Vector2(100.0f, 50.0f));
    EXPECT_EQ(rig.line->PointAt(2.0f), Vector2(100.0f, 100.0f));

    rig.line->drawnFraction = 0.25f;
    ASSERT_EQ(rig.Draw().QuadCount(), 1u);
    EXPECT_FLOAT_EQ(rig.list.Vertices()[0].halfSize.x, 25.0f + 5.0f);
    rig.line->drawnFraction = 0.75f;
    EXPECT_EQ(rig.Draw().QuadCount(), 2u);
    rig.line->drawnFraction = 0.0f;
    EXPECT_EQ(rig.Draw().QuadCount(), 0u);

    rig.line->closed = true;
    EXPECT_NEAR(rig.line->Length(), 200.0f + 100.0f * std::sqrt(2.0f), 1e-3f);
}

TEST(PolylineTest, NormalisedPointsScaleWithTheRectsSmallerSideAndBadPointsDoNotSpread) {
    PolylineRig rig;
    rig.line->GetGameObject().GetComponent<RectTransform>()->SetSizeDelta({300.0f, 200.0f});
    rig.line->normalized = true;
    const std::vector<Vector2> points{{-0.5f, 0.0f}, {0.5f, 0.0f}, {std::nanf(""), 1e30f * 1e30f}};
    rig.line->SetPoints(points);
    rig.line->closed = false;
    rig.line->drawnFraction = 1.0f;
    const UiDrawList& list = rig.Draw();
    ASSERT_EQ(list.QuadCount(), 2u);
    EXPECT_FLOAT_EQ(list.Vertices()[0].halfSize.x, 100.0f + 5.0f); // 200 units wide, not 300
    for (const UiVertex& vertex : list.Vertices())
        EXPECT_TRUE(std::isfinite(vertex.position.x) && std::isfinite(vertex.position.y));

    const std::vector<Vector2> dot{{0.0f, 0.0f}};
    rig.line->SetPoints(dot);
    ASSERT_EQ(rig.Draw().QuadCount(), 1u); // a single point is a dot
    EXPECT_EQ(rig.list.Vertices()[0].halfSize, Vector2(5.0f, 5.0f));
}

} // namespace
} // namespace quill
