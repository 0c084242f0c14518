// The house clip's two costs. BM_ClipCapture: filming one frame of a level-like scene (the
// sun and four outlines of six segments and seven joints, one of them moving) with
// the recorder, as `--record-clip` does 450 times. BM_ClipPlayback: a second of the shipped
// recording played on a 1080 × 1920 canvas at 60 frames a second (the player's frame change 30
// times, the canvas laid out and its draw list built every frame), per frame; with heap
// allocations per frame once built.
#include "bench/AllocationCounter.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/ClipFile.h"
#include "engine/render/ClipRecorder.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Polyline.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiSystem.h"
#include "game/scene/ShapePieces.h"
#include "game/scene/SunTemplates.h"
#include "game/screens/AttractClipPlayer.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace quill {
namespace {

// At the recording's 30 frames a second this makes 15 s (450 / 30), the length at which the
// playback below wraps.
constexpr int FramesPerClip = 450;

struct FilmedScene {
    Scene scene;
    Camera* camera = nullptr;
    GameObject* moving = nullptr;

    FilmedScene() {
        Log::SetConsoleEnabled(false);
        GameObject* eye = scene.CreateObject("Camera");
        eye->GetTransform().SetPosition({0.0f, 0.0f, -10.0f});
        camera = eye->AddComponent<Camera>();
        camera->isMain = true;
        scene.Instantiate(SunTemplates::SunTemplate());
        auto material = std::make_shared<Material>("Glow");
        material->SetColor("MainColor", Color(0.4f, 1.0f, 0.1f));
        material->SetColor("GlowColor", Color(0.8f, 2.0f, 0.2f));
        for (int shape = 0; shape < 4; ++shape) {
            // One outline per quadrant: shapes 0 to 3 get (-2, 3), (2, 3), (-2, -3) and (2, -3).
            // The pieces run to the right from here in steps of 0.3, so this is the row's left
            // end.
            const Vector3 centre(shape % 2 ? 2.0f : -2.0f, shape < 2 ? 3.0f : -3.0f, 0.0f);
            for (int piece = 0; piece < 13; ++piece) {
                // Pieces 0, 2 … 12 are the seven joints, with the odd ones as segments between
                // them.
                const bool joint = piece % 2 == 0;
                GameObject* object = scene.CreateObject(joint ? "ShapeJoint" : "ShapeSegment");
                object->GetTransform().SetPosition(centre + Vector3(0.3f * static_cast<float>(piece), 0.0f, 0.0f));
                object->GetTransform().SetLocalScale(joint ? ShapePieces::DefaultJointScale
                                                           : Vector3(0.06f, 0.15f, 0.06f));
                object->AddComponent<MeshFilter>()->SetMesh(joint ? ShapePieces::JointMesh()
                                                                  : ShapePieces::SegmentMesh());
                object->AddComponent<MeshRenderer>()->SetSharedMaterial(material);
                // Keeps the very first piece, the joint at (-2, 3, 0), where the capture loop
                // starts its path.
                if (!moving)
                    moving = object;
            }
        }
    }
};

void BM_ClipCapture(benchmark::State& state) {
    FilmedScene world;
    size_t strokes = 0;
    for (auto _ : state) {
        // A new recorder for each iteration: one iteration is one whole clip from empty, with the
        // growth of its recording in the time.
        ClipRecorder recorder;
        for (int frame = 0; frame < FramesPerClip; ++frame) {
            // The height comes from the frame number, not from the last position, so each clip
            // films the same path, from y = 3 up to 7.49 at frame 449.
            world.moving->GetTransform().SetPosition({-2.0f, 3.0f + 0.01f * static_cast<float>(frame), 0.0f});
            strokes = recorder.Capture(world.scene, *world.camera);
        }
        benchmark::DoNotOptimize(recorder.Recording().strokes.data());
    }
    // The stroke count is that of the last frame filmed, not a mean. The rate after it multiplies
    // 450 by the iterations, divides by the time and is then inverted: two clips in 0.9 s are
    // 1,000 frames a second, shown as 0.001.
    state.counters["strokes/frame"] = static_cast<double>(strokes);
    // Seconds per filmed frame.
    state.counters["per_frame"] =
        benchmark::Counter(FramesPerClip, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ClipCapture)->Unit(benchmark::kMillisecond);

void BM_ClipPlayback(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    std::shared_ptr<const std::string> bytes = Resources::LoadSharedText("Videos/AttractClip.qclip");
    // A missing file becomes a failed result, so the one check below covers it and a failed read
    // alike; its return keeps the later move out of clip from running on a failure.
    Result<ClipRecording> clip = bytes ? ClipFile::Read(*bytes) : Result<ClipRecording>::Failure("no file");
    if (!clip) {
        state.SkipWithError(clip.Error().c_str());
        return;
    }
    // Declared before the scene, and so destroyed after it, because the input system is given its
    // address.
    ScriptedInput input;
    Scene scene;
    scene.AddSystem<InputSystem>(&input);
    UiSystem& ui = scene.AddSystem<UiSystem>();
    ui.SetScreenSize(1080, 1920);
    GameObject* canvas = scene.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    RectTransform* rect = RectTransform::Create(scene, "Recording", canvas);
    rect->SetSizeDelta({1080.0f, 1920.0f});
    GameObject* area = &rect->GetGameObject();
    auto* player = area->AddComponent<AttractClipPlayer>();
    for (int i = 0; i < 96; ++i) {
        RectTransform* stroke = RectTransform::Create(scene, "Stroke", area);
        stroke->SetSizeDelta({1080.0f, 1920.0f});
        player->Strokes.push_back(stroke->GetGameObject().AddComponent<Polyline>());
    }
    player->SetRecording(std::make_shared<const ClipRecording>(std::move(*clip)));
    UiDrawList list;
    double seconds = 0.0;
    // The clock runs on through warm-up and measured loop, and only the moment shown wraps: 15.5 s
    // shows 0.5. That moment is set before the tick and the draw list built after it.
    auto frame = [&] {
        player->ShowAt(static_cast<float>(std::fmod(seconds, 15.0)));
        seconds += Time::FixedStep;
        scene.Tick(Time::FixedStep);
        ui.BuildDrawList(list);
    };
    for (int i = 0; i < 900; ++i) // a whole clip first: every storage at its largest
        frame();
    // Read after the warm-up, so that its allocations stay out of the figure. The count covers the
    // whole process, other threads included.
    const long long allocationsBefore = HeapAllocations();
    for (auto _ : state)
        frame();
    state.counters["allocs/frame"] =
        static_cast<double>(HeapAllocations() - allocationsBefore) / static_cast<double>(state.iterations());
    state.counters["quads"] = static_cast<double>(list.QuadCount());
}
BENCHMARK(BM_ClipPlayback)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace quill
