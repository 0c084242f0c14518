/*
 * Meshes are filled through their setters, put through RecalculateNormals, Combine or Clear, and
 * read back, with positions and normals compared through VectorNear and indices and counts
 * compared exactly. The quad builder serves the normal and bounds tests, while the fixture's part
 * has two sub-meshes and a slanted normal so that merging order and normal transforms show up in
 * the results. Broken input, such as a bad index, a null piece or an odd tail, is expected to be
 * skipped without spoiling the rest.
 */
#include "engine/geometry/Mesh.h"

#include "support/VectorNear.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace quill {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// A unit quad in the z = 0 plane, both triangles wound clockwise in x-y, plus a vertex in no triangle.
MeshPtr QuadWithSpareVertex() {
    auto mesh = std::make_shared<Mesh>();
    mesh->SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0}, {5, 5, 5}});
    // The edges 0 to 1 and 0 to 2 are (0,1,0) and (1,0,0), whose cross product is (0,0,-1); 2, 1,
    // 3 turns the same way.
    mesh->SetTriangles({0, 1, 2, 2, 1, 3});
    return mesh;
}

TEST(MeshTest, ClockwiseTrianglesInXYGetNormalsTowardMinusZ) {
    MeshPtr mesh = QuadWithSpareVertex();
    mesh->RecalculateNormals();
    ASSERT_EQ(mesh->Normals().size(), 5u);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(VectorNear(mesh->Normals()[i], {0, 0, -1})) << "vertex " << i;
    // The sum for this vertex is zero, so it has to stay zero and not become NaN through a
    // division by its length.
    EXPECT_TRUE(VectorNear(mesh->Normals()[4], {0, 0, 0})) << "a vertex in no triangle";
}

TEST(MeshTest, SharedIndicesSumUnitFaceNormalsWithoutWeldingByPosition) {
    Mesh mesh;
    // Vertex 0 is shared by a small triangle facing −z and a large one facing −x; vertex 5 sits
    // where vertex 0 is but belongs to the −x triangle only.
    mesh.SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {0, 0, 4}, {0, 4, 0}, {0, 0, 0}});
    // The faces have areas 0.5 and 8. Vertex 0 sums the unit normals (0,0,-1) and (-1,0,0), giving
    // (-0.707,0,-0.707); weighting by area would tilt it almost wholly toward -x.
    mesh.SetTriangles({0, 1, 2, 0, 3, 4, 5, 3, 4});
    mesh.RecalculateNormals();
    float half = std::sqrt(0.5f);
    EXPECT_TRUE(VectorNear(mesh.Normals()[0], {-half, 0, -half})) << "each face counts once, whatever its area";
    EXPECT_TRUE(VectorNear(mesh.Normals()[1], {0, 0, -1}));
    EXPECT_TRUE(VectorNear(mesh.Normals()[3], {-1, 0, 0}));
    EXPECT_TRUE(VectorNear(mesh.Normals()[5], {-1, 0, 0})) << "same position, other index: not welded";
}

TEST(MeshTest, RecalculateNormalsSkipsBrokenTriangles) {
    Mesh mesh;
    mesh.SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {2, 2, 0}});
    // Out of range, negative, degenerate, and a trailing pair that makes no triangle.
    mesh.SetTriangles({0, 1, 9, -1, 1, 2, 3, 3, 3, 0, 1});
    // The one good triangle sits in another sub-mesh, so vertex 0 gets its normal only if the pass
    // goes on after the broken triples and visits both lists.
    mesh.SetTriangles({0, 1, 2}, 1);
    mesh.RecalculateNormals();
    EXPECT_TRUE(VectorNear(mesh.Normals()[0], {0, 0, -1}));
    EXPECT_TRUE(VectorNear(mesh.Normals()[3], {0, 0, 0}));
}

TEST(MeshTest, SubMeshesGrowOnDemandAndConcatenateInOrder) {
    Mesh mesh;
    EXPECT_EQ(mesh.SubMeshCount(), 1);
    mesh.SetTriangles({0, 1, 2});
    // Writing sub-mesh 2 when only sub-mesh 0 exists raises the count to 3 and leaves sub-mesh 1
    // empty; reading outside the range gives an empty list and adds nothing.
    mesh.SetTriangles({3, 4, 5}, 2);
    EXPECT_EQ(mesh.SubMeshCount(), 3);
    EXPECT_THAT(mesh.Triangles(1), IsEmpty());
    EXPECT_THAT(mesh.Triangles(3), IsEmpty());
    EXPECT_THAT(mesh.Triangles(-1), IsEmpty());
    EXPECT_THAT(mesh.AllTriangles(), ElementsAre(0, 1, 2, 3, 4, 5));

    mesh.SetSubMeshCount(1);
    EXPECT_THAT(mesh.AllTriangles(), ElementsAre(0, 1, 2));
}

TEST(MeshTest, EveryModificationChangesTheVersion) {
    Mesh mesh;
    uint64_t seen = mesh.Version();
    // The exchange returns the version noted last time and stores the current one, so each check
    // covers just the calls made since the check before it.
    auto changed = [&] { return std::exchange(seen, mesh.Version()) != mesh.Version(); };
    mesh.SetVertices({{0, 0, 0}});
    EXPECT_TRUE(changed());
    mesh.SetNormals({{0, 0, -1}});
    EXPECT_TRUE(changed());
    mesh.SetUVs({{0, 0}});
    EXPECT_TRUE(changed());
    mesh.SetTriangles({0, 0, 0});
    EXPECT_TRUE(changed());
    mesh.SetSubMeshCount(2);
    EXPECT_TRUE(changed());
    mesh.RecalculateNormals();
    EXPECT_TRUE(changed());
    // Even combining an empty list counts as a modification.
    mesh.Combine({});
    EXPECT_TRUE(changed());
    mesh.Clear();
    EXPECT_TRUE(changed());
}

TEST(MeshTest, BoundsAndClear) {
    MeshPtr mesh = QuadWithSpareVertex();
    mesh->name = "Quad";
    EXPECT_TRUE(VectorNear(mesh->BoundsMin(), {0, 0, 0}));
    EXPECT_TRUE(VectorNear(mesh->BoundsMax(), {5, 5, 5}));
    // A second sub-mesh is added so that the count of 1 after Clear proves a reset.
    mesh->SetTriangles({0, 1, 2}, 1);
    mesh->Clear();
    EXPECT_EQ(mesh->name, "Quad");
    EXPECT_THAT(mesh->Vertices(), IsEmpty());
    EXPECT_EQ(mesh->SubMeshCount(), 1);
    EXPECT_THAT(mesh->AllTriangles(), IsEmpty());
    EXPECT_TRUE(VectorNear(mesh->BoundsMin(), {0, 0, 0}));
    EXPECT_TRUE(VectorNear(mesh->BoundsMax(), {0, 0, 0}));
}

class MeshCombineTest : public testing::Test {
protected:
    // One triangle, listed once in each of two sub-meshes, with a slanted normal and UVs.
    MeshPtr Part() {
        auto part = std::make_shared<Mesh>();
        part->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
        // A normal along one axis would keep its direction under a scale along the axes; this one
        // turns, which exposes a wrong normal matrix.
        Vector3 slanted = Math::Normalize(Vector3(1, 1, 0));
        part->SetNormals({slanted, slanted, slanted});
        part->SetUVs({{0, 0}, {1, 0}, {0, 1}});
        part->SetTriangles({0, 1, 2});
        part->SetTriangles({2, 1, 0}, 1);
        return part;
    }
};

TEST_F(MeshCombineTest, TranslatedPartsMergeIntoOneSubMeshWithOffsetIndices) {
    MeshPtr part = Part();
    Mesh combined;
    combined.Combine({{part, Matrix4(1.0f)}, {part, glm::translate(Matrix4(1.0f), Vector3(10, 0, 0))}});

    ASSERT_EQ(combined.Vertices().size(), 6u);
    EXPECT_TRUE(VectorNear(combined.Vertices()[4], {11, 0, 0}));
    EXPECT_TRUE(VectorNear(combined.Normals()[4], part->Normals()[1])) << "translation leaves normals alone";
    EXPECT_EQ(combined.UVs()[5], Vector2(0, 1));
    EXPECT_EQ(combined.SubMeshCount(), 1);
    // Sub-meshes are walked within a part before the next part begins. The second part's indices
    // are raised by the 3 vertices already merged, so 0, 1, 2 becomes 3, 4, 5.
    EXPECT_THAT(combined.Triangles(0), ElementsAre(0, 1, 2, 2, 1, 0, 3, 4, 5, 5, 4, 3));
    EXPECT_TRUE(VectorNear(combined.BoundsMax(), {11, 1, 0}));
}

TEST_F(MeshCombineTest, NormalsFollowTheInverseTransposeUnderNonUniformScale) {
    Mesh combined;
    combined.Combine({{Part(), glm::scale(Matrix4(1.0f), Vector3(2, 1, 1))}});
    // Stretching the surface along x halves the normal's x part before normalising; the plain
    // matrix would double it instead.
    EXPECT_TRUE(VectorNear(combined.Normals()[0], Math::Normalize(Vector3(0.5f, 1, 0))));
    EXPECT_TRUE(VectorNear(combined.Vertices()[1], {2, 0, 0}));
}

TEST_F(MeshCombineTest, MissingDataIsFilledAndBrokenPiecesAreSkipped) {
    auto bare = std::make_shared<Mesh>();
    bare->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    bare->SetTriangles({0, 1, 2, 0, 1, 7});
    Mesh combined;
    // The null piece adds no vertices, so Part takes 0 to 2 and bare takes 3 to 5. The triangle of
    // bare that names vertex 7 is dropped, since bare has only three.
    combined.Combine({{nullptr, Matrix4(1.0f)}, {Part(), Matrix4(1.0f)}, {bare, Matrix4(1.0f)}});
    ASSERT_EQ(combined.Vertices().size(), 6u);
    ASSERT_EQ(combined.Normals().size(), 6u);
    ASSERT_EQ(combined.UVs().size(), 6u);
    // Absent normals are filled with zeros to keep the arrays as long as the vertices.
    EXPECT_TRUE(VectorNear(combined.Normals()[3], {0, 0, 0}));
    EXPECT_THAT(combined.Triangles(0), ElementsAre(0, 1, 2, 2, 1, 0, 3, 4, 5));
}

TEST_F(MeshCombineTest, AMeshCanCombineItself) {
    MeshPtr mesh = Part();
    // The destination is also both sources, so its data must be read in full before it is
    // replaced; otherwise the second copy would see changed or emptied arrays.
    mesh->Combine({{mesh, Matrix4(1.0f)}, {mesh, glm::translate(Matrix4(1.0f), Vector3(0, 0, 3))}});
    EXPECT_EQ(mesh->Vertices().size(), 6u);
    EXPECT_TRUE(VectorNear(mesh->Vertices()[3], {0, 0, 3}));
    EXPECT_EQ(mesh->AllTriangles().size(), 12u);
}

} // namespace
} // namespace quill
