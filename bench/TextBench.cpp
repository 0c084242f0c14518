// The text engine: shaping and laying out a Hindi paragraph cold and from the cache, and an
// overlay of labels laid out again every frame as the interface does.
#include "engine/text/TextEngine.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace quill {
namespace {

// 200 code points of Hindi (conjuncts, matras, dandas), wrapped in a phone-wide box.
std::string HindiParagraph() {
    const std::string sentence = "अपनी उंगली से आकृति की रूपरेखा बनाएँ और पीछा करने वाले से पहले अंत तक पहुँचें। ";
    std::string text;
    for (int codePoints = 0; codePoints < 200;)
        for (char byte : sentence) {
            const bool starts = (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
            if (starts && codePoints++ == 200)
                break;
            text += byte;
        }
    return text;
}

TextStyle BodyStyle() {
    TextStyle style;
    style.fontSize = 36;
    style.alignH = TextAlignH::Center;
    return style;
}

const glm::vec2 PanelBox(640, 900);

TextEngine& Engine() {
    static TextEngine engine;
    return engine;
}

// Shaping, line breaking and quads with every glyph already in the atlas: a text shown for the
// first time in a language whose glyphs other texts have used.
void BM_HindiParagraphCold(benchmark::State& state) {
    const std::string text = HindiParagraph();
    TextLayoutResult result;
    Engine().Layout(text, BodyStyle(), PanelBox, result);
    for (auto _ : state) {
        Engine().DropCachedLayouts();
        Engine().Layout(text, BodyStyle(), PanelBox, result);
        benchmark::DoNotOptimize(result.quads.data());
    }
    state.counters["glyphs"] = static_cast<double>(result.glyphCount);
    state.counters["lines"] = result.lineCount;
}
BENCHMARK(BM_HindiParagraphCold)->Unit(benchmark::kMicrosecond);

// The very first layout in a fresh engine: every glyph is rendered into the atlas too.
void BM_HindiParagraphFirstEver(benchmark::State& state) {
    const std::string text = HindiParagraph();
    TextLayoutResult result;
    for (auto _ : state) {
        state.PauseTiming();
        auto engine = std::make_unique<TextEngine>();
        state.ResumeTiming();
        engine->Layout(text, BodyStyle(), PanelBox, result);
        benchmark::DoNotOptimize(result.quads.data());
        state.PauseTiming();
        engine.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_HindiParagraphFirstEver)->Unit(benchmark::kMillisecond)->Iterations(20);

// Start-up: reading and opening the game's nine font files.
void BM_LoadGameFonts(benchmark::State& state) {
    for (auto _ : state) {
        TextEngine engine;
        benchmark::DoNotOptimize(engine.HasFonts());
    }
}
BENCHMARK(BM_LoadGameFonts)->Unit(benchmark::kMillisecond);

void BM_HindiParagraphCached(benchmark::State& state) {
    const std::string text = HindiParagraph();
    TextLayoutResult result;
    Engine().Layout(text, BodyStyle(), PanelBox, result);
    for (auto _ : state) {
        Engine().Layout(text, BodyStyle(), PanelBox, result);
        benchmark::DoNotOptimize(result.quads.data());
    }
}
BENCHMARK(BM_HindiParagraphCached)->Unit(benchmark::kMicrosecond);

// A gameplay overlay of 20 labels (lives, scores, slot captions, a best-fit banner), each laid
// out again every frame from the cache.
void BM_OverlayOfTwentyLabelsFromTheCache(benchmark::State& state) {
    struct Label {
        std::string text;
        TextStyle style;
        glm::vec2 box;
        TextLayoutResult result;
    };
    std::vector<Label> labels;
    for (int i = 0; i < 20; ++i) {
        Label label;
        label.text = i % 4 == 0 ? "LEVEL " + std::to_string(i + 1) : "Lives " + std::to_string(i * 7);
        label.style.fontName = i % 4 == 0 ? "Heading" : "Body";
        label.style.fontSize = i % 4 == 0 ? 64.0f : 28.0f;
        label.style.bestFit = i % 4 == 0;
        label.style.upperCase = i % 2 == 0;
        label.box = {i % 4 == 0 ? 300.0f : 200.0f, 80.0f};
        labels.push_back(std::move(label));
    }
    for (Label& label : labels)
        Engine().Layout(label.text, label.style, label.box, label.result);
    size_t quads = 0;
    for (auto _ : state) {
        quads = 0;
        for (Label& label : labels) {
            Engine().Layout(label.text, label.style, label.box, label.result);
            quads += label.result.quads.size();
        }
        benchmark::DoNotOptimize(quads);
    }
    state.counters["quads"] = static_cast<double>(quads);
}
BENCHMARK(BM_OverlayOfTwentyLabelsFromTheCache)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace quill
