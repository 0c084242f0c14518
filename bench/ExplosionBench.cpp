// Named scenarios for the shape explosion in the game scene, headless: a boss wave (one boss and
// four underlings of 12 points, closed, with full trails) bursting at once, and the frames that
// follow while about 2,000 pieces fly. The physics step is part of every frame.
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/null/NullRenderSystem.h"
#include "game/levels/LevelShape.h"
#include "game/scene/GameScene.h"
#include "game/scene/LevelTemplates.h"
#include "game/shapes/ExplodeShape.h"
#include "game/shapes/ProceduralShapeCreator.h"
#include "game/shapes/ShapeRenderer.h"

#include <benchmark/benchmark.h>

#include <iterator>
#include <memory>
#include <vector>

namespace quill {
namespace {

constexpr int WaveShapes = 5; // one boss, four underlings
constexpr int WavePoints = 12;
constexpr int FlyingTarget = 2000;
// A closed outline of n corners bakes n + 1 points into 2n triangles; both trails run the whole
// outline; the two-sided fill gives 2(n − 2).
constexpr int PiecesPerShape = 3 * 2 * WavePoints + 2 * (WavePoints - 2);
constexpr int PiecesPerWave = WaveShapes * PiecesPerShape;

// The boss in the centre, the underlings in the four standard quadrants, as the level lays them out.
struct Placement {
    Vector3 offset;
    Vector2 scale;
    LevelShapeClassEnum shapeClass;
};
const Placement WaveLayout[] = {
    {{0.0f, 0.0f, 0.0f}, {2.25f, 2.25f}, LevelShapeClassEnum::Boss},
    {{-1.9f, 3.3f, 0.0f}, {1.5f, 1.5f}, LevelShapeClassEnum::BossUnderling},
    {{1.9f, 3.3f, 0.0f}, {1.5f, 1.5f}, LevelShapeClassEnum::BossUnderling},
    {{-1.9f, -3.3f, 0.0f}, {1.5f, 1.5f}, LevelShapeClassEnum::BossUnderling},
    {{1.9f, -3.3f, 0.0f}, {1.5f, 1.5f}, LevelShapeClassEnum::BossUnderling},
};
static_assert(std::size(WaveLayout) == WaveShapes);

struct GameWorld {
    GameWorld() {
        Log::SetConsoleEnabled(false);
        Random::InitState(1);
        scene = std::make_unique<Scene>();
        scene->AddSystem<NullRenderSystem>();
        GameScene::Build(*scene);
        shapes = scene->CreateObject("Wave");
    }

    std::unique_ptr<Scene> scene;
    GameObject* shapes = nullptr;
};

// Creates the wave's level shapes from the game's template, lets them draw, and gives both trails
// the whole outline, as at the end of a traced shape run by the chaser too.
std::vector<LevelShape*> LoadWave(GameWorld& world, int32_t firstID) {
    std::vector<LevelShape*> wave;
    int32_t id = firstID;
    for (const Placement& place : WaveLayout) {
        GameObject* object = world.scene->Instantiate(LevelTemplates::LevelShapeTemplate(), world.shapes);
        auto* shape = object->GetComponent<LevelShape>();
        shape->ID = id++;
        shape->LevelShapeType = LevelShapeTypeEnum::Closed;
        shape->LevelShapeClass = place.shapeClass;
        shape->ShapeCreator->PointsOffset = place.offset;
        shape->ShapeCreator->ShapeScale = place.scale;
        shape->ShapeCreator->PointsCount = WavePoints;
        wave.push_back(shape);
    }
    auto drawn = [&] {
        for (LevelShape* shape : wave)
            if (shape->Waypoints.empty())
                return false;
        return true;
    };
    for (int frame = 0; frame < 2000 && !drawn(); ++frame)
        world.scene->Tick(Time::FixedStep);
    for (LevelShape* shape : wave) {
        ExplodeShape* explosion = shape->GetGameObject().GetComponentInChildren<ExplodeShape>(true);
        const std::vector<Vector3> outline = shape->ShapeCreator->GetPoints();
        explosion->PlayerShapeRenderer->SetPoints(outline);
        explosion->ChaserAIShapeRenderer->SetPoints(outline);
    }
    world.scene->Tick(Time::FixedStep);
    return wave;
}

void Explode(const std::vector<LevelShape*>& wave) {
    for (LevelShape* shape : wave)
        shape->Explode();
}

int FlyingPieces(const Scene& scene) {
    const PhysicsWorld* physics = scene.GetSystem<PhysicsWorld>();
    return physics ? physics->BodyCount() : 0;
}

// The bake in Explode and the next frame, in which every triangle becomes a flying piece.
void BM_ExplosionBossWaveBurst(benchmark::State& state) {
    int pieces = 0;
    for (auto _ : state) {
        state.PauseTiming();
        GameWorld world;
        std::vector<LevelShape*> wave = LoadWave(world, 1);
        state.ResumeTiming();

        Explode(wave);
        world.scene->Tick(Time::FixedStep);

        state.PauseTiming();
        pieces = FlyingPieces(*world.scene);
        state.ResumeTiming();
    }
    state.counters["pieces"] = pieces;
}
BENCHMARK(BM_ExplosionBossWaveBurst)->Unit(benchmark::kMillisecond)->Iterations(10);

// One frame while the pieces of several waves fly. The waves are drawn first and burst together,
// and every piece lives at least 5 s, so 240 frames stay within every piece's life.
void BM_ExplosionPiecesFlyingFrame(benchmark::State& state) {
    GameWorld world;
    std::vector<std::vector<LevelShape*>> waves;
    for (int32_t id = 1; static_cast<int>(waves.size()) * PiecesPerWave < FlyingTarget; id += WaveShapes)
        waves.push_back(LoadWave(world, id));
    for (const auto& wave : waves)
        Explode(wave);
    world.scene->Tick(Time::FixedStep);
    // The level removes burst shapes a second later; the pieces are on their own by then.
    world.scene->Destroy(world.shapes);
    world.scene->Tick(Time::FixedStep);
    const int pieces = FlyingPieces(*world.scene);
    for (auto _ : state)
        world.scene->Tick(Time::FixedStep);
    state.counters["waves"] = static_cast<double>(waves.size());
    state.counters["pieces"] = pieces;
    state.counters["stillFlying"] = FlyingPieces(*world.scene);
}
BENCHMARK(BM_ExplosionPiecesFlyingFrame)->Unit(benchmark::kMicrosecond)->Iterations(240);

} // namespace
} // namespace quill
