// Text layout contract between the interface layer and the text engine: the interface asks for a
// string laid out in a box and draws the glyph quads it gets with the glyph atlas as a texture.
// The interface never shapes text itself; the text engine never draws.
//
// Coordinates are box-local in canvas reference units: origin at the box's top-left corner, x to
// the right, y down. Atlas texture coordinates are in [0, 1] with v = 0 at the image's first row.
#pragma once

#include <glm/vec2.hpp>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quill {

/// Horizontal alignment follows each paragraph's base direction: Left is the start of the line
/// (the box's left edge in a left-to-right paragraph, its right edge in a right-to-left one) and
/// Right is the end; Center is the same in both.
enum class TextAlignH : int32_t { Left = 0, Center = 1, Right = 2 };
enum class TextAlignV : int32_t { Top = 0, Middle = 1, Bottom = 2 };

struct TextStyle {
    /// A font role registered with the text engine ("Heading", "Body"); scripts a role's font lacks
    /// fall back to the engine's fallback fonts.
    std::string fontName = "Body";
    /// Em size in reference units.
    float fontSize = 48.0f;
    /// Best fit: the largest size in [minFontSize, fontSize] whose layout fits the box.
    bool bestFit = false;
    float minFontSize = 16.0f;
    TextAlignH alignH = TextAlignH::Left; // start/end of the line, see TextAlignH
    TextAlignV alignV = TextAlignV::Top;
    /// Wrap at the box's width (at spaces and at script-appropriate break points).
    bool wrap = true;
    /// Line advance as a multiple of the font's natural line height.
    float lineSpacing = 1.0f;
    /// Upper-case the text first with locale-independent rules.
    bool upperCase = false;
};

/// One glyph to draw: a box-local rectangle and its atlas rectangle.
struct GlyphQuad {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
    glm::vec2 uvMin{0.0f};
    glm::vec2 uvMax{0.0f};
};

struct TextLayoutResult {
    std::vector<GlyphQuad> quads;
    /// Extent of the laid-out lines (not the box).
    glm::vec2 size{0.0f};
    /// The size used (below the style's when best fit shrank it).
    float fontSize = 0.0f;
    int32_t lineCount = 0;
    /// Glyphs after shaping (ligatures and conjuncts make this differ from the code-point count).
    size_t glyphCount = 0;
    /// The paragraph's base direction was right to left.
    bool rightToLeft = false;
};

/// The glyph atlas: one single-channel image. `version` grows whenever pixels change, so a
/// backend re-uploads only then. With `signedDistance`, a texel holds 0.5 on the outline and
/// `distanceRange` is the distance in atlas pixels that maps to the full 0..1 range.
struct GlyphAtlasImage {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> pixels;
    uint64_t version = 0;
    bool signedDistance = false;
    float distanceRange = 0.0f;
};

/// The text engine as the interface layer sees it. Main thread only.
class TextLayouter {
public:
    virtual ~TextLayouter() = default;
    /// Lays out UTF-8 `text` in a box of `boxSize` with `style` into `out` (reusing its storage).
    /// Invalid UTF-8 is replaced, never thrown. May add glyphs to the atlas.
    virtual void Layout(std::string_view text, const TextStyle& style, glm::vec2 boxSize, TextLayoutResult& out) = 0;
    virtual const GlyphAtlasImage& Atlas() const = 0;

    /// The engine in use; null when none is installed (texts then draw nothing).
    static TextLayouter* Current() { return current; }
    /// Installs `layouter` (not owned); nullptr uninstalls.
    static void SetCurrent(TextLayouter* layouter) { current = layouter; }

private:
    static inline TextLayouter* current = nullptr;
};

} // namespace quill
