// FakeTextLayouter: a stand-in text engine for interface tests. Every byte becomes a box of half
// the font size by the font size, left to right from the box's top-left corner, sampling a small
// white atlas; it counts its layouts.
#pragma once

#include "engine/text/TextLayout.h"

namespace quill {

class FakeTextLayouter : public TextLayouter {
public:
    int layouts = 0;
    GlyphAtlasImage atlas;

    FakeTextLayouter() {
        atlas.width = 8;
        atlas.height = 8;
        atlas.pixels.assign(64, 255);
        atlas.version = 1;
    }
    void Layout(std::string_view text, const TextStyle& style, glm::vec2, TextLayoutResult& out) override {
        ++layouts;
        out.quads.clear();
        const float advance = style.fontSize * 0.5f;
        for (size_t i = 0; i < text.size(); ++i) {
            const float x = advance * static_cast<float>(i);
            out.quads.push_back({{x, 0.0f}, {x + advance, style.fontSize}, {0.0f, 0.0f}, {1.0f, 1.0f}});
        }
        out.size = {advance * static_cast<float>(text.size()), style.fontSize};
        out.fontSize = style.fontSize;
        out.lineCount = 1;
        out.glyphCount = text.size();
    }
    const GlyphAtlasImage& Atlas() const override { return atlas; }
};

/// Installs a layouter for one scope.
class InstalledLayouter {
public:
    explicit InstalledLayouter(TextLayouter& layouter) { TextLayouter::SetCurrent(&layouter); }
    ~InstalledLayouter() { TextLayouter::SetCurrent(nullptr); }
    InstalledLayouter(const InstalledLayouter&) = delete;
    InstalledLayouter& operator=(const InstalledLayouter&) = delete;
};

} // namespace quill
