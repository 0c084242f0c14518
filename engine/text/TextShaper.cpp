#include "engine/text/TextShaper.h"

#include "engine/text/LineBreaker.h"
#include "engine/text/UpperCase.h"
#include "engine/text/Utf8.h"

#include <algorithm>

namespace quill {

namespace {

// Line breaks become '\n', tabs spaces; other control characters would only show as missing glyphs.
void Normalise(std::u32string& text) {
    size_t kept = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c == U'\r' && i + 1 < text.size() && text[i + 1] == U'\n')
            continue;
        if (c == U'\r' || c == 0x2028 || c == 0x2029 || c == 0x85)
            c = U'\n';
        else if (c == U'\t')
            c = U' ';
        else if ((c < 0x20 && c != U'\n') || (c >= 0x7F && c < 0xA0))
            continue;
        text[kept++] = c;
    }
    text.resize(kept);
}

bool IsWeakScript(hb_script_t script) {
    return script == HB_SCRIPT_COMMON || script == HB_SCRIPT_INHERITED || script == HB_SCRIPT_UNKNOWN;
}

// Marks and joiners belong to the character before them and must share its font.
bool JoinsPrevious(char32_t c) {
    if (c == 0x200C || c == 0x200D || (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0xE0100 && c <= 0xE01EF))
        return true;
    const hb_unicode_general_category_t category = hb_unicode_general_category(hb_unicode_funcs_get_default(), c);
    return category == HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK ||
           category == HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK ||
           category == HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK;
}

} // namespace

TextShaper::TextShaper() : buffer(hb_buffer_create()) {}

TextShaper::~TextShaper() { hb_buffer_destroy(buffer); }

void TextShaper::Shape(std::string_view text, bool upperCase, const std::vector<uint32_t>& chain,
                       const FontCollection& fonts, ShapedText& out) {
    out.text.clear();
    out.glyphs.clear();
    out.runs.clear();
    out.paragraphs.clear();
    DecodeUtf8(text, out.text);
    Normalise(out.text);
    if (upperCase)
        UpperCaseInPlace(out.text);
    const size_t count = out.text.size();
    out.advance.assign(count, 0.0f);
    out.flags.assign(count, 0);
    levels.assign(count, 0);
    scripts.assign(count, HB_SCRIPT_COMMON);
    fontOf.assign(count, chain.front());

    SplitParagraphs(out);
    for (ShapedParagraph& paragraph : out.paragraphs) {
        ResolveLevels(out, paragraph);
        ResolveScripts(out, paragraph);
        ChooseFonts(out, paragraph, chain, fonts);
        ShapeParagraph(paragraph, fonts, out);
    }
    MarkLineBreaks(out);
    MeasureFonts(chain, fonts, out);
}

void TextShaper::SplitParagraphs(ShapedText& out) {
    uint32_t start = 0;
    const auto count = static_cast<uint32_t>(out.text.size());
    for (uint32_t i = 0; i <= count; ++i)
        if (i == count || out.text[i] == U'\n') {
            out.paragraphs.push_back({start, i, false});
            start = i + 1;
        }
}

void TextShaper::ResolveLevels(const ShapedText& shaped, ShapedParagraph& paragraph) {
    const auto length = static_cast<FriBidiStrIndex>(paragraph.end - paragraph.start);
    if (length == 0)
        return;
    const auto* text = reinterpret_cast<const FriBidiChar*>(shaped.text.data() + paragraph.start);
    bidiTypes.resize(static_cast<size_t>(length));
    bidiBrackets.resize(static_cast<size_t>(length));
    bidiLevels.resize(static_cast<size_t>(length));
    fribidi_get_bidi_types(text, length, bidiTypes.data());
    fribidi_get_bracket_types(text, length, bidiTypes.data(), bidiBrackets.data());
    // The direction comes from the first strong character; none at all reads left to right.
    FriBidiParType direction = FRIBIDI_PAR_ON;
    if (fribidi_get_par_embedding_levels_ex(bidiTypes.data(), bidiBrackets.data(), length, &direction,
                                            bidiLevels.data()) == 0) {
        return; // out of memory inside FriBidi: keep everything left to right
    }
    paragraph.rightToLeft = FRIBIDI_IS_RTL(direction);
    for (FriBidiStrIndex i = 0; i < length; ++i)
        levels[paragraph.start + static_cast<uint32_t>(i)] = static_cast<uint8_t>(bidiLevels[static_cast<size_t>(i)]);
}

void TextShaper::ResolveScripts(const ShapedText& shaped, const ShapedParagraph& paragraph) {
    // Punctuation, digits, spaces and marks take the script of the text around them: the one
    // before, or for a leading run the first real script after it.
    hb_unicode_funcs_t* unicode = hb_unicode_funcs_get_default();
    hb_script_t current = HB_SCRIPT_COMMON;
    uint32_t firstStrong = paragraph.end;
    for (uint32_t i = paragraph.start; i < paragraph.end; ++i) {
        const hb_script_t script = hb_unicode_script(unicode, shaped.text[i]);
        if (!IsWeakScript(script)) {
            current = script;
            firstStrong = std::min(firstStrong, i);
        }
        scripts[i] = current;
    }
    if (firstStrong < paragraph.end)
        std::fill(scripts.begin() + paragraph.start, scripts.begin() + firstStrong, scripts[firstStrong]);
}

void TextShaper::ChooseFonts(const ShapedText& shaped, const ShapedParagraph& paragraph,
                             const std::vector<uint32_t>& chain, const FontCollection& fonts) {
    hb_unicode_funcs_t* unicode = hb_unicode_funcs_get_default();
    for (uint32_t i = paragraph.start; i < paragraph.end; ++i) {
        const char32_t c = shaped.text[i];
        if (i > paragraph.start) {
            const uint32_t previous = fontOf[i - 1];
            // Stay in the font of the text around: marks always, spaces and punctuation when it has them.
            if (JoinsPrevious(c) ||
                (IsWeakScript(hb_unicode_script(unicode, c)) && fonts.Get(previous).GlyphFor(c) != 0)) {
                fontOf[i] = previous;
                continue;
            }
        }
        auto found =
            std::find_if(chain.begin(), chain.end(), [&](uint32_t font) { return fonts.Get(font).GlyphFor(c) != 0; });
        fontOf[i] = found != chain.end() ? *found : chain.front(); // none has it: the first font's missing glyph
    }
}

void TextShaper::ShapeParagraph(const ShapedParagraph& paragraph, const FontCollection& fonts, ShapedText& out) {
    uint32_t runStart = paragraph.start;
    for (uint32_t i = paragraph.start + 1; i <= paragraph.end; ++i) {
        if (i < paragraph.end && levels[i] == levels[runStart] && fontOf[i] == fontOf[runStart] &&
            scripts[i] == scripts[runStart])
            continue;
        ShapedRun run;
        run.start = runStart;
        run.end = i;
        run.level = levels[runStart];
        ShapeRun(run, scripts[runStart], fonts, out);
        out.runs.push_back(run);
        runStart = i;
    }
}

void TextShaper::ShapeRun(ShapedRun& run, hb_script_t script, const FontCollection& fonts, ShapedText& out) {
    const uint32_t fontIndex = fontOf[run.start];
    const Font& font = fonts.Get(fontIndex);
    hb_buffer_clear_contents(buffer);
    // The whole text goes in as context, so joining scripts see their neighbours across runs;
    // clusters are then indices into the whole text.
    hb_buffer_add_utf32(buffer, reinterpret_cast<const uint32_t*>(out.text.data()), static_cast<int>(out.text.size()),
                        run.start, static_cast<int>(run.end - run.start));
    hb_buffer_set_direction(buffer, (run.level & 1) ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
    hb_buffer_set_script(buffer, script);
    // No language: shaping must not change with the device's locale.
    hb_shape(font.Shaper(), buffer, nullptr, 0);

    unsigned count = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
    const float toEm = 1.0f / font.UnitsPerEm();
    run.glyphStart = static_cast<uint32_t>(out.glyphs.size());
    for (unsigned g = 0; g < count; ++g) {
        ShapedGlyph glyph;
        glyph.glyph = infos[g].codepoint;
        glyph.font = fontIndex;
        glyph.cluster = infos[g].cluster;
        glyph.advance = static_cast<float>(positions[g].x_advance) * toEm;
        glyph.offsetX = static_cast<float>(positions[g].x_offset) * toEm;
        glyph.offsetY = static_cast<float>(positions[g].y_offset) * toEm;
        out.glyphs.push_back(glyph);
        out.advance[glyph.cluster] += glyph.advance;
        out.flags[glyph.cluster] |= ClusterStart;
    }
    run.glyphEnd = static_cast<uint32_t>(out.glyphs.size());
}

void TextShaper::MeasureFonts(const std::vector<uint32_t>& chain, const FontCollection& fonts, ShapedText& out) {
    // Lines are as tall as the tallest font used, so stacked marks of one script do not reach
    // into the next line.
    out.metrics = fonts.Get(chain.front()).Metrics();
    uint32_t lastFont = chain.front();
    for (const ShapedGlyph& glyph : out.glyphs) {
        if (glyph.font == lastFont)
            continue;
        lastFont = glyph.font;
        const FontMetrics& metrics = fonts.Get(glyph.font).Metrics();
        out.metrics.ascender = std::max(out.metrics.ascender, metrics.ascender);
        out.metrics.descender = std::max(out.metrics.descender, metrics.descender);
        out.metrics.lineGap = std::max(out.metrics.lineGap, metrics.lineGap);
    }
}

} // namespace quill
