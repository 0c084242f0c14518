// Font: one font file as the text engine uses it: HarfBuzz shapes with it, FreeType renders its
// glyphs' coverage at the base size. Only engine/text includes this header (it names both libraries).
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb.h>

#include "engine/text/GlyphBitmap.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace quill {

/// Vertical metrics in ems (ascender up, descender down, both positive).
struct FontMetrics {
    float ascender = 0.0f;
    float descender = 0.0f;
    float lineGap = 0.0f;
};

class Font {
public:
    /// Reads and opens `file` (face 0); null with `error` set when it is missing or not a font.
    static std::unique_ptr<Font> Load(FT_Library library, const std::filesystem::path& file, int32_t basePixelSize,
                                      std::string& error);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    /// The glyph for `code`, or 0 when the font has none.
    uint32_t GlyphFor(char32_t code) const;
    /// The shaping font; its scale is the font's units per em.
    hb_font_t* Shaper() const { return shaper; }
    float UnitsPerEm() const { return unitsPerEm; }
    const FontMetrics& Metrics() const { return metrics; }
    const std::string& Name() const { return name; }

    /// Renders `glyph`'s anti-aliased coverage at the base size into `out` (reusing its storage).
    /// False when FreeType cannot render it; an empty glyph (a space) gives a 0 × 0 bitmap.
    bool RenderCoverage(uint32_t glyph, GlyphBitmap& out) const;

private:
    Font() = default;

    std::vector<uint8_t> bytes; // FreeType and HarfBuzz both read the file from here
    FT_Face face = nullptr;
    hb_blob_t* blob = nullptr;
    hb_face_t* shapeFace = nullptr;
    hb_font_t* shaper = nullptr;
    float unitsPerEm = 1000.0f;
    FontMetrics metrics;
    std::string name;
};

} // namespace quill
