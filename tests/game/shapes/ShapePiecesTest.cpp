/*
 * Checks that the shared segment and joint meshes have the size and outward faces that placing
 * them by scale depends on, and that the templates build pieces using those same meshes.
 */
#include "game/scene/ShapePieces.h"
#include "engine/render/Renderer.h"
#include "game/shapes/ShapeTestSupport.h"
#include "support/SceneFixture.h"

#include <gtest/gtest.h>

namespace quill {
namespace {

TEST(ShapePiecesTest, MeshesHaveTheirUnitSizeAndFaceOutward) {
    struct Case {
        const char* name;
        MeshPtr mesh;
        // Extents are half sizes: a segment runs from -1 to +1 along y, so its y scale is half the
        // length it covers.
        Vector3 extent;
    } const cases[] = {
        {"segment", ShapePieces::SegmentMesh(), {0.5f, 1.0f, 0.5f}},
        {"joint", ShapePieces::JointMesh(), {0.5f, 0.5f, 0.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Mesh& mesh = *c.mesh;
        EXPECT_TRUE(Near(mesh.BoundsMax(), c.extent));
        EXPECT_TRUE(Near(mesh.BoundsMin(), -c.extent));
        const std::vector<int32_t>& triangles = mesh.Triangles();
        ASSERT_FALSE(triangles.empty());
        for (size_t i = 0; i < triangles.size(); i += 3) {
            const Vector3 a = mesh.Vertices()[triangles[i]], b = mesh.Vertices()[triangles[i + 1]],
                          c2 = mesh.Vertices()[triangles[i + 2]];
            const Vector3 face = glm::cross(b - a, c2 - a);
            // Both meshes are centred on the origin, so the sum of a triangle's corners points
            // outward from it. A positive dot product means the winding normal points the same
            // way.
            EXPECT_GT(glm::dot(face, a + b + c2), 0.0f) << "triangle " << i / 3 << " faces inward";
            EXPECT_TRUE(Near(mesh.Normals()[triangles[i]], glm::normalize(face)));
        }
    }
    // This compares pointers, not contents, so a mesh rebuilt on each call would fail.
    EXPECT_EQ(ShapePieces::SegmentMesh(), ShapePieces::SegmentMesh()) << "made once, shared";
}

TEST(ShapePiecesTest, TemplatesBuildAPieceThatSharesTheMesh) {
    SceneFixture fixture;
    GameObject* segment = fixture.GetScene().Instantiate(ShapePieces::SegmentTemplate());
    GameObject* joint = fixture.GetScene().Instantiate(ShapePieces::JointTemplate());
    ASSERT_NE(segment, nullptr);
    ASSERT_NE(joint, nullptr);
    EXPECT_EQ(segment->GetComponent<MeshFilter>()->GetSharedMesh(), ShapePieces::SegmentMesh());
    EXPECT_EQ(joint->GetComponent<MeshFilter>()->GetSharedMesh(), ShapePieces::JointMesh());
    EXPECT_NE(segment->GetComponent<MeshRenderer>(), nullptr);
}

} // namespace
} // namespace quill
