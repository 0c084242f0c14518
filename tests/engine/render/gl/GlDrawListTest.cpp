// What the GL renderer gathers for a frame, without a GL context: a sun's panels (small meshes
// with the sun's shader) become one batch per sun material with each corner in its mesh's own
// space and its panel's model matrix, while the whole sun stays an instanced mesh; and a particle
// renderer draws its particles with or without a material.
#include "engine/render/gl/GlDrawList.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/render/Renderer.h"
#include "support/SceneFixture.h"

#include <gtest/gtest.h>

namespace quill {
namespace {

MeshPtr TwoSidedPanel(float x) {
    auto mesh = std::make_shared<Mesh>();
    mesh->SetVertices({{x, 0, 0}, {x + 1, 0, 0}, {x, 1, 0}, {x, 0, 0}, {x + 1, 0, 0}, {x, 1, 0}});
    mesh->SetNormals({{0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}});
    mesh->SetTriangles({0, 1, 2, 5, 4, 3});
    return mesh;
}

GameObject* AddMesh(SceneFixture& fixture, const char* name, MeshPtr mesh, MaterialPtr material,
                    GameObject* parent = nullptr) {
    GameObject* object = fixture.CreateObject(name, parent);
    object->AddComponent<MeshFilter>()->SetMesh(std::move(mesh));
    object->AddComponent<MeshRenderer>()->SetSharedMaterial(std::move(material));
    return object;
}

TEST(GlDrawListTest, ASunsPanelsAreOneBatchInTheirMeshesSpaceWithTheirOwnPlacement) {
    SceneFixture fixture;
    auto sun = std::make_shared<Material>("Sun");
    auto otherSun = std::make_shared<Material>("Sun");
    GameObject* sphere = AddMesh(fixture, "Sun", TwoSidedPanel(0.0f), sun);
    // A mesh of more corners than a panel: the sun itself, drawn as an instance.
    auto big = std::make_shared<Mesh>(*TwoSidedPanel(0.0f));
    big->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {9, 9, 9}});
    big->SetNormals({{0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}});
    sphere->GetComponent<MeshFilter>()->SetMesh(big);
    for (int i = 0; i < 40; ++i) {
        GameObject* panel = AddMesh(fixture, "SunPanel", TwoSidedPanel(static_cast<float>(i)), sun, sphere);
        panel->GetTransform().SetPosition({0.0f, 0.0f, static_cast<float>(i)});
    }
    AddMesh(fixture, "OtherSunPanel", TwoSidedPanel(0.0f), otherSun);

    GlDrawList list;
    list.Build(fixture.GetScene());
    ASSERT_EQ(list.SunPieceBatchCount(), 2u);
    const GlSunPieceBatch& panels = list.SunPieceBatches()[0];
    EXPECT_EQ(panels.material, sun);
    ASSERT_EQ(panels.vertices.size(), 40u * 6u) << "both sides of every panel";
    EXPECT_EQ(list.SunPieceBatches()[1].vertices.size(), 6u);
    // Panel 7: its corners as in its mesh, its placement in the matrix.
    const GlSunPieceVertex& corner = panels.vertices[7 * 6 + 1];
    EXPECT_FLOAT_EQ(corner.position[0], 8.0f);
    EXPECT_FLOAT_EQ(corner.position[2], 0.0f);
    EXPECT_FLOAT_EQ(corner.normal[2], -1.0f);
    EXPECT_FLOAT_EQ(corner.model[14], 7.0f) << "the model matrix's z translation";
    EXPECT_FLOAT_EQ(panels.vertices[7 * 6 + 3].normal[2], 1.0f) << "the inner side keeps its own normal";
    ASSERT_EQ(list.GroupCount(), 1u) << "only the sun's own mesh is an instanced draw";
    EXPECT_EQ(list.Groups()[0].kind, GlShaderKind::Sun);

    // Next frame: panels that have gone leave the batch; storage is kept.
    for (int i = 0; i < sphere->ChildCount(); ++i)
        sphere->Child(i)->SetActive(false);
    list.Build(fixture.GetScene());
    EXPECT_EQ(list.SunPieceBatchCount(), 1u);
    EXPECT_EQ(list.SunPieceBatches()[0].material, otherSun);
}

TEST(GlDrawListTest, AParticleRendererDrawsItsParticlesWithOrWithoutAMaterial) {
    SceneFixture fixture;
    for (bool withMaterial : {true, false}) {
        GameObject* object = fixture.CreateObject(withMaterial ? "Tinted" : "Bare");
        auto* system = object->AddComponent<ParticleSystem>();
        system->startColor = Color(2.0f, 1.0f, 0.5f, 1.0f);
        auto* renderer = object->AddComponent<ParticleSystemRenderer>();
        if (withMaterial) {
            auto material = std::make_shared<Material>("Particles");
            material->SetColor("MainColor", Color(0.5f, 0.5f, 0.5f, 1.0f));
            renderer->SetSharedMaterial(material);
        }
        system->Emit(3);
    }
    GlDrawList list;
    list.Build(fixture.GetScene());
    ASSERT_EQ(list.Particles().size(), 6u);
    EXPECT_FLOAT_EQ(list.Particles()[0].color[0], 1.0f) << "tinted by the material";
    EXPECT_FLOAT_EQ(list.Particles()[3].color[0], 2.0f) << "untinted without one";
}

} // namespace
} // namespace quill
