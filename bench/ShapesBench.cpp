// Named scenarios for the shapes: the frame of a boss wave whose outlines and trails all change
// every frame, and the whole draw animation of one shape up to onDrawShapeComplete. Headless:
// the null render backend counts what would be drawn.
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/render/Renderer.h"
#include "engine/render/null/NullRenderSystem.h"
#include "game/scene/ShapePieces.h"
#include "game/shapes/ProceduralShapeCreator.h"
#include "game/shapes/ShapeFiller.h"
#include "game/shapes/ShapeRenderer.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace quill {
namespace {

// Times the shape code by ticking a scene at the fixed step, with a null render system standing in
// for real drawing. The wave benchmark keeps one scene for the whole run: a driver component holds
// plain pointers to the scene's renderers and moves a point of each on every tick. The animation
// benchmark builds a new scene per iteration, starts the draw, and ticks until a static event's
// handler sets a local flag. Both share the helper that puts a mesh filter, a mesh renderer and a
// configured shape renderer on a child object.
constexpr int WaveShapes = 5;
constexpr int WavePoints = 12;

ShapeRenderer* AddRenderer(Scene& scene, GameObject* parent, const char* name, const MaterialPtr& material) {
    GameObject* object = scene.CreateObject(name, parent);
    object->AddComponent<MeshFilter>();
    object->AddComponent<MeshRenderer>()->SetSharedMaterial(material);
    auto* renderer = object->AddComponent<ShapeRenderer>();
    ShapePieces::Configure(*renderer, material);
    return renderer;
}

// Moves one point of every renderer each frame, as a trail's head and a wobbling outline would.
class WaveDriver : public Component {
public:
    std::vector<ShapeRenderer*> renderers;

protected:
    void Update() override {
        const float wobble = 0.05f * std::sin(static_cast<float>(Time::frameCount()) * 0.1f);
        for (ShapeRenderer* renderer : renderers) {
            // Each renderer needs at least one point before the first tick, since an empty one
            // would give index -1 here.
            const int last = renderer->GetNumPoints() - 1;
            Vector3 point = renderer->GetPoint(last);
            // The offset is added to where the point already is, so it builds up from frame to
            // frame; the sine turns negative after about 31 frames and brings the point back.
            point.x += wobble;
            renderer->SetPoint(last, point);
        }
    }
};

std::vector<Vector3> Ring(const Vector3& centre, float radius) {
    std::vector<Vector3> points;
    for (int i = 0; i < WavePoints; ++i) {
        // Twelve points lie 30 degrees apart: i = 3 gives 3 / 12 of a turn, straight above the
        // centre. The last is at 330 degrees, so the first point isn't repeated at the end.
        const float angle = static_cast<float>(i) / WavePoints * 2.0f * Math::Pi;
        points.push_back(centre + Vector3(std::cos(angle), std::sin(angle), 0.0f) * radius);
    }
    return points;
}

void BM_ShapeBossWaveFrame(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    Scene scene;
    auto& render = scene.AddSystem<NullRenderSystem>();
    auto* driver = scene.CreateObject("Driver")->AddComponent<WaveDriver>();
    auto material = std::make_shared<Material>();
    for (int shape = 0; shape < WaveShapes; ++shape) {
        GameObject* root = scene.CreateObject("LevelShape");
        // Centres are 2.0 apart and the rings have radius 0.8, which leaves a gap of 0.4 between
        // neighbours.
        const Vector3 centre(2.0f * static_cast<float>(shape), 0.0f, 0.0f);
        for (const char* name : {"Outline", "PlayerTrail", "ChaserTrail"}) {
            ShapeRenderer* renderer = AddRenderer(scene, root, name, material);
            renderer->SetPoints(Ring(centre, 0.8f));
            // Three renderers for each of five shapes put 15 in the driver's list.
            driver->renderers.push_back(renderer);
        }
    }
    scene.Tick(Time::FixedStep); // the first build makes the pieces
    for (auto _ : state)
        scene.Tick(Time::FixedStep);
    state.counters["renderers"] = static_cast<double>(driver->renderers.size());
    state.counters["drawnPieces"] = render.LastFrameStats().meshRenderers;
}
BENCHMARK(BM_ShapeBossWaveFrame)->Unit(benchmark::kMicrosecond);

// A level shape's drawing parts as its template wires them; returns the generator.
ProceduralShapeCreator* BuildDrawRig(Scene& scene) {
    auto material = std::make_shared<Material>();
    GameObject* root = scene.CreateObject("LevelShape");
    root->AddComponent<MeshFilter>();
    root->AddComponent<MeshRenderer>()->SetSharedMaterial(material);
    ShapePieces::Configure(*root->AddComponent<ShapeRenderer>(), material);
    root->AddComponent<EdgeCollider2D>();
    auto* creator = root->AddComponent<ProceduralShapeCreator>();
    creator->PlayerShapeRenderer = AddRenderer(scene, root, "PlayerTrail", material);
    GameObject* fillerObject = scene.CreateObject("Filler", root);
    fillerObject->AddComponent<MeshFilter>();
    fillerObject->AddComponent<MeshRenderer>()->SetSharedMaterial(std::make_shared<Material>());
    fillerObject->AddComponent<MeshCollider>();
    auto* filler = fillerObject->AddComponent<ShapeFiller>();
    filler->ShapeCreator = creator;
    // Creator and filler point at each other, so both links are set before the rig is returned to
    // be drawn.
    creator->ShapeFiller = filler;

    creator->PointsCount = WavePoints;
    creator->ShapeScale = Vector2(1.2f, 1.0f);
    creator->StartShapeScale = Vector2(0.1f, 0.1f);
    creator->shapeVariationRangeX = Vector2(-0.1f, 0.1f);
    creator->shapeVariationRangeY = Vector2(-0.1f, 0.1f);
    creator->ClosedShape = true;
    creator->FilledShape = true;
    return creator;
}

void BM_ShapeDrawAnimation(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    bool complete = false;
    // The handler captures locals by reference while the event is static, so it must be removed
    // before this function returns.
    HandlerId id = ProceduralShapeCreator::onDrawShapeComplete.Add([&](ProceduralShapeCreator*) { complete = true; });
    int frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto scene = std::make_unique<Scene>();
        scene->AddSystem<NullRenderSystem>();
        ProceduralShapeCreator* creator = BuildDrawRig(*scene);
        // Cleared for each new scene; left true from the previous iteration, it would skip the
        // tick loop entirely.
        complete = false;
        frames = 0;
        state.ResumeTiming();

        creator->DrawShape(7);
        while (!complete) {
            scene->Tick(Time::FixedStep);
            ++frames;
        }

        state.PauseTiming();
        scene.reset();
        // The timer has to be running again before the next iteration pauses it; the teardown
        // above stays out of the measurement.
        state.ResumeTiming();
    }
    ProceduralShapeCreator::onDrawShapeComplete.Remove(id);
    // The count restarts in each iteration, so this reports the last animation's length in ticks,
    // not a sum.
    state.counters["frames"] = frames;
}
BENCHMARK(BM_ShapeDrawAnimation)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace quill
