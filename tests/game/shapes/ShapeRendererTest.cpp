/*
 * Checks how ShapeRenderer turns a list of points into pooled child pieces, with a joint at each
 * point and, for solid lines, a segment between neighbours. Setting points marks the renderer
 * dirty and the next scene step rebuilds it once; DrawShape rebuilds immediately, which some tests
 * use instead of stepping. The fixture counts the pieces built, so reuse can be told from
 * creation. SegmentEnd turns a piece's transform back into end points that can be compared with
 * the input.
 */
#include "game/shapes/ShapeRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/null/NullRenderSystem.h"
#include "game/scene/ShapePieces.h"
#include "game/shapes/ShapeTestSupport.h"
#include "support/SceneFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace quill {
namespace {

class ShapeRendererTest : public testing::Test {
protected:
    SceneFixture fixture;
    PieceCounter counter;
    MaterialPtr material = std::make_shared<Material>();
    GameObject* object = fixture.CreateObject("Outline");
    // Members are initialised in declaration order and MakeRenderer uses counter, material and
    // object, so this one has to stay below them.
    ShapeRenderer* renderer = MakeRenderer();

    ShapeRenderer* MakeRenderer() {
        object->AddComponent<MeshFilter>();
        object->AddComponent<MeshRenderer>()->SetSharedMaterial(material);
        auto* made = object->AddComponent<ShapeRenderer>();
        UseCountedPieces(*made, counter, material);
        return made;
    }

    size_t Joints() const { return renderer->GetJointObjects().size(); }
    GameObject* Joint(size_t i) const { return renderer->GetJointObjects()[i]; }
    GameObject* Segment(size_t i) const { return renderer->GetShapeObjects()[i]; }
};

// Where a segment template spanning −1..+1 along its local y reaches after placement.
Vector3 SegmentEnd(const GameObject& segment, float side) {
    // The template is two units long, so the y scale is half the segment's length. Position (0, 1,
    // 0) with y scale 1 and no turn gives the ends (0, 0, 0) and (0, 2, 0).
    const Transform& transform = segment.GetTransform();
    return transform.LocalPosition() + transform.LocalRotation() * Vector3(0.0f, side * transform.LocalScale().y, 0.0f);
}

TEST_F(ShapeRendererTest, PieceLayoutOfShortPolylines) {
    struct Case {
        const char* name;
        std::vector<Vector3> points;
    };
    const Case cases[] = {
        {"empty", {}},
        {"one point", {{1, 2, 0}}},
        {"two equal points", {{1, 1, 0}, {1, 1, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        renderer->SetPoints(c.points);
        fixture.Step();
        ASSERT_EQ(Joints(), c.points.size());
        ASSERT_EQ(renderer->GetShapeObjects().size(), c.points.size());
        // n points give n joints and n - 1 segments, so 2n - 1 active children; for no points that
        // formula would give -1, hence the separate case.
        EXPECT_EQ(ActiveChildren(*object), c.points.empty() ? 0 : 2 * static_cast<int>(c.points.size()) - 1);
        if (c.points.empty())
            continue;
        EXPECT_TRUE(Near(Joint(0)->GetTransform().LocalScale(), renderer->startJointScale));
        EXPECT_EQ(Segment(c.points.size() - 1), nullptr) << "the last segment slot stays empty";
    }
    // The two equal points: a second joint of the usual size and a segment of zero length.
    EXPECT_TRUE(Near(Joint(1)->GetTransform().LocalScale(), renderer->jointScale));
    ASSERT_NE(Segment(0), nullptr);
    EXPECT_EQ(Segment(0)->GetTransform().LocalScale().y, 0.0f);
    // Equal points have no direction to turn to, so the rotation stays at identity.
    EXPECT_TRUE(Math::Equal(Segment(0)->GetTransform().LocalRotation(), Math::Identity()));
}

TEST_F(ShapeRendererTest, ThreePointPolylineSegmentsReachFromPointToPoint) {
    const std::vector<Vector3> points = {{0, 0, 0}, {0, 2, 0}, {3, -2, 0}};
    renderer->SetPoints(points);
    fixture.Step();
    ASSERT_EQ(Joints(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_TRUE(Near(Joint(i)->GetTransform().LocalPosition(), points[i]));
        EXPECT_EQ(Joint(i)->Parent(), object);
    }
    EXPECT_TRUE(Near(Joint(2)->GetTransform().LocalScale(), renderer->jointScale));

    const GameObject& first = *Segment(0);
    EXPECT_TRUE(Near(first.GetTransform().LocalPosition(), {0, 1, 0}));
    EXPECT_TRUE(Near(first.GetTransform().LocalScale(), {0.1f, 1.0f, 0.3f}));
    EXPECT_TRUE(Math::Equal(first.GetTransform().LocalRotation(), Math::Identity()));

    // From (0, 2) to (3, -2) the difference is (3, -4) with length 5. That gives the midpoint
    // (1.5, 0), the y scale 2.5 and the direction (0.6, -0.8).
    const GameObject& second = *Segment(1);
    EXPECT_TRUE(Near(second.GetTransform().LocalPosition(), {1.5f, 0, 0}));
    EXPECT_TRUE(Near(second.GetTransform().LocalScale(), {0.1f, 2.5f, 0.3f}));
    EXPECT_TRUE(Near(second.GetTransform().LocalRotation() * Vector3(0, 1, 0), {0.6f, -0.8f, 0}));
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_TRUE(Near(SegmentEnd(*Segment(i), -1.0f), points[i]));
        EXPECT_TRUE(Near(SegmentEnd(*Segment(i), +1.0f), points[i + 1]));
    }
    for (GameObject* piece : {Joint(0), Segment(1)})
        EXPECT_EQ(piece->GetComponent<MeshRenderer>()->GetSharedMaterial(), material);
}

TEST_F(ShapeRendererTest, SegmentsTurnTheirUpAxisAlongEveryDirection) {
    // Straight down is the delicate case: it is exactly opposite to the up axis, where the
    // shortest turn has no single axis. The last two directions leave the xy plane.
    const Vector3 directions[] = {{0, -3, 0}, {-1, -1, 0}, {2, 0, 0}, {-2, 0.5f, 0}, {0, 0, 1}, {1, 1, 1}};
    for (const Vector3& direction : directions) {
        SCOPED_TRACE(Math::ToText(direction));
        const Vector3 start(1, 1, 0);
        renderer->SetPoints({start, start + direction});
        renderer->DrawShape();
        EXPECT_TRUE(Near(Segment(0)->GetTransform().LocalRotation() * Vector3(0, 1, 0), glm::normalize(direction)));
        EXPECT_TRUE(Near(SegmentEnd(*Segment(0), +1.0f), start + direction));
    }
}

TEST_F(ShapeRendererTest, ChangesRebuildOnceInTheNextFrame) {
    renderer->SetPoints({{0, 0, 0}, {1, 0, 0}});
    EXPECT_EQ(Joints(), 0u) << "nothing is built before the frame";
    fixture.Step();
    renderer->SetPoint(1, {2, 0, 0});
    renderer->AddPoint({2, 2, 0});
    // This overwrites the point just added, before anything was built from it; the single rebuild
    // must show (3, 3), not (2, 2).
    renderer->SetPoint(2, {3, 3, 0});
    EXPECT_TRUE(renderer->IsDirty());
    EXPECT_EQ(Joints(), 2u);
    fixture.Step();
    EXPECT_FALSE(renderer->IsDirty());
    ASSERT_EQ(Joints(), 3u);
    EXPECT_TRUE(Near(Joint(2)->GetTransform().LocalPosition(), {3, 3, 0}));
    EXPECT_TRUE(Near(Joint(1)->GetTransform().LocalPosition(), {2, 0, 0}));
}

TEST_F(ShapeRendererTest, AddPointWithoutPositionDoesNotRedraw) {
    renderer->SetPoints({{0, 0, 0}, {1, 0, 0}});
    fixture.Step();
    // The new point is stored as zero at once, but the pieces stay at two joints until another
    // change marks the renderer dirty.
    renderer->AddPoint();
    EXPECT_FALSE(renderer->IsDirty());
    fixture.Step();
    EXPECT_EQ(Joints(), 2u);
    EXPECT_EQ(renderer->GetNumPoints(), 3);
    EXPECT_TRUE(Near(renderer->GetPoint(2), {0, 0, 0}));
    EXPECT_TRUE(Near(*renderer->GetNextPoint(1), {0, 0, 0}));
    EXPECT_FALSE(renderer->GetNextPoint(2).has_value());
    renderer->SetPoint(2, {5, 0, 0});
    fixture.Step();
    EXPECT_EQ(Joints(), 3u);
}

TEST_F(ShapeRendererTest, SetPointsHoldsTheCallersListItself) {
    auto list = std::make_shared<std::vector<Vector3>>(std::vector<Vector3>{{0, 0, 0}, {1, 0, 0}});
    renderer->SetPoints(list);
    fixture.Step();
    (*list)[1] = {4, 0, 0};
    EXPECT_TRUE(Near(renderer->GetPoint(1), {4, 0, 0}));
    // A write to the vector itself goes past the renderer and cannot mark it dirty, so the rebuild
    // is asked for directly.
    renderer->DrawShape();
    EXPECT_TRUE(Near(Joint(1)->GetTransform().LocalPosition(), {4, 0, 0}));

    renderer->SetPoint(0, {-1, 0, 0}); // written into the caller's list, as handed over
    EXPECT_TRUE(Near((*list)[0], {-1, 0, 0}));
    renderer->AddPoint({9, 9, 0}); // growing gives the renderer a list of its own
    EXPECT_EQ(list->size(), 2u);
    EXPECT_EQ(renderer->GetNumPoints(), 3);
    EXPECT_NE(renderer->GetPointList(), list);
}

TEST_F(ShapeRendererTest, PiecesArePooledAcrossRebuildsAndClears) {
    const auto& drawn = fixture.GetScene().AddSystem<NullRenderSystem>();
    std::vector<Vector3> five = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 0}};
    renderer->SetPoints(five);
    fixture.Step();
    // Five points make 5 joints and 4 segments.
    EXPECT_EQ(counter.built, 9);
    EXPECT_EQ(drawn.LastFrameStats().meshRenderers, 9);
    for (int frame = 0; frame < 5; ++frame) {
        renderer->SetPoint(4, {0.1f * frame, 0, 0});
        fixture.Step();
    }
    EXPECT_EQ(counter.built, 9) << "same size: pieces move, none is made";

    renderer->SetPoints({{0, 0, 0}, {1, 0, 0}});
    fixture.Step();
    // Two points need 2 joints and 1 segment; the other six pieces stay as inactive children,
    // ready for reuse.
    EXPECT_EQ(ActiveChildren(*object), 3);
    EXPECT_EQ(object->ChildCount(), 9);
    EXPECT_EQ(drawn.LastFrameStats().meshRenderers, 3) << "surplus pieces are not drawn";

    renderer->ClearShapes();
    EXPECT_EQ(ActiveChildren(*object), 0) << "cleared pieces disappear at once";
    EXPECT_TRUE(renderer->GetJointObjects().empty());
    EXPECT_TRUE(renderer->GetShapeObjects().empty());
    fixture.Step();
    EXPECT_EQ(drawn.LastFrameStats().meshRenderers, 0);

    five.push_back({2, 2, 0});
    renderer->SetPoints(five);
    fixture.Step();
    EXPECT_EQ(ActiveChildren(*object), 11);
    // Six points need 6 + 5 = 11 pieces, and nine of them come from the pool even though
    // ClearShapes emptied the lists in between.
    EXPECT_EQ(counter.built, 11) << "only the sixth joint and fifth segment are new";
}

TEST_F(ShapeRendererTest, CombineShapesMergesTheActivePiecesIntoTheOwnMesh) {
    renderer->SetPoints({{0, 0, 0}, {0, 2, 0}, {2, 2, 0}});
    renderer->DrawShape();
    renderer->CombineShapes();
    // Each piece contributes all its vertices; nothing is welded where joints and segments meet.
    const size_t expected =
        3 * ShapePieces::JointMesh()->Vertices().size() + 2 * ShapePieces::SegmentMesh()->Vertices().size();
    EXPECT_EQ(renderer->GetMesh()->Vertices().size(), expected);
    EXPECT_TRUE(object->ActiveSelf());
    // The merged pieces are switched off while the object itself stays active, so the shape is not
    // present twice.
    EXPECT_EQ(ActiveChildren(*object), 0);
    // The far joint reaches 0.1 past (2, 2); the start joint is the thickest in z.
    EXPECT_TRUE(Near(renderer->GetMesh()->BoundsMax(), {2.1f, 2.1f, 0.25f}));
}

} // namespace
} // namespace quill

namespace quill {
namespace {

// Dashes: the pattern runs on along the whole polyline (a corner splits a dash in two), every
// dash lies on its segment, the covered length is what the pattern gives, a very long polyline
// stops at the dash limit and switching dashes off draws whole segments again.
TEST_F(ShapeRendererTest, DashedPolylinesRunOnePatternAlongTheirWholeLength) {
    renderer->dashLength = 0.2f;
    renderer->dashGap = 0.12f;
    const float period = 0.32f;
    struct Case {
        const char* name;
        std::vector<Vector3> points;
        size_t dashes;
    };
    // In the first case 1.55 holds four whole periods (1.28), and the remaining 0.27 fits a fifth
    // full dash and part of a gap. In the last, the corner at 0.3 falls into the gap from 0.2 to
    // 0.32, so no dash is split.
    const Case cases[] = {
        {"a straight line ending in a gap", {{0, 0, 0}, {1.55f, 0, 0}}, 5},
        // The corner at 0.5 lies 0.18 into the second dash, which goes on round it for 0.02.
        {"a corner inside a dash", {{0, 0, 0}, {0.5f, 0, 0}, {0.5f, 0.5f, 0}}, 4},
        {"a zero-length segment in the middle", {{0, 0, 0}, {0.3f, 0, 0}, {0.3f, 0, 0}, {0.3f, 0.3f, 0}}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        renderer->SetPoints(c.points);
        fixture.Step();
        float length = 0.0f;
        for (size_t i = 0; i + 1 < c.points.size(); ++i)
            length += glm::length(c.points[i + 1] - c.points[i]);
        // Each whole period covers 0.2 and the rest covers at most one dash. A length of 1.0 gives
        // 3 × 0.2 + min(0.2, 0.04) = 0.64.
        const float expected = std::floor(length / period) * 0.2f + std::min(0.2f, std::fmod(length, period));
        float covered = 0.0f;
        size_t dashes = 0;
        for (int i = 0; i < object->ChildCount(); ++i) {
            GameObject* piece = object->Child(i);
            // Pooled pieces from earlier cases remain as inactive children, so only active ones
            // count, and the name keeps the joints out.
            if (!piece->ActiveSelf() || piece->name != "ShapeSegment")
                continue;
            const float dash = 2.0f * piece->GetTransform().LocalScale().y;
            EXPECT_LE(dash, 0.2f + 1e-4f);
            covered += dash;
            ++dashes;
            // Both ends on the polyline: on one of its segments' lines, within its span.
            for (float side : {-1.0f, 1.0f}) {
                const Vector3 end = SegmentEnd(*piece, side);
                bool onLine = false;
                for (size_t s = 0; s + 1 < c.points.size(); ++s) {
                    const Vector3 a = c.points[s], b = c.points[s + 1];
                    const float span = glm::length(b - a);
                    // A point lies on a segment when its distances to both ends add up to the
                    // segment's length. Zero-length segments are skipped because they have no span
                    // to lie on.
                    if (span > 0.0f && std::abs(glm::length(end - a) + glm::length(b - end) - span) < 1e-4f)
                        onLine = true;
                }
                EXPECT_TRUE(onLine) << Math::ToText(end);
            }
        }
        // Counting the two halves of a dash split by a corner as one.
        EXPECT_EQ(dashes - (std::string(c.name) == "a corner inside a dash" ? 1 : 0), c.dashes);
        EXPECT_NEAR(covered, expected, 1e-4f);
        EXPECT_EQ(Joints(), c.points.size()) << "corners keep their joints";
    }

    renderer->SetPoints(std::vector<Vector3>{{0, 0, 0}, {1000.0f, 0, 0}});
    fixture.Step();
    // At a period of 0.32 this line would take 3125 dashes, so the limit decides the count; the
    // two extra children are the end joints.
    EXPECT_EQ(ActiveChildren(*object), static_cast<int>(ShapeRenderer::MaxDashes) + 2);

    // A dash length of zero alone switches dashes off; the gap keeps its value.
    renderer->dashLength = 0.0f;
    renderer->SetPoints(std::vector<Vector3>{{0, 0, 0}, {1.6f, 0, 0}});
    fixture.Step();
    EXPECT_EQ(ActiveChildren(*object), 3) << "solid again: one segment between two joints";
}

} // namespace
} // namespace quill
