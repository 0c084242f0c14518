/*
 * Checks the frame counts of a render system that tallies what would be drawn. Each test builds
 * shapes and lines in the fixture's scene, advances one frame and reads the statistics of that
 * frame. A mesh counts when it has triangles and a material, a line when it has at least two
 * positions, and both only while enabled in an active, living object of the system's own scene.
 */
#include "engine/render/null/NullRenderSystem.h"

#include "engine/render/Renderer.h"
#include "support/SceneFixture.h"

#include <gtest/gtest.h>

namespace quill {
namespace {

class NullRenderSystemTest : public testing::Test {
protected:
    SceneFixture fixture;
    // Declared after the fixture because members are initialised in order and this one needs the
    // fixture's scene.
    NullRenderSystem& system = fixture.GetScene().AddSystem<NullRenderSystem>();
    MaterialPtr material = std::make_shared<Material>("Unlit");

    // A mesh renderer drawing `triangleCount` triangles (0: an empty mesh), with the material.
    MeshRenderer* AddShape(int triangleCount, GameObject* parent = nullptr) {
        GameObject* object = fixture.CreateObject("Shape", parent);
        auto mesh = object->AddComponent<MeshFilter>()->GetMesh();
        if (triangleCount > 0) {
            mesh->SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}});
            // The second argument is the sub-mesh index, so each pass adds one triangle in a
            // sub-mesh of its own, all using the same three vertices.
            for (int i = 0; i < triangleCount; ++i)
                mesh->SetTriangles({0, 1, 2}, i);
        }
        auto* renderer = object->AddComponent<MeshRenderer>();
        renderer->SetSharedMaterial(material);
        return renderer;
    }

    LineRenderer* AddLine(int positions) {
        auto* line = fixture.CreateObject("Line")->AddComponent<LineRenderer>();
        line->SetPositionCount(positions);
        return line;
    }

    // Advances exactly one step, so changes made since the last call are seen together in the
    // returned counts.
    NullRenderSystem::FrameStats Frame() {
        fixture.Step();
        return system.LastFrameStats();
    }
};

TEST_F(NullRenderSystemTest, CountsOnlyWhatWouldDraw) {
    AddShape(1);
    AddShape(3); // one triangle in each of three sub-meshes
    AddShape(0);
    AddShape(2)->SetSharedMaterial(nullptr);
    fixture.CreateObject("No filter")->AddComponent<MeshRenderer>()->SetSharedMaterial(material);
    AddLine(2);
    AddLine(1);

    NullRenderSystem::FrameStats stats = Frame();
    // Only the first two shapes count, with 1 + 3 = 4 triangles; the others lack triangles, a
    // material or a mesh filter.
    EXPECT_EQ(stats.meshRenderers, 2);
    EXPECT_EQ(stats.triangles, 4);
    EXPECT_EQ(stats.lineRenderers, 1);
    EXPECT_EQ(system.FrameCount(), 1u);
}

TEST_F(NullRenderSystemTest, AnOwnMaterialIsEnoughToDraw) {
    MeshRenderer* shape = AddShape(1);
    shape->SetSharedMaterial(nullptr);
    // Called for its side effect: it gives the renderer a material of its own, although the shared
    // one is null.
    shape->GetMaterial();
    EXPECT_EQ(Frame().meshRenderers, 1);
}

TEST_F(NullRenderSystemTest, DisabledInactiveAndDestroyedRenderersStopCounting) {
    MeshRenderer* disabled = AddShape(1);
    MeshRenderer* hidden = AddShape(1);
    MeshRenderer* destroyed = AddShape(1);
    GameObject* inactiveParent = fixture.CreateObject("Parent");
    AddShape(1, inactiveParent);
    AddShape(1);
    ASSERT_EQ(Frame().meshRenderers, 5);

    // Four renderers drop out in four ways: by their own switch, their object, their object's
    // parent and destruction. Only the last shape added remains.
    disabled->SetEnabled(false);
    hidden->GetGameObject().SetActive(false);
    inactiveParent->SetActive(false);
    fixture.GetScene().Destroy(&destroyed->GetGameObject());
    EXPECT_EQ(Frame().meshRenderers, 1) << "destruction happens before rendering in the same frame";

    disabled->SetEnabled(true);
    EXPECT_EQ(Frame().meshRenderers, 2);
}

TEST_F(NullRenderSystemTest, CountsOnlyItsOwnScenesRenderers) {
    Scene other;
    NullRenderSystem& otherSystem = other.AddSystem<NullRenderSystem>();
    other.CreateObject("Line")->AddComponent<LineRenderer>()->SetPositionCount(4);
    AddLine(2);
    AddLine(3);

    EXPECT_EQ(Frame().lineRenderers, 2);
    // Frame() advances only the fixture's scene, so the other scene needs its own tick before its
    // statistics are read.
    other.Tick(1.0 / 60.0);
    EXPECT_EQ(otherSystem.LastFrameStats().lineRenderers, 1);
}

TEST_F(NullRenderSystemTest, StatsAreRecountedEveryFrame) {
    LineRenderer* line = AddLine(2);
    EXPECT_EQ(Frame().lineRenderers, 1);
    // A single position makes no segment, so the count must fall back to zero instead of adding to
    // the previous frame's.
    line->SetPositionCount(1);
    EXPECT_EQ(Frame().lineRenderers, 0);
}

} // namespace
} // namespace quill
