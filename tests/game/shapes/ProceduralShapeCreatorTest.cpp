/*
 * Recomputes, from the same shared Random generator, what a seed must produce, and compares it
 * with the points, colours and components of a drawn shape. Configure gives a creator fixed
 * inputs, while DrawsOf, LastDrawnScale and ExpectedCorner model the seed's draws, the growth
 * animation and the place of a corner. The tests that follow a drawing to its end step the scene
 * until the completion event fires and then read the rig. Random is global and the model reseeds
 * it, so a generator state wanted from the drawing has to be captured before the model runs.
 */
#include "game/shapes/ProceduralShapeCreator.h"
#include "engine/core/Random.h"
#include "game/shapes/ShapeFiller.h"
#include "game/shapes/ShapeTestSupport.h"
#include "support/EventRecorder.h"
#include "support/SceneFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

namespace quill {
namespace {

constexpr int32_t Corners = 4;
const Vector3 Offset(3.0f, -2.0f, 0.0f);
const Vector2 Target(1.0f, 0.8f);
const Vector2 Start(0.9f, 0.7f);
// The two ranges differ and neither axis can stand in for the other, so a swapped draw order moves
// the expected corners.
const Vector2 JitterX(-0.1f, 0.1f);
const Vector2 JitterY(-0.05f, 0.2f);
const Vector3 Fixed(0.5f, 0.25f, 0.0f);
constexpr float Intensity = 2.0f;

void Configure(ProceduralShapeCreator& creator, bool closed = false, bool filled = false) {
    creator.PointsCount = Corners;
    creator.PointsOffset = Offset;
    creator.ShapeScale = Target;
    creator.StartShapeScale = Start;
    creator.shapeVariationRangeX = JitterX;
    creator.shapeVariationRangeY = JitterY;
    creator.StartingPoint = Fixed;
    creator.shapeColorIntensity = Intensity;
    // A filled shape needs a closed outline, so asking for filled alone sets both flags.
    creator.ClosedShape = closed || filled;
    creator.FilledShape = filled;
}

// What a seed must give, worked out here from the shared generator in the documented order.
struct SeedDraws {
    bool useStartingPoint;
    float rotationAngle;
    Color outlineColor;
    Color lineColor;
};

// Each call to Random advances the one global state, so these four draws must keep their order:
// start flag, angle, outline hue, line hue. The call also leaves the generator reseeded for
// whoever draws next.
SeedDraws DrawsOf(int32_t seed) {
    Random::InitState(seed);
    SeedDraws draws{};
    // A drawn 30 gives true and a drawn 37 gives false, so only multiples of ten select the fixed
    // starting point.
    draws.useStartingPoint = Random::Range(0, 100) % 10 == 0;
    draws.rotationAngle = Random::Range(0.0f, 360.0f);
    draws.outlineColor = Math::HSVToRGB(Random::Range(0.0f, 0.4f), 1, 1, true) * Intensity;
    draws.lineColor = Math::HSVToRGB(Random::Range(0.0f, 0.4f), 1, 1, true) * Intensity;
    return draws;
}

// Tries seeds upwards and returns the first whose flag matches. The loop has no upper bound and
// relies on both outcomes turning up. Every try reseeds the global generator.
int32_t FirstSeed(bool withStartingPoint, int32_t from = 1) {
    for (int32_t seed = from;; ++seed)
        if (DrawsOf(seed).useStartingPoint == withStartingPoint)
            return seed;
}

// The scale of the last animation step, the largest x still below the target, accumulated as
// the animation does.
Vector2 LastDrawnScale(Vector2 start, float targetX, float speed = 0.01f) {
    Vector2 last = start;
    // Repeated addition, not a multiplied step, keeps the float rounding equal to the animation's.
    // Only x decides the end; y grows alongside by the same amount. If start.x is already at the
    // target, the loop is skipped and start is returned.
    for (Vector2 scale = start; scale.x < targetX; scale += Vector2(speed))
        last = scale;
    return last;
}

// The jitter is seeded with the corner's index and not with the shape's seed, so a corner gets the
// same jitter in every shape. It is added before the turn, and Offset after it. For index 1 of 4
// the angle is a quarter turn, so with scale (0.99, 0.79) the unturned corner lies near (jitterX,
// 0.79 + jitterY).
Vector3 ExpectedCorner(int32_t index, int32_t count, Vector2 scale, float rotationDegrees) {
    Random::InitState(index);
    const float jitterX = Random::Range(JitterX.x, JitterX.y);
    const float jitterY = Random::Range(JitterY.x, JitterY.y);
    const float angle = static_cast<float>(index) / static_cast<float>(count) * 2.0f * 3.1415927f;
    const float x = std::cos(angle) * scale.x + jitterX;
    const float y = std::sin(angle) * scale.y + jitterY;
    const float theta = rotationDegrees * Math::Deg2Rad;
    return Offset + Vector3(x * std::cos(theta) - y * std::sin(theta), x * std::sin(theta) + y * std::cos(theta), 0);
}

// Undoes the end of ExpectedCorner in reverse: Offset comes off first, then the turn about z. What
// remains is the scaled and jittered corner, which no longer depends on the seed.
Vector3 Unturned(const Vector3& point, float rotationDegrees) {
    return Math::AngleAxis(-rotationDegrees, Vector3(0, 0, 1)) * (point - Offset);
}

class ProceduralShapeCreatorTest : public testing::Test {
protected:
    SceneFixture fixture;
    CompletionProbe probe;

    // Draws to completion; returns the generator state right after the last draw of the shape.
    Random::State DrawToCompletion(ShapeRig& rig, int32_t seed) {
        // The handler is added after this call, which relies on completion arriving in a later
        // frame and not inside DrawShape.
        rig.creator->DrawShape(seed);
        std::optional<Random::State> atCompletion;
        // The state is copied inside the handler, before later frames or the test's own model can
        // draw from the generator.
        HandlerId id = ProceduralShapeCreator::onDrawShapeComplete.Add(
            [&](ProceduralShapeCreator*) { atCompletion = Random::GetState(); });
        // The limit of 200 frames turns a drawing that never completes into a failed expectation
        // instead of an endless loop.
        fixture.StepUntil([&] { return atCompletion.has_value(); }, 200);
        // The event is static and the handler refers to a local variable, so it must be removed
        // before this function returns.
        ProceduralShapeCreator::onDrawShapeComplete.Remove(id);
        EXPECT_TRUE(atCompletion.has_value()) << "drawing never completed";
        return atCompletion.value_or(Random::State{});
    }
};

TEST_F(ProceduralShapeCreatorTest, DrawsEveryValueInTheDocumentedRandomOrder) {
    for (bool withStartingPoint : {false, true}) {
        SCOPED_TRACE(withStartingPoint ? "starting point" : "generated first point");
        const int32_t seed = FirstSeed(withStartingPoint);
        ShapeRig rig(fixture.GetScene(), true);
        Configure(*rig.creator);
        const Random::State left = DrawToCompletion(rig, seed);

        const SeedDraws draws = DrawsOf(seed);
        ProceduralShapeCreator& creator = *rig.creator;
        EXPECT_EQ(creator.useStartingPoint, withStartingPoint);
        EXPECT_EQ(creator.rotationAngle, draws.rotationAngle);
        EXPECT_EQ(rig.outlineMaterial->GetColor("MainColor"), draws.outlineColor);
        EXPECT_EQ(rig.lineMaterial->GetColor("MainColor"), draws.lineColor);

        // ShapeScale has already passed the target when the drawing ends, so the corners are
        // compared with the scale of the last step that was drawn.
        const Vector2 scale = LastDrawnScale(Start, Target.x);
        const std::vector<Vector3>& points = creator.GetPoints();
        ASSERT_EQ(points.size(), static_cast<size_t>(Corners));
        // The fixed starting point is only moved by Offset; it gets no scale, jitter or turn.
        EXPECT_TRUE(Near(points[0],
                         withStartingPoint ? Fixed + Offset : ExpectedCorner(0, Corners, scale, draws.rotationAngle)));
        for (int32_t i = 1; i < Corners; ++i)
            EXPECT_TRUE(Near(points[i], ExpectedCorner(i, Corners, scale, draws.rotationAngle))) << "corner " << i;
        EXPECT_EQ(rig.line->Positions(), points);
        EXPECT_GE(creator.ShapeScale.x, Target.x);
        // Growth stops at the first x that is not below the target, so the overshoot stays under
        // one step of 0.01.
        EXPECT_LT(creator.ShapeScale.x, Target.x + 0.01f);

        // Later draws continue from where the last corner's jitter left the generator.
        Random::InitState(Corners - 1);
        // Only the number of draws matters here, one for the x jitter and one for the y jitter;
        // the values are thrown away.
        Random::Range(0.0f, 1.0f);
        Random::Range(0.0f, 1.0f);
        const Random::State expected = Random::GetState();
        EXPECT_TRUE(left.x == expected.x && left.y == expected.y && left.z == expected.z && left.w == expected.w);
    }
}

TEST_F(ProceduralShapeCreatorTest, SameSeedGivesTheSamePointsAndColour) {
    std::vector<Vector3> points[2];
    Color colours[2];
    for (int run = 0; run < 2; ++run) {
        ShapeRig rig(fixture.GetScene(), false);
        Configure(*rig.creator);
        Random::InitState(1000 + run); // whatever came before does not matter
        DrawToCompletion(rig, 42);
        points[run] = rig.creator->GetPoints();
        colours[run] = rig.outlineMaterial->GetColor("MainColor");
    }
    EXPECT_EQ(points[0], points[1]);
    EXPECT_EQ(colours[0], colours[1]);
}

TEST_F(ProceduralShapeCreatorTest, DifferentSeedsTurnTheSamePolygonUnlessTheStartingPointIsUsed) {
    const int32_t first = FirstSeed(false);
    const int32_t second = FirstSeed(false, first + 1);
    const int32_t fixedStart = FirstSeed(true);
    std::vector<Vector3> base;
    // The first seed in the list supplies the base polygon, so it has to be one without the
    // starting point.
    for (int32_t seed : {first, second, fixedStart}) {
        SCOPED_TRACE(seed);
        ShapeRig rig(fixture.GetScene(), false);
        Configure(*rig.creator);
        DrawToCompletion(rig, seed);
        std::vector<Vector3> unturned;
        for (const Vector3& point : rig.creator->GetPoints())
            unturned.push_back(Unturned(point, rig.creator->rotationAngle));
        if (base.empty())
            base = unturned;
        EXPECT_EQ(seed == fixedStart, rig.creator->useStartingPoint);
        const std::vector<Vector3>& points = rig.creator->GetPoints();
        if (seed == fixedStart) {
            EXPECT_TRUE(Near(points[0], Fixed + Offset)) << "the starting point is not turned";
        }
        // Corner 0 of the fixed-start shape was never turned, so turning it back would move it
        // away from the base; the comparison begins at corner 1.
        for (size_t i = seed == fixedStart ? 1 : 0; i < base.size(); ++i)
            EXPECT_TRUE(Near(unturned[i], base[i])) << "corner " << i;
    }
}

TEST_F(ProceduralShapeCreatorTest, CompletionSetsUpTrailColliderAndFillerByShapeType) {
    // Closing repeats the first corner, which makes 4 + 1 = 5 points. The fill uses the four
    // distinct corners once per side, hence 2 × 4 = 8 vertices. A closed shape that is not filled
    // still gets its mesh but does not show it.
    struct Case {
        const char* name;
        bool closed, filled;
        size_t points, fillVertices;
        bool shown;
    } const cases[] = {
        {"open", false, false, 4, 0, false},
        {"closed", true, false, 5, 8, false},
        {"filled", true, true, 5, 8, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EventRecorder events;
        ShapeRig rig(fixture.GetScene(), false);
        Configure(*rig.creator, c.closed, c.filled);
        // The probe outlives the rigs of the loop, so the previous case's entry is dropped before
        // the count of one is checked.
        probe.completed.clear();
        DrawToCompletion(rig, 5);
        // A few frames past completion give a second completion event the chance to appear.
        fixture.Step(3);

        ASSERT_EQ(probe.completed.size(), 1u);
        EXPECT_EQ(probe.completed[0], rig.creator);
        EXPECT_EQ(events.LastArguments("onDrawShapeComplete"), rig.creator->Identity());
        const std::vector<Vector3>& points = rig.creator->GetPoints();
        ASSERT_EQ(points.size(), c.points);
        // Configure set the count to 4; closing the shape raises it to include the repeated point.
        EXPECT_EQ(rig.creator->PointsCount, static_cast<int32_t>(c.points));
        if (c.closed) {
            EXPECT_EQ(points.back(), points.front());
        }

        ASSERT_EQ(rig.trail->GetNumPoints(), 2);
        EXPECT_EQ(rig.trail->GetPoint(0), points[0]);
        EXPECT_EQ(rig.trail->GetPoint(1), points[0]);
        ASSERT_EQ(rig.collider->points.size(), c.points);
        for (size_t i = 0; i < c.points; ++i)
            EXPECT_EQ(rig.collider->points[i], Vector2(points[i].x, points[i].y));

        const MeshPtr& fill = rig.filler->GetMesh();
        // An open shape may have no mesh at all, which counts as zero vertices.
        EXPECT_EQ(fill ? fill->Vertices().size() : 0u, c.fillVertices);
        EXPECT_EQ(rig.filler->IsShown(), c.shown);
        EXPECT_EQ(rig.filler->GetGameObject().GetComponent<MeshRenderer>()->IsEnabled(), c.shown);
    }
}

TEST_F(ProceduralShapeCreatorTest, GrowsAtMostOneStepPerFrameAndStopsWithItsObject) {
    ShapeRig rig(fixture.GetScene(), false);
    Configure(*rig.creator);
    // From 0.9 to 2.0 takes about 110 steps, so the twelve frames below cannot finish the shape.
    rig.creator->ShapeScale = Vector2(2.0f, 2.0f);
    rig.creator->DrawShape(3);
    EXPECT_FLOAT_EQ(rig.creator->ShapeScale.x, Start.x + 0.01f) << "the first step runs at once";
    EXPECT_EQ(rig.outline->GetNumPoints(), Corners);
    int steps = 1;
    for (int frame = 0; frame < 12; ++frame) {
        const float before = rig.creator->ShapeScale.x;
        fixture.Step();
        const float grown = rig.creator->ShapeScale.x - before;
        // A frame may pass without growth, but it must not catch up by taking two steps at once.
        EXPECT_TRUE(grown == 0.0f || std::abs(grown - 0.01f) < 1e-5f) << "frame " << frame << " grew " << grown;
        steps += grown > 0.0f ? 1 : 0;
    }
    // The step made inside DrawShape is already counted, so at least five of the twelve frames
    // must have grown the shape.
    EXPECT_GE(steps, 6);
    EXPECT_EQ(rig.outline->GetJointObjects().size(), static_cast<size_t>(Corners));

    const float stoppedAt = rig.creator->ShapeScale.x;
    // Deactivating the object ends the animation for good: switching it on again does not resume
    // it, and thirty more frames bring neither growth nor completion.
    rig.root->SetActive(false);
    rig.root->SetActive(true);
    fixture.Step(30);
    EXPECT_EQ(rig.creator->ShapeScale.x, stoppedAt);
    EXPECT_TRUE(probe.completed.empty());
    EXPECT_EQ(rig.trail->GetNumPoints(), 0);
}

TEST_F(ProceduralShapeCreatorTest, ZeroJitterPutsEveryCornerOnTheLastDrawnCircle) {
    ShapeRig rig(fixture.GetScene(), false);
    Configure(*rig.creator);
    rig.creator->PointsCount = 7;
    // Without jitter and with equal x and y scales, a corner's distance from Offset is the scale
    // itself, whatever the turn.
    rig.creator->shapeVariationRangeX = Vector2(0.0f);
    rig.creator->shapeVariationRangeY = Vector2(0.0f);
    rig.creator->ShapeScale = Vector2(0.75f, 0.75f);
    rig.creator->StartShapeScale = Vector2(0.5f, 0.5f);
    // The fixed starting point would lie about 0.56 from Offset, off the circle, so the seed must
    // be one that does not use it.
    DrawToCompletion(rig, FirstSeed(false));
    const float radius = LastDrawnScale(Vector2(0.5f), 0.75f).x;
    EXPECT_LT(radius, 0.75f);
    // Steps of 0.01 from 0.5 last draw at 0.74, or just under 0.75 if rounding leaves the sum
    // below the target; the bounds accept both.
    EXPECT_GT(radius, 0.74f - 1e-4f);
    for (const Vector3& point : rig.creator->GetPoints())
        EXPECT_NEAR(Math::Distance(point, Offset), radius, 1e-5f);
    EXPECT_GE(rig.creator->ShapeScale.x, 0.75f);
}

TEST_F(ProceduralShapeCreatorTest, DrawShapeOnlyDrawsAtOnceIntoTheOwnMaterials) {
    const Color unchanged(0.1f, 0.2f, 0.3f, 1.0f);
    ShapeRig rig(fixture.GetScene(), true);
    Configure(*rig.creator, true);
    rig.outlineMaterial->SetColor("MainColor", unchanged);
    rig.lineMaterial->SetColor("MainColor", unchanged);
    const int32_t seed = 12;
    rig.creator->DrawShapeOnly(seed);

    // Without animation the hues follow the corners: reseed(3) and its jitter were the last draws
    // before them (the fifth point of the closed shape copies the first).
    Random::InitState(Corners - 1);
    Random::Range(0.0f, 1.0f);
    Random::Range(0.0f, 1.0f);
    const Color outlineColor = Math::HSVToRGB(Random::Range(0.0f, 0.4f), 1, 1, true) * Intensity;
    const Color lineColor = Math::HSVToRGB(Random::Range(0.0f, 0.4f), 1, 1, true) * Intensity;
    // The hues go to the renderers' own materials, so the shared ones keep the marker colour set
    // above. DrawShape, in contrast, shows its colours in the shared materials.
    EXPECT_EQ(rig.outlineMaterial->GetColor("MainColor"), unchanged);
    EXPECT_EQ(rig.lineMaterial->GetColor("MainColor"), unchanged);
    EXPECT_EQ(rig.outline->GetMaterial()->GetColor("MainColor"), outlineColor);
    EXPECT_EQ(rig.line->GetMaterial()->GetColor("MainColor"), lineColor);
    EXPECT_EQ(rig.creator->GetPoints().size(), static_cast<size_t>(Corners + 1));
    EXPECT_EQ(rig.creator->ShapeScale, Target) << "no animation";

    fixture.Step(20);
    EXPECT_TRUE(probe.completed.empty());
    EXPECT_TRUE(rig.collider->points.empty());
    EXPECT_EQ(rig.trail->GetNumPoints(), 0);
    EXPECT_EQ(rig.outline->GetJointObjects().size(), static_cast<size_t>(Corners + 1));
}

} // namespace
} // namespace quill
