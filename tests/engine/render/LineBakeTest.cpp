/*
 * Checks the strip of triangles a line renderer bakes into a mesh: two vertices per point, one on
 * each side of the line, with matching UVs, normals and winding. The tests go through one helper
 * that loads points and widths into a single line and bakes into a single mesh, so each bake
 * within a test replaces the previous result. The cases run from a straight line through corners
 * and repeated points to inputs too short to draw.
 */
#include "engine/render/Renderer.h"

#include "engine/core/GameObject.h"
#include "support/SceneFixture.h"

#include "support/VectorNear.h"

#include <gtest/gtest.h>

#include <cmath>

namespace quill {
namespace {

class LineBakeTest : public testing::Test {
protected:
    SceneFixture fixture;
    LineRenderer* line = fixture.CreateObject("Line")->AddComponent<LineRenderer>();
    Mesh mesh;

    // Returns a reference into the fixture's mesh, so a result has to be checked before the next
    // call bakes over it.
    const std::vector<Vector3>& Bake(const std::vector<Vector3>& points, float startWidth, float endWidth) {
        line->SetPositions(points);
        line->startWidth = startWidth;
        line->endWidth = endWidth;
        line->BakeMesh(mesh);
        return mesh.Vertices();
    }
};

TEST_F(LineBakeTest, StraightLineGivesTwoVerticesPerPointWidenedAlongTheLine) {
    line->GetTransform().SetPosition({10, 10, 0}); // the object's transform stays out of the mesh
    const auto& vertices = Bake({{0, 0, 5}, {1, 0, 5}, {2, 0, 5}}, 0.2f, 0.6f);
    ASSERT_EQ(vertices.size(), 6u);
    // The full width runs from 0.2 to 0.6, so the middle point gets 0.4; these are the halves laid
    // off to each side.
    const float halfWidths[] = {0.1f, 0.2f, 0.3f};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(VectorNear(vertices[2 * i], {float(i), halfWidths[i], 5}));
        EXPECT_TRUE(VectorNear(vertices[2 * i + 1], {float(i), -halfWidths[i], 5}));
        EXPECT_TRUE(VectorNear(Vector3(mesh.UVs()[2 * i], 0), {i / 2.0f, 0, 0}));
        EXPECT_TRUE(VectorNear(Vector3(mesh.UVs()[2 * i + 1], 0), {i / 2.0f, 1, 0}));
    }
    for (const Vector3& normal : mesh.Normals())
        EXPECT_TRUE(VectorNear(normal, {0, 0, -1}));

    const auto& triangles = mesh.Triangles();
    ASSERT_EQ(triangles.size(), 12u) << "two triangles per segment";
    for (size_t k = 0; k < triangles.size(); k += 3) {
        Vector3 a = vertices[triangles[k]], b = vertices[triangles[k + 1]], c = vertices[triangles[k + 2]];
        // The cross product depends only on the index order, so this tests the winding separately
        // from the stored normals.
        Vector3 face = glm::cross(b - a, c - a);
        EXPECT_LT(face.z, 0.0f) << "faces toward −z like the fills";
    }
}

TEST_F(LineBakeTest, OffsetsArePerpendicularToTheLineInItsZPlane) {
    const auto& vertices = Bake({{0, 0, 3}, {3, 4, 3}}, 1.0f, 1.0f);
    // The unit direction of the segment: (3, 4) divided by its length 5.
    Vector3 along(0.6f, 0.8f, 0);
    for (int i = 0; i < 2; ++i) {
        Vector3 offset = vertices[2 * i] - line->GetPosition(i);
        EXPECT_NEAR(glm::dot(offset, along), 0.0f, 1e-5f);
        EXPECT_NEAR(glm::length(offset), 0.5f, 1e-5f);
        EXPECT_EQ(offset.z, 0.0f);
        EXPECT_TRUE(VectorNear(vertices[2 * i + 1] - line->GetPosition(i), -offset));
    }
}

TEST_F(LineBakeTest, CornersAreMitredAndSharpOnesCutShort) {
    const auto& square = Bake({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}}, 1.0f, 1.0f);
    // The line turns left at (2, 0), so the mitre offset is (−0.5, 0.5), longer than the
    // half-width by a factor of √2.
    EXPECT_TRUE(VectorNear(square[2], {1.5f, 0.5f, 0})) << "inner corner meets both edges";
    EXPECT_TRUE(VectorNear(square[3], {2.5f, -0.5f, 0})) << "outer corner";

    // The path almost reverses on itself; an unlimited mitre would reach roughly 200 units here,
    // while the limit is 4 × 0.5 = 2.
    const auto& hairpin = Bake({{0, 0, 0}, {2, 0, 0}, {0, 0.01f, 0}}, 1.0f, 1.0f);
    EXPECT_LE(glm::length(hairpin[2] - Vector3(2, 0, 0)), 2.0f + 1e-5f) << "at most four half-widths";
    EXPECT_GT(glm::length(hairpin[2] - Vector3(2, 0, 0)), 1.9f);
}

TEST_F(LineBakeTest, PointsOnOneSpotStillGiveAFiniteStrip) {
    const auto& seed = Bake({{1, 1, 0}, {1, 1, 0}}, 0.2f, 0.2f);
    ASSERT_EQ(seed.size(), 4u);
    // Two equal points have no direction, and the expected offsets of ±0.1 in y are those of a
    // line running along x.
    EXPECT_TRUE(VectorNear(seed[0], {1, 1.1f, 0}));
    EXPECT_TRUE(VectorNear(seed[1], {1, 0.9f, 0}));

    const auto& repeated = Bake({{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 1, 0}}, 0.2f, 0.2f);
    for (const Vector3& vertex : repeated)
        EXPECT_TRUE(std::isfinite(vertex.x) && std::isfinite(vertex.y)) << Math::ToText(vertex);
}

TEST_F(LineBakeTest, FewerThanTwoPointsGiveAnEmptyMesh) {
    // A drawable line is baked first, so the empty results below show that old vertices and
    // triangles are cleared.
    Bake({{0, 0, 0}, {1, 0, 0}}, 0.1f, 0.1f);
    ASSERT_FALSE(mesh.Vertices().empty());
    EXPECT_TRUE(Bake({{0, 0, 0}}, 0.1f, 0.1f).empty());
    EXPECT_TRUE(mesh.Triangles().empty());
    EXPECT_TRUE(Bake({}, 0.1f, 0.1f).empty());
}

} // namespace
} // namespace quill
