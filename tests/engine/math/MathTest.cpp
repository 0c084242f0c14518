/*
 * Pins down the numeric rules of the math helpers for scalars, vectors, rotations, colours and
 * their text form. Larger groups of cases sit in tables that a loop runs through, with the inputs
 * or a row name in the failure message. The tests share no state, but the rotation tests lean on
 * one another: the direction of Euler is fixed first by vectors worked out by hand, and later
 * tests use Euler to build the rotations they expect. Results are compared through Near or
 * SameRotation where rounding is expected, and exactly where the rule promises an exact value.
 */
#include "engine/math/Math.h"

#include <gtest/gtest.h>

#include <vector>

namespace quill {
namespace {

using namespace Math;

testing::AssertionResult Near(const Vector3& actual, const Vector3& expected, float tolerance = 1e-5f) {
    // The tolerance bounds the length of the difference, not each component. A NaN fails the
    // comparison and so reports a failure.
    if (glm::length(actual - expected) <= tolerance)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << ToText(actual) << " is not " << ToText(expected);
}

testing::AssertionResult Near(const Color& actual, const Color& expected, float tolerance = 1e-5f) {
    if (glm::length(actual.ToVector() - expected.ToVector()) <= tolerance)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << ToText(actual) << " is not " << ToText(expected);
}

/// q and −q turn vectors alike; Equal alone would call them different.
testing::AssertionResult SameRotation(const Quaternion& actual, const Quaternion& expected) {
    // For unit quaternions the dot product is the cosine of half the angle between them, so this
    // limit accepts rotations up to about 0.16 degrees apart.
    if (std::fabs(glm::dot(actual, expected)) > 1.0f - 1e-6f)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << ToText(actual) << " is not the rotation " << ToText(expected);
}

struct ScalarCase {
    const char* name;
    float actual;
    float expected;
};

TEST(MathTest, ScalarRules) {
    // SmoothStep follows t * t * (3 - 2t): at 0.25 that is 0.0625 * 2.5 = 0.15625, so 0 to 10
    // gives 1.5625 and 10 to 0 gives 8.4375. PingPong has a period of twice its length: with
    // length 2, the input 5 wraps to 1, and -0.5 wraps to 3.5, which on the way down is 4 - 3.5 =
    // 0.5. InverseLerp with equal ends has no span to divide by and gives 0.
    const ScalarCase cases[] = {
        {"Lerp clamps above", Lerp(0, 10, 1.5f), 10},
        {"Lerp clamps below", Lerp(0, 10, -1), 0},
        {"LerpUnclamped extrapolates", LerpUnclamped(0, 10, 1.5f), 15},
        {"InverseLerp equal ends", InverseLerp(5, 5, 7), 0},
        {"InverseLerp clamps", InverseLerp(0, 10, 15), 1},
        {"InverseLerp reversed", InverseLerp(10, 0, 2.5f), 0.75f},
        {"Repeat inside", Repeat(7, 3), 1},
        {"Repeat at length", Repeat(3, 3), 0},
        {"Repeat negative", Repeat(-1, 3), 2},
        {"PingPong rising", PingPong(0.5f, 2), 0.5f},
        {"PingPong at top", PingPong(2, 2), 2},
        {"PingPong falling", PingPong(2.5f, 2), 1.5f},
        {"PingPong back at 0", PingPong(4, 2), 0},
        {"PingPong second cycle", PingPong(5, 2), 1},
        {"PingPong negative", PingPong(-0.5f, 2), 0.5f},
        {"SmoothStep middle", SmoothStep(0, 10, 0.5f), 5},
        {"SmoothStep quarter", SmoothStep(0, 10, 0.25f), 1.5625f},
        {"SmoothStep reversed ends", SmoothStep(10, 0, 0.25f), 8.4375f},
        {"SmoothStep clamps below", SmoothStep(2, 4, -3), 2},
        {"SmoothStep clamps above", SmoothStep(2, 4, 3), 4},
        {"MoveTowards partial", MoveTowards(0, 10, 3), 3},
        {"MoveTowards no overshoot", MoveTowards(0, 10, 20), 10},
        {"MoveTowards downward", MoveTowards(10, 0, 3), 7},
        {"MoveTowards negative delta moves away", MoveTowards(0, 10, -1), -1},
        {"RoundToInt half to even", static_cast<float>(RoundToInt(2.5f)), 2},
        {"RoundToInt half to even up", static_cast<float>(RoundToInt(3.5f)), 4},
        {"RoundToInt negative half", static_cast<float>(RoundToInt(-2.5f)), -2},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(c.actual, c.expected, 1e-5f) << c.name;
}

TEST(MathTest, ApproximatelyIsRelativeWithATinyFloorNearZero) {
    struct Case {
        float a, b;
        bool expected;
    };
    // The rows fit a tolerance of 1e-6 times the larger magnitude, but at least 8 times the
    // smallest float, about 1.1e-44. That floor lets 1e-44 pass as zero and keeps 1e-43 out.
    const Case cases[] = {
        {0, 0, true},
        {0, 1e-44f, true}, // below 8 · smallest float
        {0, 1e-43f, false},
        {1e-6f, 0, false}, // no absolute tolerance of 1e-6
        {1, 1.0000001f, true},
        {1, 1.00001f, false},
        {-1, -1.0000001f, true},
        {1e6f, 1e6f + 0.5f, true}, // relative: 1e-6 · 1e6 = 1
        {1e6f, 1e6f + 2.0f, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Approximately(c.a, c.b), c.expected) << c.a << " vs " << c.b;
}

TEST(MathTest, VectorMoveTowardsStopsOnTheTarget) {
    // The way to the target is 5 long, so a step of 1 covers a fifth of it.
    EXPECT_TRUE(Near(MoveTowards(Vector3(0), Vector3(3, 4, 0), 1), {0.6f, 0.8f, 0}));
    // Compared exactly: a step past the target must return the target itself, not a rounded
    // neighbour.
    EXPECT_EQ(MoveTowards(Vector3(1, 1, 1), Vector3(3, 4, 0), 100), Vector3(3, 4, 0));
    // Already on the target there is no direction to move away in, so even a negative step stays
    // put.
    EXPECT_EQ(MoveTowards(Vector3(1, 2, 3), Vector3(1, 2, 3), -1), Vector3(1, 2, 3));
    EXPECT_TRUE(Near(MoveTowards(Vector3(0), Vector3(0, 0, 0.5f), -1), {0, 0, -1})) << "negative moves away";
    Vector2 flat = MoveTowards(Vector2(0), Vector2(0, 5), 2);
    EXPECT_NEAR(flat.y, 2, 1e-6f);
    EXPECT_EQ(MoveTowards(Vector2(0), Vector2(0, 5), 5), Vector2(0, 5));
}

TEST(MathTest, NormalizeTinyVectorsToZero) {
    // The cut-off lies between 1e-6, which becomes zero, and 2e-5, which is still scaled to full
    // length.
    EXPECT_EQ(Normalize(Vector3(1e-6f, 0, 0)), Vector3(0));
    EXPECT_EQ(Normalize(Vector3(0)), Vector3(0));
    EXPECT_TRUE(Near(Normalize(Vector3(2e-5f, 0, 0)), {1, 0, 0}));
    EXPECT_TRUE(Near(Normalize(Vector3(3, 4, 0)), {0.6f, 0.8f, 0}));
    EXPECT_EQ(Normalize(Vector2(0, 1e-6f)), Vector2(0));
    EXPECT_NEAR(Normalize(Vector2(0, -7)).y, -1, 1e-6f);
}

TEST(MathTest, EqualityUsesTheRulesTolerances) {
    // Each pair of checks brackets the tolerance: 1e-6 apart is equal, 2e-5 apart is not.
    EXPECT_TRUE(Equal(Vector3(1, 2, 3), Vector3(1 + 1e-6f, 2, 3)));
    EXPECT_FALSE(Equal(Vector3(1, 2, 3), Vector3(1 + 2e-5f, 2, 3)));
    EXPECT_TRUE(Equal(Vector2(1, 2), Vector2(1, 2 + 1e-6f)));
    EXPECT_FALSE(Equal(Vector2(1, 2), Vector2(1, 2 + 2e-5f)));
    EXPECT_TRUE(Color(1, 0.5f, 0, 1) == Color(1, 0.5f, 0, 1 + 1e-6f));
    EXPECT_FALSE(Color(1, 0.5f, 0, 1) == Color(1, 0.5f, 0, 1 + 2e-5f));

    Quaternion q = AngleAxis(30, {0, 1, 0});
    // A turn of 0.01 degrees leaves the dot product at 1 within float precision; a turn of 1
    // degree lowers it to about 0.99996, which must count as different.
    EXPECT_TRUE(Equal(q, q * AngleAxis(0.01f, {1, 0, 0})));
    EXPECT_FALSE(Equal(q, q * AngleAxis(1, {1, 0, 0})));
    EXPECT_FALSE(Equal(q, -q)) << "the same rotation, but the rule compares the dot product itself";
}

TEST(MathTest, VectorAngleInDegrees) {
    EXPECT_NEAR(Angle(Vector3(1, 0, 0), Vector3(0, 2, 0)), 90, 1e-4f);
    EXPECT_NEAR(Angle(Vector3(1, 0, 0), Vector3(-3, 0, 0)), 180, 1e-4f);
    EXPECT_NEAR(Angle(Vector3(1, 1, 0), Vector3(1, 1, 0)), 0, 1e-2f);
    // A zero vector has no direction; the rule is an angle of 0, not NaN.
    EXPECT_EQ(Angle(Vector3(0), Vector3(1, 0, 0)), 0);
}

// The world is left-handed: +X right, +Y up, +Z forward.
TEST(MathTest, EulerTurnsTheWayTheWorldIsLaidOut) {
    // Positive yaw turns forward to the right, positive pitch tips forward down, and positive roll
    // turns right towards up.
    EXPECT_TRUE(Near(Euler(0, 90, 0) * Vector3(0, 0, 1), {1, 0, 0}));
    EXPECT_TRUE(Near(Euler(90, 0, 0) * Vector3(0, 0, 1), {0, -1, 0}));
    EXPECT_TRUE(Near(Euler(0, 0, 90) * Vector3(1, 0, 0), {0, 1, 0}));
    EXPECT_TRUE(Near(LookRotation({1, 0, 0}) * Vector3(0, 0, 1), {1, 0, 0}));
    // The axis need not have unit length, and a zero axis means no turn at all.
    EXPECT_TRUE(SameRotation(AngleAxis(90, {0, 2, 0}), Euler(0, 90, 0)));
    EXPECT_TRUE(SameRotation(AngleAxis(45, Vector3(0)), Identity()));
}

TEST(MathTest, EulerAppliesZThenXThenY) {
    const Vector3 v(0.3f, -0.5f, 0.8f);
    const float x = 30, y = 40, z = 50;
    // The innermost product acts first, so this turns the vector about Z, then X, then Y.
    Vector3 stepwise = Euler(0, y, 0) * (Euler(x, 0, 0) * (Euler(0, 0, z) * v));
    EXPECT_TRUE(Near(Euler(x, y, z) * v, stepwise));
    // Z then X then Y, told apart from the other orders by a case where they differ.
    EXPECT_TRUE(Near(Euler(0, 90, 90) * Vector3(1, 0, 0), {0, 1, 0}));
    // X first tips forward to down, and the turn about Y leaves down alone. With Y first, forward
    // would become right, which X leaves alone, giving (1, 0, 0).
    EXPECT_TRUE(Near(Euler(90, 90, 0) * Vector3(0, 0, 1), {0, -1, 0}));
}

TEST(MathTest, EulerAnglesOfSimpleRotations) {
    struct Case {
        Vector3 angles, expected;
    };
    // Results are brought into 0 to 360, so -10 reads as 350. Floats near 360 are about 3e-5
    // apart, so adding 360 to -1e-6 gives 360 itself, which lies outside the range.
    const Case cases[] = {
        {{10, 20, 30}, {10, 20, 30}},   {{-10, 0, 0}, {350, 0, 0}},  {{0, -90, 0}, {0, 270, 0}},
        {{0, 0, 720.5f}, {0, 0, 0.5f}}, {{0, 0, -1e-6f}, {0, 0, 0}}, // would round to 360
    };
    for (const auto& c : cases)
        EXPECT_TRUE(Near(EulerAngles(Euler(c.angles)), c.expected, 1e-3f)) << ToText(c.angles);
}

TEST(MathTest, EulerAnglesRoundTripInRangeIncludingTheSeams) {
    // Pitches of 90 and 270 are the seams, where yaw and roll turn about the same axis; the values
    // close to them, to 0 and to 360 probe the rounding there.
    const std::vector<float> pitches = {-90, -89.99f, -45, 0, 1e-4f, 45, 89.99f, 90, 135, 270, 359.9999f};
    const std::vector<float> turns = {-179.99f, -1e-4f, 0, 1e-4f, 33, 179.99f, 180, 359.9999f};
    for (float x : pitches)
        for (float y : turns)
            for (float z : turns) {
                Quaternion q = Euler(x, y, z);
                Vector3 angles = EulerAngles(q);
                // The range is half-open: 0 is allowed, 360 is not.
                for (int i = 0; i < 3; ++i) {
                    EXPECT_GE(angles[i], 0.0f) << ToText(Vector3(x, y, z));
                    EXPECT_LT(angles[i], 360.0f) << ToText(Vector3(x, y, z));
                }
                // The rotations are compared, not the angles, because different angles can name
                // the same rotation: (135, 0, 0) is also (45, 180, 180).
                EXPECT_TRUE(SameRotation(Euler(angles), q)) << ToText(Vector3(x, y, z)) << " gave " << ToText(angles);
            }
}

TEST(MathTest, LookRotationPointsForwardWithUpKept) {
    // The length of the direction does not matter, and a zero direction gives the identity.
    EXPECT_TRUE(SameRotation(LookRotation({0, 0, 5}), Identity()));
    EXPECT_TRUE(SameRotation(LookRotation(Vector3(0)), Identity()));
    EXPECT_TRUE(SameRotation(LookRotation({0, 0, -1}), Euler(0, 180, 0)));
    // The pitches stop at 80 because straight up or down is parallel to the up vector and leaves
    // the roll undefined. The expected roll is 0, since the default up keeps the view level.
    for (float pitch : {-80.0f, -30.0f, 0.0f, 45.0f, 80.0f})
        for (float yaw : {0.0f, 60.0f, 135.0f, 250.0f}) {
            Quaternion expected = Euler(pitch, yaw, 0);
            EXPECT_TRUE(SameRotation(LookRotation(expected * Vector3(0, 0, 1)), expected)) << pitch << ", " << yaw;
        }
    // Up along forward leaves the roll open, but forward must still be honoured.
    Vector3 forward = LookRotation({0, 3, 0}, {0, 1, 0}) * Vector3(0, 0, 1);
    EXPECT_TRUE(Near(forward, {0, 1, 0}));
}

TEST(MathTest, QuaternionLerpTakesTheShorterPathAndClamps) {
    Quaternion a = Identity();
    Quaternion b = -AngleAxis(10, {0, 1, 0}); // the same rotation written the long way round
    Quaternion half = Lerp(a, b, 0.5f);
    // Mixing the components alone would give a length of about 0.999 here, so this holds only if
    // the result is normalized again.
    EXPECT_NEAR(glm::length(half), 1, 1e-6f);
    EXPECT_TRUE(SameRotation(half, AngleAxis(5, {0, 1, 0})));
    EXPECT_TRUE(SameRotation(Lerp(a, b, 2), b));
    EXPECT_TRUE(SameRotation(Lerp(a, b, -1), a));
    EXPECT_TRUE(SameRotation(Slerp(a, AngleAxis(90, {0, 1, 0}), 0.5f), AngleAxis(45, {0, 1, 0})));
    EXPECT_TRUE(SameRotation(Slerp(a, -AngleAxis(90, {0, 1, 0}), 0.5f), AngleAxis(45, {0, 1, 0})));
}

TEST(MathTest, QuaternionAngleIgnoresSign) {
    Quaternion quarter = AngleAxis(90, {0, 1, 0});
    EXPECT_NEAR(Angle(Identity(), quarter), 90, 1e-3f);
    EXPECT_NEAR(Angle(Identity(), -quarter), 90, 1e-3f);
    EXPECT_EQ(Angle(quarter, quarter), 0);
}

TEST(MathTest, HSVToRGBSectors) {
    struct Case {
        float h, s, v;
        bool hdr;
        Color expected;
    };
    // Hue counts in full turns, with six sectors of a sixth each. A hue of -0.1 is -0.6 sectors:
    // sector -1 with 0.4 of it passed, so blue has fallen to 1 - 0.4 = 0.6. With hdr false,
    // components above 1 are cut to 1.
    const Case cases[] = {
        {0, 1, 1, true, {1, 0, 0}},
        {1.0f / 12, 1, 1, true, {1, 0.5f, 0}},
        {1.0f / 6, 1, 1, true, {1, 1, 0}},
        {2.0f / 6, 1, 1, true, {0, 1, 0}},
        {3.0f / 6, 1, 1, true, {0, 1, 1}},
        {4.0f / 6, 1, 1, true, {0, 0, 1}},
        {5.0f / 6, 1, 1, true, {1, 0, 1}},
        {1, 1, 1, true, {1, 0, 0}},        // sector 6 wraps to red
        {-0.1f, 1, 1, true, {1, 0, 0.6f}}, // sector −1 reads as 5
        {0.3f, 0, 0.4f, true, {0.4f, 0.4f, 0.4f}},
        {0.5f, 0.5f, 1, true, {0.5f, 1, 1}},
        {0, 1, 2, true, {2, 0, 0}}, // glow above 1 survives
        {0, 1, 2, false, {1, 0, 0}},
        {0, 0, 3, false, {1, 1, 1}},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(Near(HSVToRGB(c.h, c.s, c.v, c.hdr), c.expected)) << c.h << ", " << c.s << ", " << c.v;
}

TEST(MathTest, CompactText) {
    // Numbers carry six significant digits without trailing zeros, so 123456.7 rounds to 123457,
    // and negative zero prints as 0. A quaternion prints w last.
    EXPECT_EQ(ToText(Vector3(1, 2.5f, 0)), "(1, 2.5, 0)");
    EXPECT_EQ(ToText(Vector2(-0.0f, 1.0f / 3)), "(0, 0.333333)");
    EXPECT_EQ(ToText(Identity()), "(0, 0, 0, 1)");
    EXPECT_EQ(ToText(Color(1, 0.5f, 0, 1)), "(1, 0.5, 0, 1)");
    EXPECT_EQ(ToText(Vector3(0.1f + 0.2f, -1e7f, 123456.7f)), "(0.3, -1e+07, 123457)");
}

} // namespace
} // namespace quill
