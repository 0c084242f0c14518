/*
 * Turns a string, a style and a box into positioned glyph quads, with a cache of layouts in front
 * and a cache of shaped texts behind it. On a miss the text is shaped in ems, a font size is
 * chosen by breaking lines at trial sizes, and the lines are placed glyph by glyph. The size
 * search leaves its line breaks in shared state that the placing step reads, so the two must run
 * in that order. Texture coordinates stay in atlas pixels until the end, because placing glyphs
 * can change the atlas.
 */
#include "engine/text/TextEngine.h"

#include "engine/text/BoundedCache.h"
#include "engine/text/FontCollection.h"
#include "engine/text/GlyphCache.h"
#include "engine/text/LineBreaker.h"
#include "engine/text/TextShaper.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <functional>

namespace quill {

namespace {

// Shifting the running hash makes the order count, so a box of 100 by 50 and one of 50 by 100 get
// different hashes as a rule.
uint64_t Combine(uint64_t hash, uint64_t value) {
    return hash ^ (value + 0x9E3779B97F4A7C15ull + (hash << 6) + (hash >> 2));
}

// 0.0 and -0.0 compare equal but differ in bits; that costs at most a second cache entry for the
// same layout.
uint64_t Bits(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

uint64_t HashText(std::string_view text) { return std::hash<std::string_view>{}(text); }

// The font size is left out because shapes are in ems: one shape serves every size.
uint64_t HashShape(std::string_view text, std::string_view role, bool upperCase) {
    return Combine(Combine(HashText(text), HashText(role)), upperCase ? 1 : 0);
}

// The hash only narrows the search; the lookup also compares the full key.
uint64_t HashLayout(std::string_view text, const TextStyle& style, glm::vec2 box) {
    uint64_t hash = HashShape(text, style.fontName, style.upperCase);
    for (float value : {style.fontSize, style.minFontSize, style.lineSpacing, box.x, box.y})
        hash = Combine(hash, Bits(value));
    // Each value has its own bits. Center (1), Bottom (2) and wrap without best fit give 1 + 512 +
    // 131072 = 131585.
    hash = Combine(hash, static_cast<uint64_t>(style.alignH) | (static_cast<uint64_t>(style.alignV) << 8) |
                             (uint64_t{style.bestFit} << 16) | (uint64_t{style.wrap} << 17));
    return hash;
}

// Has to compare every field of TextStyle: a field left out here would let a cached layout answer
// for a different style.
bool SameStyle(const TextStyle& a, const TextStyle& b) {
    return a.fontName == b.fontName && a.fontSize == b.fontSize && a.bestFit == b.bestFit &&
           a.minFontSize == b.minFontSize && a.alignH == b.alignH && a.alignV == b.alignV && a.wrap == b.wrap &&
           a.lineSpacing == b.lineSpacing && a.upperCase == b.upperCase;
}

struct ShapeEntry {
    std::string text;
    std::string role;
    bool upperCase = false;
    ShapedText shaped;
};

struct LayoutEntry {
    std::string text;
    TextStyle style;
    glm::vec2 box{0.0f};
    // Compared with the current atlas layout on each hit; a difference means the quads may point
    // at the wrong texels.
    uint64_t atlasLayout = 0; // the atlas layout its texture coordinates belong to
    TextLayoutResult result;
};

// A part of one run on one line, in the order the line shows them.
struct LinePiece {
    // Index in ShapedText::runs, needed after reordering to find the glyphs again.
    uint32_t run = 0;
    uint32_t start = 0;
    uint32_t end = 0;
    uint8_t level = 0;
};

// Unicode's rule L2: from the highest level down to the lowest odd one, reverse every sequence
// of pieces at that level or above.
void ReorderPieces(std::vector<LinePiece>& pieces) {
    uint8_t highest = 0;
    // Above any level in use, so a line without right-to-left pieces skips the loop below.
    uint8_t lowestOdd = 255;
    for (const LinePiece& piece : pieces) {
        highest = std::max(highest, piece.level);
        if (piece.level & 1)
            lowestOdd = std::min(lowestOdd, piece.level);
    }
    // Levels 0 1 2 1 0 for pieces A B C D E: level 2 reverses C alone, level 1 reverses B C D, and
    // the line shows A D C B E.
    for (int level = highest; level >= lowestOdd && level > 0; --level) {
        for (size_t i = 0; i < pieces.size();) {
            if (pieces[i].level < level) {
                ++i;
                continue;
            }
            size_t j = i;
            while (j < pieces.size() && pieces[j].level >= level)
                ++j;
            // Only whole pieces change places; the glyphs inside a run are in visual order
            // already.
            std::reverse(pieces.begin() + static_cast<ptrdiff_t>(i), pieces.begin() + static_cast<ptrdiff_t>(j));
            i = j;
        }
    }
}

// With a box of 200 and an extent of 120 the offsets are 0, 40 and 80. An extent larger than the
// box, or a box without limit (0), gives a negative offset: centred text then spills over evenly
// on both sides.
float Aligned(float boxExtent, float extent, int32_t alignment) {
    return alignment == 0 ? 0.0f : (alignment == 1 ? (boxExtent - extent) * 0.5f : boxExtent - extent);
}

// Left and Right name the start and the end of a line: in a right-to-left paragraph the start is
// the box's right edge.
int32_t LineAlignment(TextAlignH alignH, bool rightToLeft) {
    if (!rightToLeft || alignH == TextAlignH::Center)
        return static_cast<int32_t>(alignH);
    return static_cast<int32_t>(alignH == TextAlignH::Left ? TextAlignH::Right : TextAlignH::Left);
}

// Whether the paragraph holding `line` runs right to left; `paragraph` walks forward with the lines.
bool LineRunsRightToLeft(const ShapedText& shaped, const TextLine& line, size_t& paragraph) {
    // A paragraph's end is the position of its line break, and the next one starts just after it.
    // In "ab\ncd" the paragraphs are [0, 2) and [3, 5), so a line starting at 3 moves on, while an
    // empty line starting at its paragraph's end stays. The index never goes back, so lines must
    // come in text order.
    while (paragraph + 1 < shaped.paragraphs.size() && shaped.paragraphs[paragraph].end < line.start)
        ++paragraph;
    return paragraph < shaped.paragraphs.size() && shaped.paragraphs[paragraph].rightToLeft;
}

// Copies field by field: a field added to TextLayoutResult must be added here and in ClearResult.
void CopyResult(const TextLayoutResult& from, TextLayoutResult& out) {
    out.quads.assign(from.quads.begin(), from.quads.end()); // no allocation once `out` has the room
    out.size = from.size;
    out.fontSize = from.fontSize;
    out.lineCount = from.lineCount;
    out.glyphCount = from.glyphCount;
    out.rightToLeft = from.rightToLeft;
}

void ClearResult(TextLayoutResult& out, float fontSize) {
    out.quads.clear();
    out.size = glm::vec2(0.0f);
    out.fontSize = fontSize;
    out.lineCount = 0;
    out.glyphCount = 0;
    out.rightToLeft = false;
}

// A box extent that is not a positive finite number sets no limit.
float Limit(float extent) { return std::isfinite(extent) && extent > 0.0f ? extent : 0.0f; }

} // namespace

struct TextEngine::Impl {
    Impl(const FontSetup& setup, const TextEngineSettings& settings)
        : fonts(setup, settings.basePixelSize),
          glyphs(settings.basePixelSize, settings.spreadPixels, settings.initialAtlasSize, settings.maxAtlasSize),
          layouts(settings.layoutCacheEntries), shapes(settings.shapeCacheEntries) {}

    void Layout(std::string_view text, const TextStyle& style, glm::vec2 box, TextLayoutResult& out);
    void LayoutFresh(std::string_view text, const TextStyle& style, glm::vec2 box, TextLayoutResult& out);
    const ShapedText& Shaped(std::string_view text, const TextStyle& style);
    float ChooseSize(const ShapedText& shaped, const TextStyle& style, glm::vec2 box);
    bool Fits(const ShapedText& shaped, const TextStyle& style, glm::vec2 box, float size);
    float Height(const ShapedText& shaped, const TextStyle& style, float size) const;
    float LineAdvance(const ShapedText& shaped, const TextStyle& style, float size) const;
    void Compose(const ShapedText& shaped, const TextStyle& style, glm::vec2 box, float size, TextLayoutResult& out);
    void PlaceLine(const ShapedText& shaped, const TextLine& line, glm::vec2 pen, float size, TextLayoutResult& out);
    void NormaliseTextureCoordinates(TextLayoutResult& out) const;

    FontCollection fonts;
    GlyphCache glyphs;
    TextShaper shaper;
    BoundedCache<LayoutEntry> layouts;
    BoundedCache<ShapeEntry> shapes;
    // Rewritten by each Fits call and read by Height and Compose, so it holds the breaks of the
    // last size tried.
    std::vector<TextLine> lines;
    // Scratch space of PlaceLine, kept between lines to reuse its storage.
    std::vector<LinePiece> pieces;
    // Counts only entries still valid for the atlas; a stale entry laid out again is not a hit.
    uint64_t hits = 0;
};

void TextEngine::Impl::Layout(std::string_view text, const TextStyle& style, glm::vec2 box, TextLayoutResult& out) {
    if (fonts.Empty()) {
        ClearResult(out, 0.0f); // logged once when the fonts failed to load
        return;
    }
    const uint64_t hash = HashLayout(text, style, box);
    LayoutEntry* entry = layouts.Find(hash, [&](const LayoutEntry& candidate) {
        return candidate.box == box && candidate.text == text && SameStyle(candidate.style, style);
    });
    if (entry && entry->atlasLayout == glyphs.Atlas().Layout()) {
        ++hits;
        CopyResult(entry->result, out);
        return;
    }
    if (!entry) {
        // The entry is held across LayoutFresh, which may insert into `shapes` but must not insert
        // into `layouts`.
        entry = &layouts.Insert(hash);
        entry->text.assign(text);
        entry->style = style;
        entry->box = box;
    }
    // A stale entry (the atlas grew or started afresh since) is laid out again in place.
    LayoutFresh(text, style, box, entry->result);
    // Read after the layout, not before: adding its glyphs may have changed the atlas, and the
    // earlier number would make this entry stale at once.
    entry->atlasLayout = glyphs.Atlas().Layout();
    CopyResult(entry->result, out);
}

void TextEngine::Impl::LayoutFresh(std::string_view text, const TextStyle& style, glm::vec2 box,
                                   TextLayoutResult& out) {
    ClearResult(out, style.fontSize);
    // Also keeps Fits from dividing the box width by zero.
    if (!std::isfinite(style.fontSize) || style.fontSize <= 0.0f) {
        out.fontSize = 0.0f;
        return;
    }
    // Refers into the shape cache, so nothing may insert there until this layout is done.
    const ShapedText& shaped = Shaped(text, style);
    if (shaped.text.empty())
        return;
    // Adding glyphs can fill the atlas and start it afresh, which moves the glyphs placed before
    // in this same layout; one more pass then finds them all in the new atlas.
    for (int pass = 0; pass < 2; ++pass) {
        const uint64_t resets = glyphs.Atlas().Resets();
        // ChooseSize is an argument, so it finishes before Compose starts and leaves `lines`
        // broken for the size it returns.
        Compose(shaped, style, box, ChooseSize(shaped, style, box), out);
        if (glyphs.Atlas().Resets() == resets)
            break;
    }
    // Done once, after the last pass: an atlas that grew midway would otherwise leave quads
    // divided by different sizes.
    NormaliseTextureCoordinates(out);
}

const ShapedText& TextEngine::Impl::Shaped(std::string_view text, const TextStyle& style) {
    const uint64_t hash = HashShape(text, style.fontName, style.upperCase);
    ShapeEntry* entry = shapes.Find(hash, [&](const ShapeEntry& candidate) {
        return candidate.upperCase == style.upperCase && candidate.role == style.fontName && candidate.text == text;
    });
    if (entry)
        return entry->shaped;
    ShapeEntry& fresh = shapes.Insert(hash);
    fresh.text.assign(text);
    fresh.role = style.fontName;
    fresh.upperCase = style.upperCase;
    // Shape clears or overwrites all parts of its output, so nothing an entry held before can
    // remain.
    shaper.Shape(text, style.upperCase, fonts.Chain(style.fontName), fonts, fresh.shaped);
    return fresh.shaped;
}

float TextEngine::Impl::LineAdvance(const ShapedText& shaped, const TextStyle& style, float size) const {
    // Negative spacing counts as 0, which puts all lines on one baseline; a spacing that is not
    // finite counts as 1.
    const float spacing = std::isfinite(style.lineSpacing) ? std::max(style.lineSpacing, 0.0f) : 1.0f;
    const FontMetrics& metrics = shaped.metrics;
    return (metrics.ascender + metrics.descender + metrics.lineGap) * spacing * size;
}

// Line gap and spacing count only between lines. With ascender 0.9, descender 0.3, no gap, spacing
// 1.5 and size 20, three lines take 24 + 2 * 36 = 96.
float TextEngine::Impl::Height(const ShapedText& shaped, const TextStyle& style, float size) const {
    // Without this check, size() - 1 would wrap around to a huge unsigned number.
    if (lines.empty())
        return 0.0f;
    return (shaped.metrics.ascender + shaped.metrics.descender) * size +
           static_cast<float>(lines.size() - 1) * LineAdvance(shaped, style, size);
}

bool TextEngine::Impl::Fits(const ShapedText& shaped, const TextStyle& style, glm::vec2 box, float size) {
    const float width = Limit(box.x);
    const float height = Limit(box.y);
    // Lines are measured in ems: a box 300 wide holds 15 ems at size 20. Without wrapping the
    // width sets no breaks but still decides the fit below.
    BreakLines(shaped, style.wrap && width > 0.0f ? width / size : 0.0f, lines);
    float widest = 0.0f;
    for (const TextLine& line : lines)
        widest = std::max(widest, line.width * size);
    // Dividing by the size and multiplying back can round a full line slightly past the box, which
    // must not count as overflow.
    constexpr float tolerance = 1.0f + 1e-4f;
    return (width == 0.0f || widest <= width * tolerance) &&
           (height == 0.0f || Height(shaped, style, size) <= height * tolerance);
}

float TextEngine::Impl::ChooseSize(const ShapedText& shaped, const TextStyle& style, glm::vec2 box) {
    float largest = style.fontSize;
    if (style.bestFit && !Fits(shaped, style, box, largest)) {
        // Sizes only shrink the text, so the largest fitting size is found by bisection.
        float smallest = std::isfinite(style.minFontSize) && style.minFontSize > 0.0f
                             ? std::min(style.minFontSize, style.fontSize)
                             : style.fontSize;
        // From here on `smallest` always fits and `tooLarge` never does. Between 16 and 48 the gap
        // of 32 halves to 0.125 in 8 steps, so the result lies at most 0.125 below the size that
        // failed.
        if (Fits(shaped, style, box, smallest)) {
            float tooLarge = largest;
            for (int step = 0; step < 16 && tooLarge - smallest > 0.125f; ++step) {
                const float middle = 0.5f * (smallest + tooLarge);
                (Fits(shaped, style, box, middle) ? smallest : tooLarge) = middle;
            }
        }
        largest = smallest; // nothing fits: the smallest allowed size, overflowing
    }
    // Needed even after the search, whose last trial may have been a size that was rejected.
    Fits(shaped, style, box, largest); // leaves `lines` broken for the size chosen
    return largest;
}

void TextEngine::Impl::Compose(const ShapedText& shaped, const TextStyle& style, glm::vec2 box, float size,
                               TextLayoutResult& out) {
    // A second pass composes into the same result and would otherwise append to the quads of the
    // first.
    out.quads.clear();
    float widest = 0.0f;
    for (const TextLine& line : lines)
        widest = std::max(widest, line.width * size);
    const float height = Height(shaped, style, size);
    out.size = {widest, height};
    out.fontSize = size;
    out.lineCount = static_cast<int32_t>(lines.size());
    // Counts all shaped glyphs, also those that get no quad, so it can exceed the number of quads.
    out.glyphCount = shaped.glyphs.size();
    out.rightToLeft = !shaped.paragraphs.empty() && shaped.paragraphs.front().rightToLeft;

    // Negative when the text is taller than the box: height 150 in a box of 100 starts at -25 for
    // Middle.
    const float top = Aligned(Limit(box.y), height, static_cast<int32_t>(style.alignV));
    const float advance = LineAdvance(shaped, style, size);
    size_t paragraph = 0;
    for (size_t k = 0; k < lines.size(); ++k) {
        const TextLine& line = lines[k];
        const int32_t alignH = LineAlignment(style.alignH, LineRunsRightToLeft(shaped, line, paragraph));
        const float x = Aligned(Limit(box.x), line.width * size, alignH);
        const float baseline = top + shaped.metrics.ascender * size + static_cast<float>(k) * advance;
        PlaceLine(shaped, line, {x, baseline}, size, out);
    }
}

void TextEngine::Impl::PlaceLine(const ShapedText& shaped, const TextLine& line, glm::vec2 pen, float size,
                                 TextLayoutResult& out) {
    pieces.clear();
    for (uint32_t r = 0; r < shaped.runs.size(); ++r) {
        const ShapedRun& run = shaped.runs[r];
        if (run.end <= line.start)
            continue;
        // Runs are in logical order, so no later one can reach this line.
        if (run.start >= line.end)
            break;
        pieces.push_back({r, std::max(run.start, line.start), std::min(run.end, line.end), run.level});
    }
    ReorderPieces(pieces);
    // Cached bitmaps are in base pixels: size 24 from a base of 48 gives 0.5.
    const float scale = size / static_cast<float>(glyphs.BasePixelSize());
    for (const LinePiece& piece : pieces) {
        const ShapedRun& run = shaped.runs[piece.run];
        for (uint32_t g = run.glyphStart; g < run.glyphEnd; ++g) { // already in visual order
            const ShapedGlyph& glyph = shaped.glyphs[g];
            // A run split over several lines keeps one glyph range, so each line picks its glyphs
            // by cluster.
            if (glyph.cluster < piece.start || glyph.cluster >= piece.end)
                continue;
            // May add the glyph to the atlas and so start it afresh, which LayoutFresh checks for
            // after composing.
            const CachedGlyph cached = glyphs.Get(fonts.Get(glyph.font), glyph.font, glyph.glyph);
            if (cached.width > 0) {
                GlyphQuad quad;
                // Glyph offsets and `top` point up while y runs down, hence the minus signs. With
                // scale 0.5, pen (10, 30), left 2, top 40 and no offsets, the corner is (11, 10).
                quad.min = {pen.x + glyph.offsetX * size + static_cast<float>(cached.left) * scale,
                            pen.y - glyph.offsetY * size - static_cast<float>(cached.top) * scale};
                quad.max =
                    quad.min + glm::vec2(static_cast<float>(cached.width), static_cast<float>(cached.height)) * scale;
                // Atlas pixels for now; normalised once the layout is complete and the atlas size final.
                quad.uvMin = {static_cast<float>(cached.x), static_cast<float>(cached.y)};
                quad.uvMax =
                    quad.uvMin + glm::vec2(static_cast<float>(cached.width), static_cast<float>(cached.height));
                out.quads.push_back(quad);
            }
            // Outside the check above, since a glyph without pixels still takes up its advance.
            pen.x += glyph.advance * size;
        }
    }
}

// Must run just once per composed layout, as it scales in place: pixel 512 in an atlas 1024 wide
// becomes 0.5.
void TextEngine::Impl::NormaliseTextureCoordinates(TextLayoutResult& out) const {
    const GlyphAtlasImage& atlas = glyphs.Atlas().Image();
    const glm::vec2 perPixel(1.0f / static_cast<float>(atlas.width), 1.0f / static_cast<float>(atlas.height));
    for (GlyphQuad& quad : out.quads) {
        quad.uvMin *= perPixel;
        quad.uvMax *= perPixel;
    }
}

TextEngine::TextEngine(const FontSetup& setup, const TextEngineSettings& settings)
    : impl(std::make_unique<Impl>(setup, settings)) {}

TextEngine::~TextEngine() {
    // Another layouter may have been installed since; only this engine's own registration is
    // withdrawn, so Current() does not dangle.
    if (TextLayouter::Current() == this)
        TextLayouter::SetCurrent(nullptr);
}

void TextEngine::Layout(std::string_view text, const TextStyle& style, glm::vec2 boxSize, TextLayoutResult& out) {
    impl->Layout(text, style, boxSize, out);
}

const GlyphAtlasImage& TextEngine::Atlas() const { return impl->glyphs.Atlas().Image(); }

bool TextEngine::HasFonts() const { return !impl->fonts.Empty(); }

// Both caches go, so the next layout shapes its text again; the hit count is kept.
void TextEngine::DropCachedLayouts() {
    impl->layouts.Clear();
    impl->shapes.Clear();
}

uint64_t TextEngine::CachedLayoutHits() const { return impl->hits; }

} // namespace quill
