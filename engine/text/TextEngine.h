// engine/text: the text engine behind TextLayouter. Fonts come from font files (FreeType renders
// glyphs, kept as signed distance fields in one atlas), HarfBuzz shapes, FriBidi orders
// right-to-left text; layouts and shapes are cached so that laying out unchanged text every frame costs a
// lookup and a copy. Depends on engine/core (log) and engine/resources (finding the fonts).
#pragma once

#include "engine/text/FontSetup.h"
#include "engine/text/TextLayout.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace quill {

struct TextEngineSettings {
    /// Glyphs are rendered once at this many pixels per em and scaled to every size.
    int32_t basePixelSize = 48;
    /// Distance field spread in atlas pixels on each side of an outline.
    int32_t spreadPixels = 6;
    int32_t initialAtlasSize = 1024;
    /// At this size, a full atlas starts afresh instead of growing.
    int32_t maxAtlasSize = 2048;
    size_t layoutCacheEntries = 256;
    size_t shapeCacheEntries = 64;
};

class TextEngine final : public TextLayouter {
public:
    /// Loads the fonts of `setup`; missing files are logged and fall back (see FontCollection).
    explicit TextEngine(const FontSetup& setup = FontSetup::Game(), const TextEngineSettings& settings = {});
    ~TextEngine() override;
    TextEngine(const TextEngine&) = delete;
    TextEngine& operator=(const TextEngine&) = delete;

    void Layout(std::string_view text, const TextStyle& style, glm::vec2 boxSize, TextLayoutResult& out) override;
    const GlyphAtlasImage& Atlas() const override;

    /// False when no font could be loaded (every layout is then empty).
    bool HasFonts() const;
    /// Forgets cached layouts and shapes; the atlas keeps its glyphs. For benchmarks and tests.
    void DropCachedLayouts();
    /// Layouts answered from the cache so far.
    uint64_t CachedLayoutHits() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

} // namespace quill
