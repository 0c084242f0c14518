/*
 * Opens one font file for two libraries: HarfBuzz looks up characters and shapes, FreeType draws
 * coverage. Load reads the file into memory and both libraries read from that one buffer, so it
 * must stay unchanged until the destructor has released their objects. HarfBuzz works in the
 * font's own units, while FreeType is set once to a pixel size that RenderCoverage relies on.
 */
#include "engine/text/Font.h"

#include <cstddef>
#include <cstring>
#include <fstream>

namespace quill {

namespace {

bool ReadFile(const std::filesystem::path& file, std::vector<uint8_t>& bytes) {
    std::error_code error;
    const auto size = std::filesystem::file_size(file, error);
    std::ifstream stream(file, std::ios::binary);
    // On failure file_size returns the largest possible value, so the error has to be ruled out
    // before resize uses the size.
    if (error || !stream)
        return false;
    bytes.resize(static_cast<size_t>(size));
    stream.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<size_t>(stream.gcount()) == bytes.size();
}

// The line metrics the font's designer set for horizontal text, preferring the typographic ones.
FontMetrics ReadMetrics(hb_font_t* font, float unitsPerEm) {
    // HarfBuzz gives a descender below the baseline as a negative number, hence the sign change.
    // With 1000 units per em, 800 and -200 become 0.8 and 0.2.
    hb_font_extents_t extents{};
    hb_font_get_h_extents(font, &extents);
    FontMetrics metrics;
    metrics.ascender = static_cast<float>(extents.ascender) / unitsPerEm;
    metrics.descender = static_cast<float>(-extents.descender) / unitsPerEm;
    metrics.lineGap = static_cast<float>(extents.line_gap) / unitsPerEm;
    if (metrics.ascender + metrics.descender <= 0.0f) { // a font without vertical metrics
        metrics.ascender = 0.8f;
        metrics.descender = 0.2f;
    }
    return metrics;
}

} // namespace

std::unique_ptr<Font> Font::Load(FT_Library library, const std::filesystem::path& file, int32_t basePixelSize,
                                 std::string& error) {
    // From here on an early return destroys the half-built font, and the destructor releases just
    // the handles that were set.
    std::unique_ptr<Font> font(new Font());
    font->name = file.filename().string();
    if (!ReadFile(file, font->bytes) || font->bytes.empty()) {
        error = "cannot read " + file.string();
        return nullptr;
    }
    // FreeType keeps a pointer to the bytes instead of a copy. The scalable test reads the face,
    // so it must come after the check that opening succeeded.
    if (FT_New_Memory_Face(library, font->bytes.data(), static_cast<FT_Long>(font->bytes.size()), 0, &font->face) !=
            0 ||
        !FT_IS_SCALABLE(font->face)) {
        error = file.string() + " is not a scalable font";
        return nullptr;
    }
    if (FT_Set_Pixel_Sizes(font->face, 0, static_cast<FT_UInt>(basePixelSize)) != 0) {
        error = file.string() + " cannot be sized";
        return nullptr;
    }
    font->blob = hb_blob_create(reinterpret_cast<const char*>(font->bytes.data()),
                                static_cast<unsigned>(font->bytes.size()), HB_MEMORY_MODE_READONLY, nullptr, nullptr);
    font->shapeFace = hb_face_create(font->blob, 0);
    font->shaper = hb_font_create(font->shapeFace);
    const unsigned upem = hb_face_get_upem(font->shapeFace);
    font->unitsPerEm = static_cast<float>(upem > 0 ? upem : 1000);
    // With the scale equal to the units per em, HarfBuzz reports in font units. This must precede
    // ReadMetrics, which divides by the same number to get ems.
    hb_font_set_scale(font->shaper, static_cast<int>(font->unitsPerEm), static_cast<int>(font->unitsPerEm));
    font->metrics = ReadMetrics(font->shaper, font->unitsPerEm);
    return font;
}

Font::~Font() {
    // This body runs before the members are destroyed, so the bytes outlive the handles that read
    // them.
    if (shaper)
        hb_font_destroy(shaper);
    if (shapeFace)
        hb_face_destroy(shapeFace);
    if (blob)
        hb_blob_destroy(blob);
    if (face)
        FT_Done_Face(face);
}

uint32_t Font::GlyphFor(char32_t code) const {
    hb_codepoint_t glyph = 0;
    return hb_font_get_nominal_glyph(shaper, code, &glyph) ? glyph : 0;
}

bool Font::RenderCoverage(uint32_t glyph, GlyphBitmap& out) const {
    out.width = out.height = out.left = out.top = 0;
    out.pixels.clear();
    // Unhinted outlines: the glyph is scaled to every size, so hinting for the base size would
    // only distort it.
    if (FT_Load_Glyph(face, glyph, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0)
        return false;
    FT_GlyphSlot slot = face->glyph;
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE || slot->outline.n_points == 0)
        return true; // nothing to draw
    // The result lands in the face's single glyph slot, which the next load overwrites, so the
    // pixels are copied out below.
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0)
        return false;
    const FT_Bitmap& bitmap = slot->bitmap;
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY || bitmap.width == 0 || bitmap.rows == 0)
        return true;
    out.width = static_cast<int32_t>(bitmap.width);
    out.height = static_cast<int32_t>(bitmap.rows);
    out.left = slot->bitmap_left;
    out.top = slot->bitmap_top;
    out.pixels.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height));
    for (int32_t row = 0; row < out.height; ++row) {
        // A negative pitch stores the rows bottom up.
        const ptrdiff_t stride = bitmap.pitch >= 0 ? bitmap.pitch : -bitmap.pitch;
        // With three rows stored bottom up, output row 0 comes from memory row 2. The stride may
        // exceed the width, so just the width is copied and the output stays tightly packed.
        const ptrdiff_t memoryRow = bitmap.pitch >= 0 ? row : out.height - 1 - row;
        const uint8_t* source = bitmap.buffer + memoryRow * stride;
        std::memcpy(out.pixels.data() + static_cast<size_t>(row) * static_cast<size_t>(out.width), source,
                    static_cast<size_t>(out.width));
    }
    return true;
}

} // namespace quill
