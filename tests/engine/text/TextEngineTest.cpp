/*
 * Lays out real text with the game's fonts and checks the quads, sizes, line counts and atlas
 * pixels that result. The main suite shares one engine, so its atlas and layout cache carry over
 * from test to test; counters are therefore compared before and after a call, not with fixed
 * values. Tests of missing fonts and of a full atlas build engines of their own. Most expectations
 * relate one layout to another, such as a shift equal to the free space. A box side of 0 sets no
 * limit in that direction.
 */
#include "engine/text/TextEngine.h"

#include "TextRaster.h"
#include "engine/core/Log.h"
#include "engine/text/Utf8.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>

#include <unistd.h>

namespace quill {
namespace {

constexpr char LatinSentence[] = "The quick brown fox jumps over the lazy dog while the chaser waits";
constexpr char Hindi[] = "नमस्ते दुनिया"; // "hello world"
constexpr char Arabic[] = "مرحبا بكم"; // "welcome" (two words)
constexpr char Japanese[] = "日本語の文章は単語の間に空白を入れずに書きます。";

// Everything not passed keeps its default, which includes wrapping and a role that draws like
// Body.
TextStyle Style(float size, TextAlignH alignH = TextAlignH::Left, TextAlignV alignV = TextAlignV::Top) {
    TextStyle style;
    style.fontSize = size;
    style.alignH = alignH;
    style.alignV = alignV;
    return style;
}

// Counts characters after decoding, not bytes, so the result can be compared with a glyph count:
// one kana is three bytes but one code point.
size_t CodePoints(std::string_view text) {
    std::u32string decoded;
    DecodeUtf8(text, decoded);
    return decoded.size();
}

// The game's fonts, loaded once for the suite: loading them is the slow part.
class TextEngineTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        // Must exist before the engine is constructed, because fonts are loaded, and complaints
        // logged, in the constructor. The lines are kept for the test that expects none.
        LogCapture log;
        engine = std::make_unique<TextEngine>();
        loadLog = log.Lines();
    }
    static void TearDownTestSuite() { engine.reset(); }

    // Starts from an empty result each time, but goes through the shared engine, so a repeated
    // text may come from its layout cache.
    TextLayoutResult Layout(std::string_view text, const TextStyle& style, glm::vec2 box) {
        TextLayoutResult result;
        engine->Layout(text, style, box, result);
        return result;
    }

    static inline std::unique_ptr<TextEngine> engine;
    static inline std::vector<std::string> loadLog;
};

TEST_F(TextEngineTest, LoadsEveryGameFontWithoutComplaint) {
    ASSERT_TRUE(engine->HasFonts());
    // front() is evaluated only when the check fails, and then there is a line to show.
    EXPECT_TRUE(loadLog.empty()) << loadLog.front();
    const GlyphAtlasImage& atlas = engine->Atlas();
    EXPECT_TRUE(atlas.signedDistance);
    EXPECT_GT(atlas.distanceRange, 0.0f);
    // One value per pixel, with no padding between rows; the pixel lookups further down index by y
    // * width + x.
    EXPECT_EQ(atlas.pixels.size(), static_cast<size_t>(atlas.width * atlas.height));
}

TEST_F(TextEngineTest, LatinWrapsWithinTheBoxWidth) {
    const glm::vec2 box(400, 600);
    TextLayoutResult wrapped = Layout(LatinSentence, Style(40), box);
    EXPECT_GE(wrapped.lineCount, 3);
    EXPECT_LE(wrapped.size.x, box.x);
    EXPECT_GT(wrapped.size.x, box.x * 0.6f); // lines are filled, not broken at every space
    // Glyph outlines stay inside the lines' width (quads carry a margin for the distance field).
    for (const GlyphQuad& quad : wrapped.quads)
        EXPECT_LT(quad.min.x, box.x);

    TextStyle unwrapped = Style(40);
    unwrapped.wrap = false;
    TextLayoutResult single = Layout(LatinSentence, unwrapped, box);
    EXPECT_EQ(single.lineCount, 1);
    EXPECT_GT(single.size.x, box.x);

    TextLayoutResult paragraphs = Layout("First\nsecond\n\nfourth", Style(40), box);
    EXPECT_EQ(paragraphs.lineCount, 4);
    // The empty line between the two breaks counts and is as high as the others. The height of one
    // line is taken from the wrapped text, which has the same font size.
    EXPECT_NEAR(paragraphs.size.y, 4 * wrapped.size.y / static_cast<float>(wrapped.lineCount), 1.0f);
}

TEST_F(TextEngineTest, AlignsTheLinesInTheBox) {
    const glm::vec2 box(600, 300);
    const TextLayoutResult topLeft = Layout("Level cleared", Style(48), box);
    ASSERT_FALSE(topLeft.quads.empty());
    // Free space around the text, from which the expected shifts follow. A text 350 wide in this
    // box would leave 250: centring moves it by 125, right alignment by 250.
    const glm::vec2 slack = box - topLeft.size;
    ASSERT_GT(slack.x, 0.0f);
    ASSERT_GT(slack.y, 0.0f);
    struct Case {
        TextAlignH h;
        TextAlignV v;
        glm::vec2 shift;
    };
    const Case cases[] = {
        {TextAlignH::Center, TextAlignV::Top, {slack.x / 2, 0}},
        {TextAlignH::Right, TextAlignV::Top, {slack.x, 0}},
        {TextAlignH::Left, TextAlignV::Middle, {0, slack.y / 2}},
        {TextAlignH::Right, TextAlignV::Bottom, {slack.x, slack.y}},
    };
    for (const Case& c : cases) {
        const TextLayoutResult aligned = Layout("Level cleared", Style(48, c.h, c.v), box);
        // Stops the test on a mismatch, since the loop below indexes both lists.
        ASSERT_EQ(aligned.quads.size(), topLeft.quads.size());
        for (size_t i = 0; i < aligned.quads.size(); ++i) {
            EXPECT_NEAR(aligned.quads[i].min.x - topLeft.quads[i].min.x, c.shift.x, 0.01f);
            EXPECT_NEAR(aligned.quads[i].min.y - topLeft.quads[i].min.y, c.shift.y, 0.01f);
        }
    }
    // The text sits on its lines: ink below the top of the box, within the line height.
    for (const GlyphQuad& quad : topLeft.quads)
        EXPECT_LT(quad.min.y, topLeft.size.y);
}

TEST_F(TextEngineTest, BestFitPicksTheLargestSizeThatFits) {
    const glm::vec2 box(300, 120);
    TextStyle style = Style(80);
    style.bestFit = true;
    style.minFontSize = 10;
    const TextLayoutResult fitted = Layout(LatinSentence, style, box);
    EXPECT_LT(fitted.fontSize, 80.0f);
    EXPECT_GE(fitted.fontSize, 10.0f);
    EXPECT_LE(fitted.size.x, box.x);
    // The small factor only absorbs rounding in the summed line heights.
    EXPECT_LE(fitted.size.y, box.y * 1.0001f);
    // A little larger no longer fits.
    const TextLayoutResult larger = Layout(LatinSentence, Style(fitted.fontSize * 1.03f), box);
    EXPECT_TRUE(larger.size.x > box.x || larger.size.y > box.y) << larger.size.x << " x " << larger.size.y;

    // Best fit never enlarges: a text that fits at the style's own size keeps it.
    EXPECT_EQ(Layout("Go", style, box).fontSize, 80.0f); // fits at full size
    style.minFontSize = 60;
    EXPECT_EQ(Layout(LatinSentence, style, box).fontSize, 60.0f); // nothing fits: the smallest allowed
}

TEST_F(TextEngineTest, UpperCaseStyleLaysOutTheUpperCasedText) {
    TextStyle style = Style(40);
    style.upperCase = true;
    // The input covers case mappings beyond ASCII: ß stays as it is, dotless ı and plain i both
    // become I, and Cyrillic and Greek letters change too.
    const TextLayoutResult upper = Layout("straße ıi привет αβγ", style, {0, 0});
    const TextLayoutResult expected = Layout("STRAßE II ПРИВЕТ ΑΒΓ", Style(40), {0, 0});
    ASSERT_EQ(upper.quads.size(), expected.quads.size());
    for (size_t i = 0; i < upper.quads.size(); ++i) {
        EXPECT_EQ(upper.quads[i].min, expected.quads[i].min);
        // The place in the atlas identifies the glyph, so equal coordinates mean the same letter
        // was drawn, not merely one of the same width.
        EXPECT_EQ(upper.quads[i].uvMin, expected.quads[i].uvMin);
    }
}

TEST_F(TextEngineTest, DevanagariShapesIntoConjuncts) {
    const TextLayoutResult hindi = Layout(Hindi, Style(40), {0, 0});
    // Shaping merges consonants and marks into joint glyphs. One glyph per code point would mean
    // that the text had not been shaped.
    EXPECT_LT(hindi.glyphCount, CodePoints(Hindi));
    EXPECT_FALSE(hindi.quads.empty());
    EXPECT_FALSE(hindi.rightToLeft);
}

TEST_F(TextEngineTest, ArabicRunsRightToLeft) {
    const TextLayoutResult both = Layout(Arabic, Style(40), {0, 0});
    EXPECT_TRUE(both.rightToLeft);
    // The added 1 allows equality: joining may save glyphs but must not add any.
    EXPECT_LT(both.glyphCount, CodePoints(Arabic) + 1);
    // The first word is drawn at the right end, where the line starts: the whole line's rightmost
    // glyph is the first word's rightmost, at the same place.
    const TextLayoutResult first = Layout("مرحبا", Style(40), {0, 0});
    // Searches by position because the order of the quads is not relied on. It returns an iterator
    // into the layout it is given, so that layout must outlive the result.
    auto rightmost = [](const TextLayoutResult& layout) {
        return std::max_element(layout.quads.begin(), layout.quads.end(),
                                [](const GlyphQuad& a, const GlyphQuad& b) { return a.max.x < b.max.x; });
    };
    // Shows that the second word takes up width; otherwise the comparison of right ends would
    // prove nothing.
    ASSERT_GT(both.size.x - first.size.x, 1.0f);
    EXPECT_NEAR(rightmost(both)->max.x, rightmost(first)->max.x, 0.01f);
    EXPECT_EQ(rightmost(both)->uvMin, rightmost(first)->uvMin); // the same glyph

    // A Latin paragraph stays left to right even with an Arabic word inside.
    EXPECT_FALSE(Layout("Score مرحبا 12", Style(40), {0, 0}).rightToLeft);
}

// Left and Right are the start and the end of each paragraph's lines.
TEST_F(TextEngineTest, HorizontalAlignmentFollowsTheParagraphDirection) {
    const glm::vec2 box(900, 200);
    struct Case {
        const char* text;
        bool startsAtTheRight;
    };
    // The last case mixes scripts: it opens with Arabic, so its Latin word and number do not stop
    // the paragraph from starting at the right.
    const Case cases[] = {{"Settings", false}, {Arabic, true}, {"الإعدادات Music 12", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const TextLayoutResult start = Layout(c.text, Style(48, TextAlignH::Left), box);
        const TextLayoutResult end = Layout(c.text, Style(48, TextAlignH::Right), box);
        const TextLayoutResult center = Layout(c.text, Style(48, TextAlignH::Center), box);
        ASSERT_FALSE(start.quads.empty());
        ASSERT_EQ(start.quads.size(), end.quads.size());
        const float slack = box.x - start.size.x;
        // With less free space the two edges would be too close together to tell start from end.
        ASSERT_GT(slack, 100.0f);
        // For a text 300 wide in the 900 box the slack is 600: a Latin line starts at 0 and ends
        // flush at 600, while an Arabic one starts at 600 and has its end position at 0.
        const float startEdge = c.startsAtTheRight ? slack : 0.0f;
        const float endEdge = c.startsAtTheRight ? 0.0f : slack;
        // The glyphs of the start-aligned line, shifted back to the box's left edge, match the
        // end-aligned ones shifted the same way; centred ones sit half-way.
        for (size_t i = 0; i < start.quads.size(); ++i) {
            EXPECT_NEAR(start.quads[i].min.x - startEdge, end.quads[i].min.x - endEdge, 0.01f);
            EXPECT_NEAR(center.quads[i].min.x - slack / 2, end.quads[i].min.x - endEdge, 0.01f);
        }
        // Looks at the first and last quad only. This works because each text is short enough to
        // lie wholly in one half of the box.
        const bool inkOnTheRight = start.quads.front().min.x > box.x / 2 && start.quads.back().min.x > box.x / 2;
        EXPECT_EQ(inkOnTheRight, c.startsAtTheRight);
    }

    // Each paragraph of a text starts on its own side.
    const TextLayoutResult mixed = Layout(std::string("Settings\n") + Arabic, Style(48), box);
    ASSERT_EQ(mixed.lineCount, 2);
    for (const GlyphQuad& quad : mixed.quads) {
        // With two lines of equal height, the middle of a quad against half the text height tells
        // which line it is on.
        const bool secondLine = (quad.min.y + quad.max.y) / 2 > mixed.size.y / 2;
        EXPECT_EQ(quad.min.x > box.x / 2, secondLine) << quad.min.x << ", " << quad.min.y;
    }
}

TEST_F(TextEngineTest, JapaneseWrapsBetweenCharacters) {
    const glm::vec2 box(240, 0);
    const TextLayoutResult wrapped = Layout(Japanese, Style(40), box);
    EXPECT_GE(wrapped.lineCount, 4);
    EXPECT_LE(wrapped.size.x, box.x);
    // A full-width character is about as wide as the font size, so six fit in 240. The widest line
    // must therefore exceed 160.
    EXPECT_GT(wrapped.size.x, box.x - 2 * 40); // each line filled to within two characters
    // One glyph for each character, so none is lost or added where lines break.
    EXPECT_EQ(wrapped.glyphCount, CodePoints(Japanese));
}

TEST_F(TextEngineTest, AWordWiderThanTheBoxBreaksBetweenLetters) {
    const TextLayoutResult broken = Layout("Supercalifragilistic", Style(40), {150, 0});
    EXPECT_GE(broken.lineCount, 2);
    EXPECT_LE(broken.size.x, 150.0f);
    // A box narrower than one letter still shows every letter, one per line.
    EXPECT_EQ(Layout("WW", Style(40), {5, 0}).lineCount, 2);
}

TEST_F(TextEngineTest, InvalidUtf8AndOddInputStillLayOut) {
    // In order: bytes that never occur in UTF-8, a sequence cut short, an encoded surrogate, an
    // embedded zero byte, control characters, and the noncharacters U+FFFF and U+10FFFF. The
    // explicit length 3 matters, since a plain literal would end at the zero byte.
    const std::string inputs[] = {"\xFF\xFE",          "ok\xC3",
                                  "\xED\xA0\x80 tail", std::string("a\0b", 3),
                                  "\t\r\n\x01",        "\xEF\xBF\xBF\xF4\x8F\xBF\xBF"};
    for (const std::string& input : inputs) {
        TextLayoutResult result = Layout(input, Style(32), {200, 100});
        // Prints the bytes escaped, as the raw ones could garble the test output.
        EXPECT_GE(result.lineCount, 1) << testing::PrintToString(input);
    }
    EXPECT_EQ(Layout("\xFF", Style(32), {0, 0}).quads.size(), 1u); // one replacement character
    // Sizes that make no sense give empty layouts rather than faults.
    for (float size : {0.0f, -5.0f, std::numeric_limits<float>::quiet_NaN()})
        EXPECT_TRUE(Layout("Text", Style(size), {100, 100}).quads.empty());
    const TextLayoutResult empty = Layout("", Style(32), {100, 100});
    // Empty text has no lines at all, whereas text made only of control characters still has at
    // least one.
    EXPECT_EQ(empty.lineCount, 0);
    EXPECT_TRUE(empty.quads.empty());
}

TEST_F(TextEngineTest, ACachedLayoutIsIdenticalAndLeavesTheAtlasAlone) {
    const TextStyle style = Style(36, TextAlignH::Center);
    TextLayoutResult first;
    // Calls the engine directly, because the helper returns a fresh result and would hide whether
    // the caller's storage is reused.
    engine->Layout("Power-ups: 3  नमस्ते  مرحبا  日本", style, {500, 200}, first);
    const uint64_t version = engine->Atlas().version;
    // Read after the first layout, so that only the repeated call can raise it.
    const uint64_t hits = engine->CachedLayoutHits();

    TextLayoutResult again = first; // the caller's storage, already large enough
    const GlyphQuad* storage = again.quads.data();
    engine->Layout("Power-ups: 3  नमस्ते  مرحبا  日本", style, {500, 200}, again);
    EXPECT_EQ(engine->CachedLayoutHits(), hits + 1);
    EXPECT_EQ(engine->Atlas().version, version);
    EXPECT_EQ(again.quads.data(), storage); // reused, not reallocated
    ASSERT_EQ(again.quads.size(), first.quads.size());
    for (size_t i = 0; i < first.quads.size(); ++i) {
        EXPECT_EQ(again.quads[i].min, first.quads[i].min);
        EXPECT_EQ(again.quads[i].max, first.quads[i].max);
        EXPECT_EQ(again.quads[i].uvMin, first.quads[i].uvMin);
        EXPECT_EQ(again.quads[i].uvMax, first.quads[i].uvMax);
    }
    // Another box is another layout.
    engine->Layout("Power-ups: 3  नमस्ते  مرحبا  日本", style, {501, 200}, again);
    // One unit of width is enough to miss the cache: the count stays where the repeat left it.
    EXPECT_EQ(engine->CachedLayoutHits(), hits + 1);
}

TEST_F(TextEngineTest, UnknownRoleUsesBodyAndSaysSoOnce) {
    LogCapture log;
    TextStyle style = Style(32);
    style.fontName = "Fancy";
    const TextLayoutResult fancy = Layout("Menu", style, {0, 0});
    // A different text, so the cache cannot answer and the unknown role really is looked up a
    // second time.
    Layout("Menu again", style, {0, 0});
    EXPECT_EQ(log.Count("Fancy"), 1);
    const TextLayoutResult body = Layout("Menu", Style(32), {0, 0});
    ASSERT_EQ(fancy.quads.size(), body.quads.size());
    EXPECT_EQ(fancy.quads[0].uvMin, body.quads[0].uvMin);
}

// Draws glyphs on the CPU from the atlas: the distance field's sign, the texture orientation and
// the placement on the baseline all show in the pixels.
TEST_F(TextEngineTest, GlyphsDrawTheirShapes) {
    GrayImage image{200, 140, {}};
    const TextLayoutResult t = Layout("T", Style(120), {0, 0});
    RasterizeLayout(t, engine->Atlas(), {40, 0}, image);
    // Counts the pixels more than half covered, which ignores the soft edge around the glyph.
    auto inkInRow = [&](int y) {
        int ink = 0;
        for (int x = 0; x < image.width; ++x)
            ink += image.At(x, y) > 127;
        return ink;
    };
    int topRow = -1, bottomRow = -1;
    for (int y = 0; y < image.height; ++y)
        if (inkInRow(y) > 0) {
            // The first inked row is kept, while the bottom row keeps moving down to the last one.
            topRow = topRow < 0 ? y : topRow;
            bottomRow = y;
        }
    ASSERT_GE(topRow, 0) << "nothing drawn";
    // About 85.7 pixels at size 120; the margin of 6 allows for soft edges and rounding.
    EXPECT_NEAR(bottomRow - topRow, 120 * 0.714, 6);              // Noto Sans' capital height
    // Three rows in from each end avoids the blurred outline. An upside-down glyph would have its
    // wide row at the bottom and fail here.
    EXPECT_GT(inkInRow(topRow + 3), 3 * inkInRow(bottomRow - 3)); // the bar on top, the stem below

    GrayImage ring{200, 200, {}};
    RasterizeLayout(Layout("O", Style(150), {0, 0}), engine->Atlas(), {30, 0}, ring);
    int firstInk = -1, lastInk = -1;
    for (int y = 0; y < ring.height; ++y)
        for (int x = 0; x < ring.width; ++x)
            if (ring.At(x, y) > 127) {
                firstInk = firstInk < 0 ? y : firstInk;
                lastInk = y;
            }
    ASSERT_GE(firstInk, 0);
    int runs = 0;
    const int middle = (firstInk + lastInk) / 2;
    // Counts the steps from blank to ink along the middle row, starting at 1 because each pixel is
    // compared with its left neighbour. A filled disc would give 1; the hole makes it 2.
    for (int x = 1; x < ring.width; ++x)
        runs += ring.At(x, middle) > 127 && ring.At(x - 1, middle) <= 127;
    EXPECT_EQ(runs, 2); // left and right of the hole
}

// Set QUILLRUN_TEXT_PREVIEW=/tmp/text.png to look at the game's scripts drawn from the atlas.
TEST_F(TextEngineTest, WritesAPreviewWhenAsked) {
    const char* path = std::getenv("QUILLRUN_TEXT_PREVIEW");
    if (!path)
        GTEST_SKIP() << "set QUILLRUN_TEXT_PREVIEW to a PNG path";
    GrayImage image{900, 1460, {}};
    TextStyle heading = Style(96, TextAlignH::Center);
    heading.fontName = "Heading";
    heading.upperCase = true;
    float y = 10;
    // Each call moves y down by the height of its text plus a gap of 16, so the order of the calls
    // is the order on the page.
    auto draw = [&](std::string_view text, const TextStyle& style, glm::vec2 box) {
        const TextLayoutResult layout = Layout(text, style, box);
        RasterizeLayout(layout, engine->Atlas(), {20, y}, image);
        y += layout.size.y + 16;
    };
    draw("Level cleared!", heading, {860, 0});
    draw("Shapes ahead: trace the outline before the chaser gets there.", Style(34), {860, 0});
    draw("अपनी उंगली से आकृति की रूपरेखा बनाएँ, पीछा करने वाले से पहले।", Style(40, TextAlignH::Center), {860, 0});
    // Right means the end of the line, so this right-to-left text lies against the left edge.
    draw("تتبع الشكل بإصبعك قبل أن يصل المطارد", Style(44, TextAlignH::Right), {860, 0});
    draw(Japanese, Style(44), {860, 0});
    draw("لديك 3 أرواح في Level 12 الآن، حاول مرة أخرى", Style(36, TextAlignH::Right), {420, 0}); // wraps
    draw("שלום עולם · สวัสดีชาวโลก", Style(36), {860, 0});
    draw("Ελληνικά · Русский · Straße · 17 px", Style(17), {860, 0});
    draw("Small 12 px text stays legible", Style(12), {860, 0});
    // Changes the style used for the first heading, so this has to stay after that call.
    heading.fontSize = 240;
    draw("Go 7", heading, {860, 0}); // five times the size the glyphs were rendered at
    ASSERT_TRUE(WriteGrayPng(image, path));
}

// --- Fonts that are missing or broken ------------------------------------------------------

class TextFontFailureTest : public testing::Test {
protected:
    void TearDown() override {
        // With an error code, remove does not throw; a test that never wrote the file passes
        // through here too.
        std::error_code error;
        std::filesystem::remove(brokenFont, error);
    }
    // The process id keeps test processes running side by side from writing or deleting each
    // other's file.
    std::filesystem::path brokenFont =
        std::filesystem::temp_directory_path() / ("quillrun-broken-font-" + std::to_string(::getpid()) + ".ttf");
};

TEST_F(TextFontFailureTest, AMissingRoleFontFallsBackToAnotherRole) {
    // The temporary stream is closed at the end of this statement, so the bytes are on disk before
    // the engine opens the file.
    std::ofstream(brokenFont) << "not a font at all";
    FontSetup setup;
    // Heading lists a file that does not exist and one that exists but cannot be read as a font.
    // Each is reported by name, and then the role as a whole, before Body's font takes its place.
    setup.roles = {{"Heading", {"NoSuchHeading.otf", brokenFont.string()}}, {"Body", {"NotoSans-Regular.ttf"}}};
    LogCapture log;
    TextEngine engine(setup);
    EXPECT_EQ(log.Count("NoSuchHeading.otf"), 1);
    EXPECT_EQ(log.Count(brokenFont.filename().string()), 1);
    EXPECT_EQ(log.Count("Heading has no font"), 1);

    TextStyle heading;
    heading.fontName = "Heading";
    TextLayoutResult result;
    engine.Layout("Still readable", heading, {0, 0}, result);
    EXPECT_FALSE(result.quads.empty());
}

TEST_F(TextFontFailureTest, NoFontAtAllGivesEmptyLayouts) {
    FontSetup setup;
    setup.roles = {{"Body", {"Missing-A.ttf"}}};
    setup.fallbacks = {"Missing-B.ttf"};
    LogCapture log;
    TextEngine engine(setup);
    EXPECT_FALSE(engine.HasFonts());
    EXPECT_EQ(log.Count("no font could be loaded"), 1);
    // Drops the messages from loading, so the last check sees only what Layout itself logs.
    log.Clear();
    TextLayoutResult result;
    // Results are reused from text to text, so even an engine without fonts has to clear them, or
    // the old glyphs would stay on screen.
    result.quads.resize(3); // left over from an earlier text
    for (int frame = 0; frame < 3; ++frame)
        engine.Layout("Nothing to draw with", TextStyle{}, {100, 100}, result);
    EXPECT_TRUE(result.quads.empty());
    EXPECT_EQ(result.lineCount, 0);
    EXPECT_TRUE(log.Lines().empty()); // said once, at load
}

// --- The atlas filling up ---------------------------------------------------------------

TEST(TextAtlasTest, GrowsThenStartsAfreshAndLayoutsFollow) {
    TextEngineSettings settings;
    // Small enough to run through the whole cycle with few glyphs: eight letters fit in 128, and
    // the kana then force it to 256 and beyond.
    settings.initialAtlasSize = 128;
    settings.maxAtlasSize = 256;
    TextEngine engine(FontSetup::Game(), settings);
    ASSERT_TRUE(engine.HasFonts());
    TextStyle style;
    style.fontSize = 30;
    TextLayoutResult latin;
    engine.Layout("ABCDEFGH", style, {0, 0}, latin);
    EXPECT_EQ(engine.Atlas().width, 128);

    // Kana by the dozen: more than fits even the largest atlas.
    std::string many;
    // 48 characters, encoded by hand. For 0x3042 the three bytes are E3 (top 4 bits), 81 (middle
    // 6) and 82 (low 6).
    for (char32_t c = 0x3042; c < 0x3072; ++c) { // three UTF-8 bytes each
        many += static_cast<char>(0xE0 | (c >> 12));
        many += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        many += static_cast<char>(0x80 | (c & 0x3F));
    }
    LogCapture log;
    TextLayoutResult crowd;
    engine.Layout(many, style, {0, 0}, crowd);
    EXPECT_EQ(engine.Atlas().width, 256);
    EXPECT_EQ(engine.Atlas().height, 256);
    // At its largest size the atlas can only be emptied and filled again, which makes the
    // coordinates of earlier layouts stale.
    EXPECT_GE(log.Count("starting it afresh"), 1);

    // Laid out again after all that, a text points at its own glyphs' pixels.
    engine.Layout("ABCDEFGH", style, {0, 0}, latin);
    const GlyphAtlasImage& atlas = engine.Atlas();
    for (const GlyphQuad& quad : latin.quads) {
        ASSERT_GE(quad.uvMin.x, 0.0f);
        ASSERT_LE(quad.uvMax.y, 1.0f);
        // Texture coordinates are fractions of the atlas, so 0.25 becomes column 64 when it is 256
        // wide. They are scaled by the current size, not by the 128 of the first layout.
        const int x0 = static_cast<int>(quad.uvMin.x * static_cast<float>(atlas.width));
        const int y0 = static_cast<int>(quad.uvMin.y * static_cast<float>(atlas.height));
        const int x1 = static_cast<int>(quad.uvMax.x * static_cast<float>(atlas.width));
        const int y1 = static_cast<int>(quad.uvMax.y * static_cast<float>(atlas.height));
        int inside = 0;
        // In a distance field the outline lies at half of 255, so values from 128 up are inside
        // the glyph. More than 20 of them rule out an empty area, though not another glyph's.
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                inside += atlas.pixels[static_cast<size_t>(y * atlas.width + x)] >= 128;
        EXPECT_GT(inside, 20) << "a quad of ABCDEFGH points at an empty atlas area";
    }
}

} // namespace
} // namespace quill
