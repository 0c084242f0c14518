#include "engine/math/Math.h"

#include <algorithm>

namespace quill {

namespace Math {

Color HSVToRGB(float h, float s, float v, bool hdr) {
    Color color(v, v, v, 1.0f);
    if (s != 0.0f) {
        float h6 = h * 6.0f;
        int sector = static_cast<int>(std::floor(h6));
        float f = h6 - static_cast<float>(sector);
        float p = v * (1.0f - s);
        float q = v * (1.0f - s * f);
        float t = v * (1.0f - s * (1.0f - f));
        switch (sector) {
        case 6:
        case 0: color = {v, t, p, 1.0f}; break;
        case 1: color = {q, v, p, 1.0f}; break;
        case 2: color = {p, v, t, 1.0f}; break;
        case 3: color = {p, q, v, 1.0f}; break;
        case 4: color = {t, p, v, 1.0f}; break;
        case -1:
        case 5: color = {v, p, q, 1.0f}; break;
        default: break;
        }
    }
    if (!hdr) {
        color.r = Clamp01(color.r);
        color.g = Clamp01(color.g);
        color.b = Clamp01(color.b);
    }
    return color;
}

} // namespace Math

} // namespace quill
