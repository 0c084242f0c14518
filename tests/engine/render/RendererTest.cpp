/*
 * Checks which material a renderer draws with, how a mesh filter creates its mesh, how line
 * positions are stored and which renderers appear in the enabled list. A renderer has a shared
 * material and may have its own, which takes precedence when drawing. Asking for the own material
 * or the filter's mesh creates it if needed, while the shared getters only report what is set, so
 * the order of calls matters in these tests.
 */
#include "engine/render/Renderer.h"

#include "support/SceneFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace quill {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::Not;

class RendererTest : public testing::Test {
protected:
    SceneFixture fixture;

    MeshRenderer* AddRenderer(const MaterialPtr& shared, const char* name = "Shape") {
        auto* renderer = fixture.CreateObject(name)->AddComponent<MeshRenderer>();
        renderer->SetSharedMaterial(shared);
        return renderer;
    }
};

TEST_F(RendererTest, SharedMaterialChangesShowOnEveryRendererUntilItMadeItsOwnCopy) {
    auto shared = std::make_shared<Material>("Glow");
    shared->name = "Shape";
    shared->SetColor("MainColor", Color(1, 0, 0));
    MeshRenderer* plain = AddRenderer(shared, "Plain");
    MeshRenderer* tinted = AddRenderer(shared, "Tinted");

    Material* own = tinted->GetMaterial();
    EXPECT_EQ(own, tinted->GetMaterial()) << "the copy is made once and kept";
    EXPECT_EQ(own->name, "Shape (Instance)");
    own->SetColor("MainColor", Color(0, 0, 1));
    // Changed after the copy was made, so the tinted renderer must stay blue while the plain one
    // turns green.
    shared->SetColor("MainColor", Color(0, 1, 0));

    EXPECT_EQ(plain->RenderMaterial(), shared);
    EXPECT_EQ(plain->RenderMaterial()->GetColor("MainColor"), Color(0, 1, 0));
    EXPECT_TRUE(tinted->HasOwnMaterial());
    EXPECT_EQ(tinted->RenderMaterial()->GetColor("MainColor"), Color(0, 0, 1));
    EXPECT_EQ(tinted->GetSharedMaterial(), shared) << "the shared material stays what was set";
}

TEST_F(RendererTest, GetMaterialWithoutASharedOneGivesAnEmptyUnlitMaterial) {
    MeshRenderer* renderer = AddRenderer(nullptr);
    // Has to be checked before GetMaterial, which creates a material and so changes what is drawn.
    EXPECT_EQ(renderer->RenderMaterial(), nullptr);
    EXPECT_EQ(renderer->GetMaterial()->ShaderName(), "Unlit");
    EXPECT_EQ(renderer->GetSharedMaterial(), nullptr);
}

TEST_F(RendererTest, SettingTheSharedMaterialDropsTheOwnCopy) {
    MeshRenderer* renderer = AddRenderer(std::make_shared<Material>("Glow"));
    // The result is ignored; the call only makes the own copy that the new shared material must
    // remove.
    renderer->GetMaterial();
    auto replacement = std::make_shared<Material>("Sky");
    renderer->SetSharedMaterial(replacement);
    EXPECT_FALSE(renderer->HasOwnMaterial());
    EXPECT_EQ(renderer->RenderMaterial(), replacement);

    auto own = std::make_shared<Material>("Unlit");
    renderer->SetMaterial(own);
    EXPECT_EQ(renderer->RenderMaterial(), own);
    // The same pointer comes back: a material set this way is used as it is, without another copy.
    EXPECT_EQ(renderer->GetMaterial(), own.get());
}

TEST_F(RendererTest, MeshFilterMakesAnEmptyMeshOnFirstAccessOnly) {
    auto* filter = fixture.CreateObject()->AddComponent<MeshFilter>();
    // The shared getter does not create a mesh, so it still gives null here; after GetMesh it
    // returns the mesh made there.
    EXPECT_EQ(filter->GetSharedMesh(), nullptr);
    MeshPtr made = filter->GetMesh();
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->Vertices().empty());
    EXPECT_EQ(filter->GetMesh(), made);
    EXPECT_EQ(filter->GetSharedMesh(), made);
}

TEST_F(RendererTest, LinePositions) {
    auto* line = fixture.CreateObject()->AddComponent<LineRenderer>();
    line->SetPositions({{0, 0, 0}, {1, 0, 0}});
    // Growing keeps the first two positions and makes index 2 valid for the assignment that
    // follows.
    line->SetPositionCount(3);
    line->SetPosition(2, {2, 1, 0});
    EXPECT_THAT(line->Positions(), ElementsAre(Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(2, 1, 0)));
    // With three positions, both 7 and −1 are out of range and read as the zero vector.
    EXPECT_EQ(line->GetPosition(7), Vector3(0, 0, 0));
    EXPECT_EQ(line->GetPosition(-1), Vector3(0, 0, 0));
    // A negative count is treated as zero and empties the line.
    line->SetPositionCount(-2);
    EXPECT_EQ(line->PositionCount(), 0);
}

TEST_F(RendererTest, EnabledListFollowsEnableActivationAndDestruction) {
    MeshRenderer* renderer = AddRenderer(nullptr);
    GameObject& object = renderer->GetGameObject();
    // The list is obtained without naming a scene, so the checks look for this one renderer and
    // not for exact contents.
    EXPECT_THAT(Renderer::Enabled(), Contains(renderer));
    renderer->SetEnabled(false);
    EXPECT_THAT(Renderer::Enabled(), Not(Contains(renderer)));
    renderer->SetEnabled(true);
    object.SetActive(false);
    EXPECT_THAT(Renderer::Enabled(), Not(Contains(renderer)));
    object.SetActive(true);
    EXPECT_THAT(Renderer::Enabled(), Contains(renderer));

    size_t before = Renderer::Enabled().size();
    fixture.GetScene().Destroy(&object);
    fixture.Step();
    // The size is compared because the renderer pointer must not be relied on once its object has
    // been destroyed.
    EXPECT_EQ(Renderer::Enabled().size(), before - 1);
}

TEST_F(RendererTest, RenderersOfAnInactiveObjectAreNotListed) {
    GameObject* parent = fixture.CreateObject("Parent");
    parent->SetActive(false);
    // Here the parent is inactive before the line exists, so adding a component must not list it
    // even briefly as enabled by default.
    auto* line = fixture.CreateObject("Line", parent)->AddComponent<LineRenderer>();
    EXPECT_THAT(Renderer::Enabled(), Not(Contains(line)));
}

} // namespace
} // namespace quill
