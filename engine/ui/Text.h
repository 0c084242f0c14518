// Text: a string drawn in its rect through the text engine (TextLayouter::Current()). The layout
// is cached and made again only when the string, the style or the rect's size changes (or another
// text engine is installed, or its atlas is resized). With no text engine installed it draws
// nothing. Texts do not catch the pointer unless asked (raycastTarget is off by default).
#pragma once

#include "engine/text/TextLayout.h"
#include "engine/ui/Graphic.h"

#include <string>
#include <string_view>

namespace quill {

class Text : public Graphic {
public:
    Text();

    const std::string& GetText() const { return text; }
    /// Relays only when the string differs.
    void SetText(std::string_view value);
    const TextStyle& Style() const { return style; }
    void SetStyle(const TextStyle& value);

    /// The layout for the rect as it is now, laid out here if anything changed; null when no
    /// text engine is installed or the object has no RectTransform.
    const TextLayoutResult* CurrentLayout();

    void Emit(UiDrawList& list, const UiDrawContext& context, RectTransform& rect) override;

private:
    const TextLayoutResult* LayoutFor(const Vector2& boxSize);

    std::string text;
    TextStyle style;
    TextLayoutResult layout;
    const TextLayouter* laidWith = nullptr;
    Vector2 laidBox{-1.0f, -1.0f};
    int32_t laidAtlasWidth = 0;
    int32_t laidAtlasHeight = 0;
    bool dirty = true;
};

} // namespace quill
