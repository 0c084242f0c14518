// A moving level (25) played headless: a moving shape comes from behind toward the viewer over
// the sun's face, so it must stay nearer the camera than the nearest point of the sun (its
// resting panels, breathed out as far as the move-in-out effect takes them) on every frame, from
// its start on: it only comes nearer from there.
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "game/config/LevelConfig.h"
#include "game/levels/Level.h"
#include "game/levels/LevelShape.h"
#include "game/world/MoveInOutSunEffect.h"
#include "game/world/SunController.h"
#include "support/GameFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace quill {
namespace {

// The thickest piece of a shape (the player's trail) reaches this far toward the sun.
constexpr float ShapeDepthReach = 0.1f;

float NearestSunDepth() {
    const GameObject& sun = *SunController::Instance->CurrentSunObject;
    const MeshPtr& sphere = sun.GetComponent<MeshFilter>()->GetSharedMesh();
    const float radius = sphere->BoundsMax().x * sun.GetTransform().LocalScale().x;
    const float breathing = SunController::Instance->MoveInOutSunEffect->MaxSpread;
    return sun.GetTransform().Position().z - radius - breathing;
}

TEST(MovingShapeVisibilityTest, AMovingShapeStaysInFrontOfTheSunAllTheWay) {
    GameFixture game;
    game.StartNewGame(25);
    ASSERT_NE(game.StepUntilShapeLoaded(), nullptr);
    ASSERT_GT(game.CurrentLevel()->LevelConfig->MovementSpeed, 0.0f) << "every shape of the level moves";
    const float cameraDepth = Camera::Main()->GetTransform().Position().z;
    float farthest = cameraDepth, nearest = 1e9f;
    int movingFrames = 0;
    for (int frame = 0; frame < 60 * 20; ++frame) {
        game.Step();
        for (LevelShape* shape : game.HostedShapes()) {
            const float depth = shape->GetTransform().Position().z;
            ASSERT_LT(depth + ShapeDepthReach, NearestSunDepth()) << "frame " << frame;
            ASSERT_GT(depth, cameraDepth) << "frame " << frame;
            farthest = std::max(farthest, depth);
            nearest = std::min(nearest, depth);
            ++movingFrames;
        }
    }
    // The run saw shapes from where they start (nearest the sun) to past the shapes' plane (the
    // chaser wins before one gets to where it would be lost, and nearer is only safer).
    EXPECT_GT(movingFrames, 600);
    EXPECT_GT(farthest, LevelShape::MovingStartDepth - 0.1f);
    EXPECT_LT(nearest, 0.0f);
}

} // namespace
} // namespace quill
