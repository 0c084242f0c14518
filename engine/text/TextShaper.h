// TextShaper: UTF-8 in, ShapedText out: normalises and optionally upper-cases the text, splits
// it into paragraphs, finds each paragraph's direction and bidi levels (FriBidi), picks a font
// per character from a role's chain, and shapes each run (HarfBuzz).
#pragma once

#include "engine/text/FontCollection.h"
#include "engine/text/ShapedText.h"

#include <fribidi.h>

#include <string_view>
#include <vector>

namespace quill {

class TextShaper {
public:
    TextShaper();
    ~TextShaper();
    TextShaper(const TextShaper&) = delete;
    TextShaper& operator=(const TextShaper&) = delete;

    /// Shapes `text` with the fonts of `chain` (indices into `fonts`; not empty) into `out`,
    /// reusing its storage.
    void Shape(std::string_view text, bool upperCase, const std::vector<uint32_t>& chain, const FontCollection& fonts,
               ShapedText& out);

private:
    void SplitParagraphs(ShapedText& out);
    void ResolveLevels(const ShapedText& shaped, ShapedParagraph& paragraph);
    void ResolveScripts(const ShapedText& shaped, const ShapedParagraph& paragraph);
    void ChooseFonts(const ShapedText& shaped, const ShapedParagraph& paragraph, const std::vector<uint32_t>& chain,
                     const FontCollection& fonts);
    void ShapeParagraph(const ShapedParagraph& paragraph, const FontCollection& fonts, ShapedText& out);
    void ShapeRun(ShapedRun& run, hb_script_t script, const FontCollection& fonts, ShapedText& out);
    void MeasureFonts(const std::vector<uint32_t>& chain, const FontCollection& fonts, ShapedText& out);

    hb_buffer_t* buffer;
    // Per code point scratch, kept between calls.
    std::vector<FriBidiCharType> bidiTypes;
    std::vector<FriBidiBracketType> bidiBrackets;
    std::vector<FriBidiLevel> bidiLevels;
    std::vector<uint8_t> levels;
    std::vector<hb_script_t> scripts;
    std::vector<uint32_t> fontOf;
};

} // namespace quill
