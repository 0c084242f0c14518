/*
 * Multiplies a colour by the tint, then fades its alpha.
 */
#include "engine/ui/Graphic.h"

namespace quill {

Color Graphic::DrawnColor(const Color& base, float alpha) const {
    Color drawn = base * tint;
    drawn.a *= alpha;
    return drawn;
}

} // namespace quill
