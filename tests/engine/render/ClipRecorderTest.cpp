// Filming a scene: what the camera sees of its renderers becomes strokes in the interface's
// reference units, still pieces are kept once across frames, and what lies off screen is left out.
#include "engine/render/ClipRecorder.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "support/SceneFixture.h"

#include <gtest/gtest.h>

namespace quill {
namespace {

class ClipRecorderTest : public testing::Test {
protected:
    SceneFixture fixture;
    Camera* camera = nullptr;
    ClipRecorder recorder;

    void SetUp() override {
        GameObject* object = fixture.CreateObject("Camera");
        object->GetTransform().SetPosition({0, 0, -10});
        camera = object->AddComponent<Camera>();
        camera->isMain = true;
        // Half the reference screen: every pixel is two reference units.
        camera->SetPixelSize(540, 960);
    }

    static MaterialPtr Glow(Color main, Color glow) {
        auto material = std::make_shared<Material>("Glow");
        material->SetColor("MainColor", main);
        material->SetColor("GlowColor", glow);
        return material;
    }

    LineRenderer* AddLine(std::vector<Vector3> points) {
        auto* line = fixture.CreateObject("Line")->AddComponent<LineRenderer>();
        line->useWorldSpace = true;
        line->SetPositions(points);
        line->startWidth = line->endWidth = 0.1f;
        line->SetSharedMaterial(Glow(Color(2.0f, 1.0f, 0.0f), Color(4.0f, 2.0f, 0.0f)));
        return line;
    }

    // A box 0.1 thick and 2 long along its local y: the shape of an outline's segment.
    GameObject* AddSegment(const Vector3& position, float degrees) {
        GameObject* object = fixture.CreateObject("Segment");
        object->GetTransform().SetPosition(position);
        object->GetTransform().SetRotation(Quaternion(glm::radians(Vector3(0.0f, 0.0f, degrees))));
        auto mesh = std::make_shared<Mesh>();
        std::vector<Vector3> corners;
        for (float x : {-0.05f, 0.05f})
            for (float y : {-1.0f, 1.0f})
                for (float z : {-0.05f, 0.05f})
                    corners.emplace_back(x, y, z);
        mesh->SetVertices(corners);
        object->AddComponent<MeshFilter>()->SetMesh(mesh);
        object->AddComponent<MeshRenderer>()->SetSharedMaterial(Glow(Color(0.0f, 1.0f, 0.0f), Color(0.0f, 1.0f, 0.0f)));
        return object;
    }

    Vector2 PointOf(const ClipRecording::Stroke& stroke, uint32_t index) const {
        const ClipRecording& clip = recorder.Recording();
        return ClipRecording::ToUnits(clip.points[clip.outlines[stroke.outline].firstPoint + index]);
    }
};

TEST_F(ClipRecorderTest, LinesAndSegmentsBecomeStrokesAtTheirPlaceOnTheReferenceScreen) {
    AddLine({{0, 0, 0}, {1, 0, 0}});
    AddSegment({-2, 0, 0}, 90.0f); // lying along x, centred left of the screen's centre
    ASSERT_EQ(recorder.Capture(fixture.GetScene(), *camera), 2u);

    const ClipRecording& clip = recorder.Recording();
    const float unitsPerWorld = 960.0f / std::tan(glm::radians(30.0f)) / 10.0f; // at depth 10, 1920 units high
    const ClipRecording::Stroke& line = clip.strokes[0];
    EXPECT_EQ(clip.outlines[line.outline].pointCount, 2u);
    EXPECT_NEAR(PointOf(line, 0).x, 0.0f, 0.25f);
    EXPECT_NEAR(PointOf(line, 1).x, unitsPerWorld, 0.5f);
    EXPECT_NEAR(PointOf(line, 1).y, 0.0f, 0.25f);
    const ClipRecording::Style& lineStyle = clip.styles[line.style];
    EXPECT_NEAR(ClipRecording::WidthInUnits(lineStyle), 0.1f * unitsPerWorld, 0.5f);
    // An over-bright colour keeps its hue in display range.
    EXPECT_EQ(lineStyle.color[0], 255);
    EXPECT_EQ(lineStyle.color[1], 128);
    EXPECT_EQ(lineStyle.color[2], 0);

    const ClipRecording::Stroke& segment = clip.strokes[1];
    ASSERT_EQ(clip.outlines[segment.outline].pointCount, 2u);
    const float ends[2] = {PointOf(segment, 0).x, PointOf(segment, 1).x};
    EXPECT_NEAR(std::min(ends[0], ends[1]), -3.0f * unitsPerWorld, 1.0f);
    EXPECT_NEAR(std::max(ends[0], ends[1]), -1.0f * unitsPerWorld, 1.0f);
    EXPECT_NEAR(ClipRecording::WidthInUnits(clip.styles[segment.style]), 0.1f * unitsPerWorld, 1.0f)
        << "as thick as the segment";
}

TEST_F(ClipRecorderTest, StillPiecesAreKeptOnceAndOffScreenOnesLeftOut) {
    LineRenderer* moving = AddLine({{0, 0, 0}, {1, 0, 0}});
    AddSegment({1, 1, 0}, 0.0f);
    AddLine({{60, 0, 0}, {61, 0, 0}}); // far right of the screen
    for (int frame = 0; frame < 3; ++frame) {
        EXPECT_EQ(recorder.Capture(fixture.GetScene(), *camera), 2u) << frame;
        moving->SetPosition(1, {1, 0.5f * static_cast<float>(frame + 1), 0});
    }
    const ClipRecording& clip = recorder.Recording();
    ASSERT_EQ(clip.frames.size(), 3u);
    EXPECT_EQ(clip.outlines.size(), 4u) << "the still segment once, the moving line each frame";
    EXPECT_EQ(clip.styles.size(), 2u);
    EXPECT_EQ(clip.strokes[1].outline, clip.strokes[3].outline);
    EXPECT_EQ(clip.strokes[3].outline, clip.strokes[5].outline);

    recorder.DropLastFrame();
    EXPECT_EQ(recorder.Recording().frames.size(), 2u);
    EXPECT_EQ(recorder.Recording().strokes.size(), 4u);
}

TEST_F(ClipRecorderTest, AWholeCutIntoPiecesIsOneDotTillAPieceLeavesIt) {
    // A ball of radius 1 whose own renderer is off, drawn by eight triangle pieces on its faces.
    GameObject* ball = fixture.CreateObject("Ball");
    ball->GetTransform().SetPosition({0, 0, 5});
    auto sphere = std::make_shared<Mesh>();
    sphere->SetVertices({{-1, 0, 0}, {1, 0, 0}, {0, -1, 0}, {0, 1, 0}, {0, 0, -1}, {0, 0, 1}});
    ball->AddComponent<MeshFilter>()->SetMesh(sphere);
    auto* whole = ball->AddComponent<MeshRenderer>();
    whole->SetSharedMaterial(Glow(Color(0.5f, 0.2f, 0.0f), Color(3.0f, 1.0f, 0.0f)));
    std::vector<GameObject*> pieces;
    for (float x : {-1.0f, 1.0f})
        for (float y : {-1.0f, 1.0f})
            for (float z : {-1.0f, 1.0f}) {
                GameObject* piece = fixture.CreateObject("Piece", ball);
                auto triangle = std::make_shared<Mesh>();
                triangle->SetVertices({{x, 0, 0}, {0, y, 0}, {0, 0, z}, {x, 0, 0}, {0, y, 0}, {0, 0, z}});
                piece->AddComponent<MeshFilter>()->SetMesh(triangle);
                piece->AddComponent<MeshRenderer>()->SetSharedMaterial(whole->RenderMaterial());
                pieces.push_back(piece);
            }
    whole->SetEnabled(false);

    ASSERT_EQ(recorder.Capture(fixture.GetScene(), *camera), 1u) << "the ball once, as a dot";
    const ClipRecording& clip = recorder.Recording();
    EXPECT_EQ(clip.outlines[clip.strokes[0].outline].pointCount, 1u);
    const float unitsPerWorld = 960.0f / std::tan(glm::radians(30.0f)) / 15.0f; // at depth 15
    EXPECT_NEAR(ClipRecording::WidthInUnits(clip.styles[clip.strokes[0].style]), 2.0f * unitsPerWorld,
                0.1f * unitsPerWorld);

    // One piece blown well off: the ball stays one dot, the piece is recorded on its own.
    pieces[0]->GetTransform().SetPosition({4, 3, 5});
    EXPECT_EQ(recorder.Capture(fixture.GetScene(), *camera), 2u);
    // A piece of another material, or under a parent that still draws itself, is its own.
    whole->SetEnabled(true);
    EXPECT_EQ(recorder.Capture(fixture.GetScene(), *camera), 1u + pieces.size());
}

} // namespace
} // namespace quill
