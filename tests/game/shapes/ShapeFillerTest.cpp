/*
 * Checks the mesh ShapeFiller builds from a closed outline, the colours it takes over, and when a
 * press counts. SetUp steps one frame, so each test starts with the filler hidden. DrawFiller only
 * builds the mesh, while ShowFiller and HideFiller switch the renderer and collider together. A
 * press raises the event only when the filler is shown and the game state is Playing.
 */
#include "game/shapes/ShapeFiller.h"
#include "game/frame/GameManager.h"
#include "game/shapes/ShapeTestSupport.h"
#include "support/EventRecorder.h"
#include "support/SceneFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace quill {
namespace {

using State = GameManager::GameStateEnum;

// A square outline that returns to its first corner, as the generator hands it over.
const std::vector<Vector3> ClosedSquare = {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}, {0, 0, 0}};

class ShapeFillerTest : public testing::Test {
protected:
    SceneFixture fixture;
    ShapeRig rig{fixture.GetScene(), false};

    void SetUp() override { fixture.Step(); } // the filler's first frame hides it
};

TEST_F(ShapeFillerTest, ClosedOutlineGivesATwoSidedFill) {
    rig.filler->DrawFiller(ClosedSquare);
    const Mesh& mesh = *rig.filler->GetMesh();
    // The repeated fifth point is left out: four corners, once per side, make 8 vertices, and two
    // triangles per side make 4 × 3 = 12 indices.
    ASSERT_EQ(mesh.Vertices().size(), 8u);
    const std::vector<int32_t>& triangles = mesh.Triangles();
    ASSERT_EQ(triangles.size(), 12u);
    for (size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(mesh.Vertices()[i], ClosedSquare[i % 4]);
        EXPECT_TRUE(Near(mesh.Normals()[i], {0, 0, i < 4 ? -1.0f : 1.0f})) << "vertex " << i;
    }
    for (size_t i = 0; i < 6; i += 3) {
        const Vector3 a = mesh.Vertices()[triangles[i]], b = mesh.Vertices()[triangles[i + 1]],
                      c = mesh.Vertices()[triangles[i + 2]];
        EXPECT_LT(glm::cross(b - a, c - a).z, 0.0f) << "front triangles are clockwise";
        // A back triangle uses the front one's vertices shifted by 4 with the last two swapped, so
        // (0, 1, 2) becomes (4, 6, 5). The swap reverses the winding and makes it face the other
        // way.
        EXPECT_EQ(triangles[i + 6], triangles[i] + 4);
        EXPECT_EQ(triangles[i + 7], triangles[i + 2] + 4);
        EXPECT_EQ(triangles[i + 8], triangles[i + 1] + 4);
    }
    EXPECT_EQ(rig.filler->GetGameObject().GetComponent<MeshFilter>()->GetSharedMesh(), rig.filler->GetMesh());
    EXPECT_EQ(rig.filler->GetGameObject().GetComponent<MeshCollider>()->sharedMesh, rig.filler->GetMesh());
    EXPECT_FALSE(rig.filler->IsShown()) << "building does not show";
}

TEST_F(ShapeFillerTest, TakesTheOutlineColourAndHalfItsGlow) {
    rig.outlineMaterial->SetColor("MainColor", Color(1.0f, 0.5f, 0.0f, 1.0f));
    rig.outlineMaterial->SetColor("GlowColor", Color(2.0f, 4.0f, 1.0f, 1.0f));
    rig.filler->DrawFiller(ClosedSquare);
    const Material& own = *rig.filler->GetGameObject().GetComponent<MeshRenderer>()->GetMaterial();
    EXPECT_EQ(own.GetColor("MainColor"), Color(1.0f, 0.5f, 0.0f, 1.0f));
    // All four channels are halved, alpha included: (2, 4, 1, 1) becomes (1, 2, 0.5, 0.5).
    EXPECT_EQ(own.GetColor("GlowColor"), Color(1.0f, 2.0f, 0.5f, 0.5f));
}

TEST_F(ShapeFillerTest, PressRaisesOnlyWhenShownAndPlaying) {
    fixture.BuildGame();
    // The game has to reach Ready by itself first; after that the cases write GameState directly.
    ASSERT_TRUE(fixture.StepUntil([] { return GameManager::Instance->GameState == State::Ready; }, 2000, true));
    int touches = 0;
    ProceduralShapeCreator* touched = nullptr;
    HandlerId id = ShapeFiller::onShapeFillerTouched.Add([&](ProceduralShapeCreator* creator) {
        ++touches;
        touched = creator;
    });
    rig.filler->DrawFiller(ClosedSquare);
    struct Case {
        const char* name;
        bool shown;
        State state;
        int touches;
    } const cases[] = {
        {"hidden", false, State::Playing, 0},
        {"paused", true, State::Paused, 0},
        {"ready", true, State::Ready, 0},
        {"shown while playing", true, State::Playing, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case counts from zero. The pointer is not reset, and only the last case sets it,
        // which the check after the loop relies on.
        touches = 0;
        c.shown ? rig.filler->ShowFiller() : rig.filler->HideFiller();
        GameManager::Instance->GameState = c.state;
        rig.filler->OnPointerDown();
        EXPECT_EQ(touches, c.touches);
    }
    EXPECT_EQ(touched, rig.creator);
    // The handler refers to local variables, so it must not stay on the static event after the
    // test.
    ShapeFiller::onShapeFillerTouched.Remove(id);
}

TEST_F(ShapeFillerTest, ShowAndHideSwitchRendererAndCollider) {
    auto* renderer = rig.filler->GetGameObject().GetComponent<MeshRenderer>();
    auto* collider = rig.filler->GetGameObject().GetComponent<MeshCollider>();
    EXPECT_FALSE(renderer->IsEnabled());
    EXPECT_FALSE(collider->IsEnabled());
    rig.filler->ShowFiller();
    EXPECT_TRUE(renderer->IsEnabled());
    EXPECT_TRUE(collider->IsEnabled());
    rig.filler->HideFiller();
    EXPECT_FALSE(renderer->IsEnabled() || collider->IsEnabled());
}

} // namespace
} // namespace quill
