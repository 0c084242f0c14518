// The interface on a named scene: a 60-widget overlay (a glowing panel with a title, a close
// button, eight labelled buttons, two sliders, four meters and a scrolling list of thirteen
// labelled rows) whose meters,
// one slider and one label change every frame, as a pause or settings panel would over a game.
// BM_UiOverlayLayoutAndSubmit: laying the overlay out and building its draw list (the interface's
// own CPU per frame; twice, as a frame does: once for the pointer, once for drawing).
// BM_UiOverlayFrame: a whole headless frame with the overlay (input, routing, the widgets'
// updates) plus its draw list. BM_UiOverlayGlDraw: the draw list handed to the GL interface
// renderer offscreen (skipped without a GL context). Counters: quads, batches, and heap
// allocations per frame once built (AllocationCounter).
#include "bench/AllocationCounter.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/gl/GlUiRenderer.h"
#include "engine/render/gl/GlWindow.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollArea.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiSystem.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace quill {
namespace {

/// Fixed-width glyph boxes over a white atlas: the text engine's cost is not what is measured.
class BoxLayouter : public TextLayouter {
public:
    // The pixel buffer holds one byte for each of the 8 × 8 texels, so its 64 entries must change
    // together with the width and height.
    BoxLayouter() {
        atlas.width = atlas.height = 8;
        atlas.pixels.assign(64, 255);
        atlas.version = 1;
    }
    // Makes one quad per byte of text, with no wrapping and no regard for the box, so the cost
    // depends on the text's length alone. "Lives 1" at size 64 gives seven quads 35.2 wide, the
    // last from 211.2 to 246.4. Text outside ASCII would get a quad for each UTF-8 byte.
    void Layout(std::string_view text, const TextStyle& style, glm::vec2, TextLayoutResult& out) override {
        out.quads.clear();
        const float advance = style.fontSize * 0.55f;
        for (size_t i = 0; i < text.size(); ++i) {
            const float x = advance * static_cast<float>(i);
            out.quads.push_back({{x, 0.0f}, {x + advance, style.fontSize}, {0.0f, 0.0f}, {1.0f, 1.0f}});
        }
        out.glyphCount = text.size();
        out.lineCount = 1;
        out.fontSize = style.fontSize;
    }
    const GlyphAtlasImage& Atlas() const override { return atlas; }

private:
    GlyphAtlasImage atlas;
};

/// The overlay and the pieces that change every frame.
struct Overlay {
    // These pointers do not own their widgets. OverlayBuilder::Build sets them, and Animate uses
    // the slider and the label without a null check, so Build has to run first.
    std::vector<Image*> meters;
    Slider* slider = nullptr;
    Text* lives = nullptr;
    int widgets = 0;

    // The phase climbs from 0 to 119/120 and starts over every 120 frames. Each meter scales it by
    // its own factor: at frame 60 the phase is 0.5 and the four meters get 0.25, 0.30, 0.35 and
    // 0.40.
    void Animate(uint64_t frame) {
        const float phase = static_cast<float>(frame % 120) / 120.0f;
        for (size_t i = 0; i < meters.size(); ++i)
            meters[i]->fillAmount = phase * (0.5f + 0.1f * static_cast<float>(i));
        slider->SetValue(phase);
        static const char* const counts[] = {"Lives 1", "Lives 2", "Lives 3"};
        // The text moves on once in 20 frames and repeats after 60: frame 45 gives 45 / 20 % 3 =
        // 2, "Lives 3". On the frames between, the same text is set again.
        lives->SetText(counts[(frame / 20) % 3]);
    }
};

// Fills a scene with the widgets and records in the Overlay those that Animate changes. It keeps
// only references, so the scene and the overlay must outlive it.
class OverlayBuilder {
public:
    OverlayBuilder(Scene& scene, Overlay& overlay) : scene(scene), overlay(overlay) {}

    // Gives a bare rectangle that is not added to the widget count; Shape and Label do the
    // counting for what they put on screen.
    RectTransform* Rect(const std::string& name, GameObject* parent, Vector2 size, Vector2 position) {
        RectTransform* rect = RectTransform::Create(scene, name, parent);
        rect->Place({0.5f, 0.5f}, size, position);
        return rect;
    }
    Image* Shape(const std::string& name, GameObject* parent, Vector2 size, Vector2 position, float radius) {
        Image* image = Rect(name, parent, size, position)->GetGameObject().AddComponent<Image>();
        image->cornerRadius = radius;
        image->color = {0.2f, 0.4f, 0.9f, 1.0f};
        ++overlay.widgets;
        return image;
    }
    // The label stretches over its parent and has no size of its own, so a caller wanting a
    // particular area passes a parent of that size, as Build does for the title.
    Text* Label(GameObject* parent, const std::string& text, float size) {
        RectTransform* rect = RectTransform::Create(scene, "Label", parent);
        rect->Stretch();
        Text* label = rect->GetGameObject().AddComponent<Text>();
        TextStyle style;
        style.fontSize = size;
        label->SetStyle(style);
        label->SetText(text);
        ++overlay.widgets;
        return label;
    }
    // Call it once per Overlay, since meters and the widget count are added to and not reset. The
    // count comes to 60: panel, title, close button and list make 4, the buttons 16, the sliders
    // 6, the meters 8 and the rows 26.
    void Build(GameObject* root) {
        Image* panel = Shape("Panel", root, {900, 1700}, {0, 0}, 60.0f);
        panel->glowSize = 50.0f;
        panel->glowColor = {0.3f, 0.6f, 1.0f, 0.8f};
        panel->borderWidth = 6.0f;
        GameObject* inside = &panel->GetGameObject();
        overlay.lives = Label(&Rect("Title", inside, {700, 90}, {0, 760})->GetGameObject(), "Lives 3", 64.0f);
        Shape("Close", inside, {90, 90}, {380, 780}, 45.0f)->GetGameObject().AddComponent<Button>();
        // Two columns of four: i % 2 picks the side and the integer division i / 2 the row. Button
        // 5 lands at x = 200, y = 600 - 130 * 2 = 340. A pitch of 130 leaves 20 between buttons
        // 110 high.
        for (int i = 0; i < 8; ++i) {
            Image* button = Shape("Button" + std::to_string(i), inside, {380, 110},
                                  {i % 2 ? 200.0f : -200.0f, 600.0f - 130.0f * static_cast<float>(i / 2)}, 55.0f);
            button->GetGameObject().AddComponent<Button>();
            Label(&button->GetGameObject(), "Button", 48.0f);
        }
        // Both sliders are built alike, but only the first is kept in the overlay, so the second
        // stays still while the frames run.
        for (int i = 0; i < 2; ++i) {
            Image* track = Shape("Slider" + std::to_string(i), inside, {700, 24},
                                 {0, 40.0f - 90.0f * static_cast<float>(i)}, 12.0f);
            auto* slider = track->GetGameObject().AddComponent<Slider>();
            Image* fill = Shape("Fill", &track->GetGameObject(), {0, 0}, {0, 0}, 12.0f);
            // Replaces the zero size and centred place that Shape gave, so that the fill takes its
            // extent from the track.
            fill->GetGameObject().GetComponent<RectTransform>()->Stretch();
            slider->fillRect = fill->GetGameObject().GetComponent<RectTransform>();
            slider->handleRect = Shape("Handle", &track->GetGameObject(), {60, 60}, {0, 0}, 30.0f)
                                     ->GetGameObject()
                                     .GetComponent<RectTransform>();
            if (i == 0)
                overlay.slider = slider;
        }
        // Back and fill share the same 700 × 30 rectangle. Only the fill goes into the overlay,
        // where Animate varies its fillAmount and leaves the rectangle alone.
        for (int i = 0; i < 4; ++i) {
            Image* back = Shape("Meter" + std::to_string(i), inside, {700, 30},
                                {0, -170.0f - 50.0f * static_cast<float>(i)}, 15.0f);
            Image* fill = Shape("Fill", &back->GetGameObject(), {700, 30}, {0, 0}, 15.0f);
            fill->fillMethod = Image::FillMethodEnum::Horizontal;
            overlay.meters.push_back(fill);
        }
        Image* list = Shape("List", inside, {760, 520}, {0, -600}, 20.0f);
        list->GetGameObject().AddComponent<ScrollArea>()->content =
            Rect("Content", &list->GetGameObject(), {760, 14 * 100.0f}, {0, 0});
        GameObject* content = &list->GetGameObject().GetComponent<ScrollArea>()->content.Get()->GetGameObject();
        RectTransform* contentRect = content->GetComponent<RectTransform>();
        // Both anchors lie on the top edge, from the left corner to the right, so the width
        // follows the list and the size delta adds 0 to it. With the pivot on the top edge as
        // well, the 1400 of height extends downwards.
        contentRect->SetAnchors({0, 1}, {1, 1});
        contentRect->SetPivot({0.5f, 1});
        contentRect->SetSizeDelta({0, 1400});
        for (int i = 0; i < 13; ++i) {
            Image* row = Shape("Row" + std::to_string(i), content, {720, 90}, {0, 0}, 16.0f);
            // Shape placed the row about the content's middle; this anchors it to the top instead.
            // Row 0 sits at -5 and row 12 at -1205, and the pitch of 100 leaves 10 between rows 90
            // high.
            row->GetGameObject().GetComponent<RectTransform>()->Place({0.5f, 1}, {720, 90},
                                                                      {0, -100.0f * static_cast<float>(i) - 5.0f});
            Label(&row->GetGameObject(), "Level " + std::to_string(i + 1), 44.0f);
        }
    }

private:
    Scene& scene;
    Overlay& overlay;
};

/// A headless scene with the overlay on a 1080 × 1920 screen.
struct OverlayWorld {
    // Members are destroyed in reverse order, so the layouter and the script, which the scene's
    // systems are given by address or reach through TextLayouter, outlive the scene. Keep them
    // declared before it.
    BoxLayouter layouter;
    ScriptedInput script;
    Scene scene;
    UiSystem* ui = nullptr;
    Overlay overlay;
    UiDrawList list;

    // The layouter becomes the current one before any Text exists, and the systems and the screen
    // size are in place before the canvas is built.
    OverlayWorld() {
        Log::SetConsoleEnabled(false);
        TextLayouter::SetCurrent(&layouter);
        scene.AddSystem<InputSystem>(&script);
        ui = &scene.AddSystem<UiSystem>();
        ui->SetScreenSize(1080, 1920);
        GameObject* root = scene.CreateObject("Canvas");
        root->AddComponent<Canvas>();
        OverlayBuilder(scene, overlay).Build(root);
        // Built: the first frames make every layout and list storage.
        for (int i = 0; i < 3; ++i) {
            // Uses up frames 0 to 2, which is why the benchmarks carry on from frame 3.
            overlay.Animate(static_cast<uint64_t>(i));
            scene.Tick(Time::FixedStep);
            ui->BuildDrawList(list);
        }
    }
    // Clears the global pointer while the layouter still exists. Because that pointer is shared,
    // only one OverlayWorld should be alive at a time.
    ~OverlayWorld() { TextLayouter::SetCurrent(nullptr); }
};

// Call it after the timing loop, with an allocation count read just before that loop. The
// difference is divided by the iterations, so 50 allocations over 1000 frames show as 0.05. Quads
// and batches describe the last list built.
void Report(benchmark::State& state, const OverlayWorld& world, long long allocationsBefore) {
    const auto frames = static_cast<double>(state.iterations());
    state.counters["widgets"] = world.overlay.widgets;
    state.counters["quads"] = static_cast<double>(world.list.QuadCount());
    state.counters["batches"] = static_cast<double>(world.list.Batches().size());
    state.counters["allocs/frame"] = static_cast<double>(HeapAllocations() - allocationsBefore) / frames;
}

void BM_UiOverlayLayoutAndSubmit(benchmark::State& state) {
    OverlayWorld world;
    uint64_t frame = 3;
    // Read once the world is built and warmed up, so that its construction does not count towards
    // the allocations per frame.
    const long long before = HeapAllocations();
    for (auto _ : state) {
        world.overlay.Animate(frame++);
        world.ui->Layout();
        world.ui->BuildDrawList(world.list);
        benchmark::DoNotOptimize(world.list.Vertices().data());
    }
    Report(state, world, before);
}
BENCHMARK(BM_UiOverlayLayoutAndSubmit)->Unit(benchmark::kMicrosecond);

void BM_UiOverlayFrame(benchmark::State& state) {
    OverlayWorld world;
    uint64_t frame = 3;
    const long long before = HeapAllocations();
    for (auto _ : state) {
        world.overlay.Animate(frame++);
        // A fixed step makes each iteration advance the game by the same time, however long the
        // iteration really took.
        world.scene.Tick(Time::FixedStep);
        world.ui->BuildDrawList(world.list);
        benchmark::DoNotOptimize(world.list.Vertices().data());
    }
    Report(state, world, before);
}
BENCHMARK(BM_UiOverlayFrame)->Unit(benchmark::kMicrosecond);

void BM_UiOverlayGlDraw(benchmark::State& state) {
    WindowOptions options;
    options.width = 540;
    options.height = 960;
    options.offscreen = true;
    options.vsync = false;
    Log::SetConsoleEnabled(false);
    // Window, renderer and world are declared in this order so that they are destroyed in the
    // opposite one: the renderer goes while its window is still open.
    Result<std::unique_ptr<GlWindow>> window = GlWindow::Open(options);
    if (!window) {
        state.SkipWithError(("no GL context: " + window.Error()).c_str());
        return;
    }
    Result<std::unique_ptr<GlUiRenderer>> renderer = GlUiRenderer::Create(window.Value()->IsEs());
    if (!renderer) {
        state.SkipWithError(renderer.Error().c_str());
        return;
    }
    OverlayWorld world;
    // The world's constructor chose 1080 × 1920; the interface is now matched to the window, and
    // the lists built in the loop follow this size.
    world.ui->SetScreenSize(540, 960);
    uint64_t frame = 3;
    for (int i = 0; i < 3; ++i)
        renderer.Value()->Draw(world.list, 540, 960);
    // Taken after three draws of the constructor's list, so whatever the renderer allocates on its
    // first draws stays out of the count.
    const long long before = HeapAllocations();
    int draws = 0;
    for (auto _ : state) {
        world.overlay.Animate(frame++);
        world.ui->BuildDrawList(world.list);
        draws = renderer.Value()->Draw(world.list, 540, 960);
    }
    Report(state, world, before);
    state.counters["draws"] = draws;
    // Comes after the loop, so it adds nothing to the time per iteration.
    window.Value()->Finish();
}
BENCHMARK(BM_UiOverlayGlDraw)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace quill
