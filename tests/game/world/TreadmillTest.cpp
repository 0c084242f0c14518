// The ground pieces that are built, not scrolled: the flat grid mesh, and the treadmill's chain of
// tiles, recycled with indices 0 … numVisiblePlanes and rebuilt on a jump to a level.
#include "game/world/Treadmill.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"
#include "game/frame/GameEvents.h"
#include "game/frame/GameManager.h"
#include "game/scene/GameScene.h"
#include "game/world/MeshPlane.h"
#include "support/SceneFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quill {
namespace {

TEST(MeshPlaneTest, AGridOfCellsWithTwoTrianglesEachAndTextureCoordinatesAcrossIt) {
    const auto mesh = MeshPlane::BuildGrid(2, 1);
    ASSERT_EQ(mesh->Vertices().size(), 6u);
    EXPECT_EQ(mesh->Vertices()[4], Vector3(1.0f, 1.0f, 0.0f));
    EXPECT_EQ(mesh->UVs()[5], Vector2(1.0f, 1.0f));
    EXPECT_EQ(mesh->UVs()[1], Vector2(0.5f, 0.0f));
    const std::vector<int32_t> expected = {0, 3, 1, 1, 3, 4, 1, 4, 2, 2, 4, 5};
    EXPECT_EQ(mesh->Triangles(), expected);
    // Every normal faces the same way: one side of the plane.
    for (const Vector3& normal : mesh->Normals())
        EXPECT_EQ(normal, mesh->Normals()[0]);
}

struct TreadmillScene {
    explicit TreadmillScene(SceneFixture& fixture) {
        fixture.GetScene().Instantiate(GameScene::GameManagerTemplate());
        GameManager::Instance->Play();
        GameObject* object = fixture.CreateObject("Treadmill");
        treadmill = object->AddComponent<Treadmill>();
        treadmill->planeSpacing = 10.0f;
        treadmill->treadmillSpeed = 5.0f;
        treadmill->treadmillEnd = {0.0f, 0.0f, -5.0f};
        treadmill->CurrentLevelIDQuery = [] { return 2; };
        treadmill->PlaneTemplate = {"Tile", [this](Scene& scene, GameObject* parent) {
                                        GameObject* tile = scene.CreateObject("Tile", parent);
                                        tile->AddComponent<MeshFilter>();
                                        tile->AddComponent<MeshRenderer>();
                                        made.push_back(tile);
                                        return tile;
                                    }};
    }
    Treadmill* treadmill = nullptr;
    std::vector<GameObject*> made;
};

TEST(TreadmillTest, ArrivingTilesAreReplacedAtTheFarEndWithIndicesRunningToTheTileCountAndBack) {
    SceneFixture fixture;
    TreadmillScene scene(fixture);
    fixture.StepUntil([] { return GameManager::Instance->GameState != GameManager::GameStateEnum::NotReady; });
    GameManager::Instance->Play();
    fixture.Step(); // builds the chain: tiles 0, 1, 2 at z 0, 10, 20 (not moving before play)
    ASSERT_EQ(scene.made.size(), 3u);
    EXPECT_EQ(scene.made[1]->GetTransform().Position().z, 10.0f);
    // Offsets follow the index and the level: k + level × tile count.
    const Material* material = scene.made[1]->GetComponent<MeshRenderer>()->GetMaterial();
    EXPECT_EQ(material->GetVector("TerrainOffset"), Vector4(0.0f, 1.0f + 2.0f * 3.0f, 0.0f, 0.0f));
    // The ready state arrives with the settings fetch; only then can play begin.
    GameManager::Instance->Play();
    // The far tile's name each time a new one joins (arrived tiles are destroyed, so read live).
    std::vector<std::string> recycled;
    const GameObject* farthest = scene.treadmill->visiblePlanes.back().Get();
    for (int frame = 0; frame < 12 && recycled.size() < 5; ++frame) {
        fixture.Step();
        const GameObject* now = scene.treadmill->visiblePlanes.back().Get();
        if (now && now != farthest)
            recycled.push_back(now->name);
        farthest = now;
    }
    EXPECT_EQ(recycled, (std::vector<std::string>{"TreadmillPlane 0", "TreadmillPlane 1", "TreadmillPlane 2",
                                                  "TreadmillPlane 3", "TreadmillPlane 0"}));
    EXPECT_EQ(scene.treadmill->visiblePlanes.size(), 3u);
}

TEST(TreadmillTest, AJumpToALevelRebuildsTheChainAndPausedTilesStandStill) {
    SceneFixture fixture;
    TreadmillScene scene(fixture);
    fixture.Step();
    fixture.StepUntil([] { return GameManager::Instance->GameState != GameManager::GameStateEnum::NotReady; });
    GameManager::Instance->Pause();
    const float z = scene.made[2]->GetTransform().Position().z;
    fixture.Step(3);
    EXPECT_EQ(scene.made[2]->GetTransform().Position().z, z);
    SelectLevelItemEvents::onTeleportToLevel.Raise(7);
    EXPECT_EQ(scene.made.size(), 6u);
    fixture.Step();
    EXPECT_EQ(scene.treadmill->visiblePlanes.size(), 3u);
    for (const Ref<GameObject>& tile : scene.treadmill->visiblePlanes)
        ASSERT_TRUE(tile);
    EXPECT_EQ(scene.treadmill->visiblePlanes[0]->name, "TreadmillPlane 0");
}

} // namespace
} // namespace quill
