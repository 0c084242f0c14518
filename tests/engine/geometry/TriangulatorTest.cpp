/*
 * Outlines are passed to Triangulator::Triangulate and the returned indices are judged by their
 * properties, so a different but valid choice of diagonals still passes. WellFormed checks the
 * structure, the index range and the winding; CoversExactly then compares areas and counts how
 * many triangles lie over a grid of sample points. CoversExactly reads corners by index with no
 * range check of its own, so it relies on what WellFormed tests. Fixed shapes, seeded random
 * outlines and degenerate outlines go through these helpers, the last group with looser demands.
 */
#include "engine/geometry/Triangulator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace quill {
namespace {

using Corners = std::vector<Vector2>;

// Gives twice the signed area of the triangle, positive when a, b, c turn counter-clockwise with y
// up: (0,0), (1,0), (0,1) gives 1. Widening to double before subtracting keeps float rounding out
// of the sign.
double Cross(const Vector2& a, const Vector2& b, const Vector2& c) {
    return (double(b.x) - a.x) * (double(c.y) - a.y) - (double(b.y) - a.y) * (double(c.x) - a.x);
}

// Shoelace sum over the edges from j to i, where j starts at the last corner so that the closing
// edge is included. The unit square sums to 2 and so has area 1; the absolute value makes the
// result the same for both orientations.
double PolygonArea(const Corners& corners) {
    double sum = 0.0;
    for (size_t i = 0, j = corners.size() - 1; i < corners.size(); j = i++)
        sum += double(corners[j].x) * corners[i].y - double(corners[i].x) * corners[j].y;
    return std::abs(sum) / 2.0;
}

// Even-odd rule: a ray from p toward +x flips the answer at each edge it crosses.
bool InsidePolygon(const Vector2& p, const Corners& corners) {
    bool inside = false;
    for (size_t i = 0, j = corners.size() - 1; i < corners.size(); j = i++) {
        const Vector2 &a = corners[i], &b = corners[j];
        // The first comparison treats a corner level with p as not above it, so a ray through a
        // corner shared by a rising pair of edges is counted once. It also rejects horizontal
        // edges before the division by b.y - a.y could be by zero.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

/// Triangles are clockwise, so a point strictly inside has all three edge crosses negative.
bool StrictlyInsideClockwise(const Vector2& p, const Vector2& a, const Vector2& b, const Vector2& c) {
    return Cross(a, b, p) < 0 && Cross(b, c, p) < 0 && Cross(c, a, p) < 0;
}

/// Contract checks that hold for every input: whole triples, indices in range, each triangle
/// clockwise with some area.
testing::AssertionResult WellFormed(const Corners& corners, const std::vector<int32_t>& indices) {
    // This and the range check have to pass first, because the last loop reads three indices at a
    // time and uses them on corners unchecked.
    if (indices.size() % 3 != 0)
        return testing::AssertionFailure() << indices.size() << " indices is not whole triangles";
    for (int32_t index : indices)
        if (index < 0 || index >= static_cast<int32_t>(corners.size()))
            return testing::AssertionFailure() << "index " << index << " out of range";
    for (size_t i = 0; i < indices.size(); i += 3) {
        double signedArea = Cross(corners[indices[i]], corners[indices[i + 1]], corners[indices[i + 2]]);
        // Written as a negated comparison so that a NaN area fails as well; a plain test for zero
        // or more would let it through.
        if (!(signedArea < 0))
            return testing::AssertionFailure() << "triangle " << i / 3 << " has signed area " << signedArea;
    }
    return testing::AssertionSuccess();
}

/// Exact cover: the areas add up to the polygon's, and sample points off the edges lie in one
/// triangle when inside the polygon and in none outside (catches overlaps that sums would hide).
testing::AssertionResult CoversExactly(const Corners& corners, const std::vector<int32_t>& indices) {
    double total = 0.0;
    // Clockwise triangles have negative crosses, hence the minus sign. An area with the wrong
    // winding would subtract from the total.
    for (size_t i = 0; i < indices.size(); i += 3)
        total += -Cross(corners[indices[i]], corners[indices[i + 1]], corners[indices[i + 2]]) / 2.0;
    double area = PolygonArea(corners);
    // The tolerance grows with areas above 1 and stays at 1e-5 below that.
    if (std::abs(total - area) > 1e-5 * std::max(1.0, area))
        return testing::AssertionFailure() << "triangles cover " << total << ", polygon is " << area;
    // Builds the bounding box for the samples; this needs at least one corner.
    Vector2 low = corners[0], high = corners[0];
    for (const Vector2& corner : corners) {
        low = glm::min(low, corner);
        high = glm::max(high, corner);
    }
    constexpr int Samples = 37; // odd fractions keep the samples off the round-number edges
    for (int sx = 0; sx < Samples; ++sx) {
        for (int sy = 0; sy < Samples; ++sy) {
            // The fractions run from 0.3137 / 37, about 0.008, to 36.3137 / 37, about 0.981, so
            // the samples stay within the box. Different offsets in x and y keep them off the
            // diagonals of square outlines.
            Vector2 p = low + (high - low) * Vector2((sx + 0.3137f) / Samples, (sy + 0.5711f) / Samples);
            int covering = 0;
            for (size_t i = 0; i < indices.size(); i += 3)
                covering +=
                    StrictlyInsideClockwise(p, corners[indices[i]], corners[indices[i + 1]], corners[indices[i + 2]]);
            // A count of 0 where 1 is expected is a gap, and 2 is an overlap. Because the triangle
            // test is strict, a sample on a shared edge would count for neither side, which is why
            // the samples must avoid edges.
            int expected = InsidePolygon(p, corners) ? 1 : 0;
            if (covering != expected)
                return testing::AssertionFailure()
                       << "point " << p.x << ", " << p.y << " covered " << covering << " times, expected " << expected;
        }
    }
    return testing::AssertionSuccess();
}

Corners Reversed(Corners corners) {
    std::reverse(corners.begin(), corners.end());
    return corners;
}

// Counter-clockwise, starting on the positive x axis; Reversed gives the clockwise form.
Corners RegularPolygon(int count, float radius) {
    Corners corners;
    for (int i = 0; i < count; ++i) {
        float angle = 2.0f * Math::Pi * i / count;
        corners.emplace_back(radius * std::cos(angle), radius * std::sin(angle));
    }
    return corners;
}

/// Spikes of varying length around the origin; star-shaped, so simple.
Corners JaggedStar(int count) {
    const float radii[] = {3.1f, 1.2f, 2.7f, 0.6f, 3.9f, 1.7f, 2.2f, 0.9f, 3.4f, 1.4f, 2.9f, 0.7f};
    Corners corners;
    for (int i = 0; i < count; ++i) {
        // The shift of 0, 0.17 or 0.34 of a step is less than a whole step, so the angles keep
        // rising and the outline cannot cross itself.
        float angle = 2.0f * Math::Pi * (i + 0.17f * (i % 3)) / count;
        float radius = radii[i % 12];
        corners.emplace_back(radius * std::cos(angle), radius * std::sin(angle));
    }
    return corners;
}

Corners FivePointStar() {
    Corners corners;
    for (int i = 0; i < 10; ++i) {
        // Starts at the top and goes back 36 degrees per corner, with tips at even i and notches
        // at odd i.
        float angle = Math::Pi / 2 - Math::Pi * i / 5;
        float radius = i % 2 == 0 ? 2.0f : 0.8f;
        corners.emplace_back(radius * std::cos(angle), radius * std::sin(angle));
    }
    return corners; // clockwise
}

struct SimpleCase {
    std::string name;
    Corners corners;
};

TEST(TriangulatorTest, SimplePolygonsAreCoveredByMMinusTwoClockwiseTriangles) {
    const Corners square = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const Corners lShape = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
    const Corners arrow = {{0, 0}, {2, 1}, {0, 2}, {0.8f, 1}};
    // The notches at (4,1) and (2,1) are reflex, so a cut straight between neighbouring tips, such
    // as (5,3) to (3,3), would run outside the outline.
    const Corners comb = {{0, 0}, {5, 0}, {5, 3}, {4, 1}, {3, 3}, {2, 1}, {1, 3}, {0, 1}};
    const SimpleCase cases[] = {
        {"square counter-clockwise", square},
        {"square clockwise", Reversed(square)},
        {"pentagon", RegularPolygon(5, 1.5f)},
        {"pentagon clockwise", Reversed(RegularPolygon(5, 1.5f))},
        {"L shape", lShape},
        {"L shape clockwise", Reversed(lShape)},
        {"arrow", arrow},
        {"arrow clockwise", Reversed(arrow)},
        {"comb", comb},
        {"five-point star", FivePointStar()},
        {"jagged 12-point star", JaggedStar(12)},
        {"jagged 12-point star counter-clockwise", Reversed(JaggedStar(12))},
        // Collinear corners: each must still end up in a triangle, and the cut from a corner must
        // not run along the collinear run.
        {"square with edge midpoints", {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}, {1, 2}, {0, 2}, {0, 1}}},
        {"triangle with a run on its base", {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {2, 3}}},
        {"run on the far side of the first corner", {{0, 0}, {3, 0}, {3, 3}, {2, 2}, {1, 1}}},
        {"fine circle", RegularPolygon(400, 5.0f)},
        {"tiny square", {{0, 0}, {1e-4f, 0}, {1e-4f, 1e-4f}, {0, 1e-4f}}},
        {"far from the origin", {{1000, 1000}, {1002, 1000}, {1002, 1001}, {1001, 1001}, {1001, 1002}, {1000, 1002}}},
    };
    for (const SimpleCase& test : cases) {
        SCOPED_TRACE(test.name);
        std::vector<int32_t> indices = Triangulator::Triangulate(test.corners);
        // A simple polygon of m corners splits into m - 2 triangles: 6 indices for the square, 18
        // for the square with edge midpoints. Leaving out a collinear corner would lower the count
        // though the area still matched.
        EXPECT_EQ(indices.size(), 3 * (test.corners.size() - 2));
        EXPECT_TRUE(WellFormed(test.corners, indices));
        EXPECT_TRUE(CoversExactly(test.corners, indices));
    }
}

/// Seeded star-shaped polygons on even integer coordinates, with exact midpoints inserted on
/// some edges: random runs of collinear corners in both orientations.
TEST(TriangulatorTest, RandomPolygonsWithCollinearRunsStayExact) {
    // A fixed seed makes the draws the same in each run, so a round number in a failure names a
    // repeatable outline.
    std::mt19937 random(20240611);
    for (int round = 0; round < 150; ++round) {
        int count = 3 + static_cast<int>(random() % 14);
        Corners corners;
        for (int i = 0; i < count; ++i) {
            // The jitter stays below 0.3 of a step, so the corners keep their order around the
            // origin.
            float angle = 2.0f * Math::Pi * (i + 0.3f * (random() % 100) / 100.0f) / count;
            float radius = 50.0f + static_cast<float>(random() % 150);
            Vector2 corner(radius * std::cos(angle), radius * std::sin(angle));
            // Rounding to even numbers makes the midpoint of two corners a whole number that float
            // holds exactly: (100,-36) and (62,8) give (81,-14). The run is then truly collinear,
            // not merely close.
            corners.emplace_back(2.0f * std::round(corner.x / 2.0f), 2.0f * std::round(corner.y / 2.0f));
            // The draw comes before the test of i, so one is used up for the first corner too. An
            // inserted midpoint goes before the newest corner, so the next midpoint is again taken
            // between two even corners.
            if (random() % 3 == 0 && i > 0) // midpoint between the last two, inserted before the last
                corners.insert(corners.end() - 1, (corners[corners.size() - 2] + corners.back()) / 2.0f);
        }
        if (round % 2 == 1)
            corners = Reversed(corners);
        SCOPED_TRACE("round " + std::to_string(round));
        std::vector<int32_t> indices = Triangulator::Triangulate(corners);
        // Stops at the first bad round, before the cover check would use indices that may be
        // wrong.
        ASSERT_EQ(indices.size(), 3 * (corners.size() - 2));
        ASSERT_TRUE(WellFormed(corners, indices));
        ASSERT_TRUE(CoversExactly(corners, indices));
    }
}

// The sign of coveredArea picks the check: zero demands no triangles at all, a positive value
// demands an exact cover, and a negative one leaves only the structure and the upper bound.
struct DegenerateCase {
    std::string name;
    Corners corners;
    double coveredArea; // negative: any partial cover will do
};

TEST(TriangulatorTest, DegenerateOutlinesNeverFailAndStayInRange) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const DegenerateCase cases[] = {
        {"no corners", {}, 0},
        {"one corner", {{1, 1}}, 0},
        {"two corners", {{0, 0}, {1, 0}}, 0},
        {"collinear", {{0, 0}, {1, 0}, {3, 0}, {2, 0}}, 0},
        {"one point repeated", {{2, 2}, {2, 2}, {2, 2}, {2, 2}}, 0},
        {"repeated corners and closing corner", {{0, 0}, {1, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}}, 1},
        {"symmetric bowtie", {{0, 0}, {1, 1}, {1, 0}, {0, 1}}, -1},
        {"lopsided bowtie", {{0, 0}, {3, 3}, {3, 0}, {0, 1}}, -1},
        {"figure eight", {{0, 0}, {2, 0}, {2, 1}, {-1, 2}, {-2, 2}, {-2, 1}}, -1},
        {"touching itself", {{0, 0}, {4, 0}, {4, 4}, {2, 0}, {0, 4}}, -1},
        {"spike out and back", {{0, 0}, {2, 0}, {2, 2}, {1, 2}, {1, 4}, {1, 2}, {0, 2}}, -1},
        {"self-crossing star", {{0, 2}, {1.2f, -1.6f}, {-1.9f, 0.6f}, {1.9f, 0.6f}, {-1.2f, -1.6f}}, -1},
        {"not a number", {{0, 0}, {1, 0}, {nan, 1}, {0, 1}}, -1},
    };
    for (const DegenerateCase& test : cases) {
        SCOPED_TRACE(test.name);
        std::vector<int32_t> indices = Triangulator::Triangulate(test.corners);
        EXPECT_TRUE(WellFormed(test.corners, indices));
        if (test.coveredArea == 0) {
            EXPECT_TRUE(indices.empty());
        } else if (test.coveredArea > 0) {
            // The area is worked out again from the corners, where repeated corners add nothing,
            // so the value in the table serves only to choose this branch.
            EXPECT_TRUE(CoversExactly(test.corners, indices));
        }
        // Raising the size to at least 2 before subtracting keeps the unsigned result from
        // wrapping: no corners gives 6 - 6 = 0, and five corners give at most 9.
        EXPECT_LE(indices.size(), 3 * std::max<size_t>(test.corners.size(), 2) - 6);
    }
}

} // namespace
} // namespace quill
