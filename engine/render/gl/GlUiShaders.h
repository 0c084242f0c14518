// The interface's shader texts, in the common subset of GLSL 3.30 core and GLSL ES 3.00 (the
// version header comes from GlProgram). The interface is drawn after tone mapping, straight into
// the displayed image: its colours are display colours and never glow. Shapes are rounded
// rectangles found by their signed distance, so a panel with a border, a gradient and a soft glow
// needs no texture and stays crisp at every size.
#pragma once

#include <string_view>

namespace quill::GlUiShaders {

// Attribute slots of UiVertex.
inline constexpr int PositionSlot = 0;
inline constexpr int UvSlot = 1;
inline constexpr int LocalSlot = 2;
inline constexpr int HalfSizeSlot = 3;
inline constexpr int ShapeSlot = 4;
inline constexpr int RadialSlot = 5;
inline constexpr int ClipSlot = 6;
inline constexpr int ColorSlot = 7;
inline constexpr int BottomColorSlot = 8;
inline constexpr int BorderColorSlot = 9;
inline constexpr int GlowColorSlot = 10;

inline constexpr std::string_view Vertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec2 aLocal;
layout(location = 3) in vec2 aHalfSize;
layout(location = 4) in vec4 aShape;
layout(location = 5) in vec4 aRadial;
layout(location = 6) in vec4 aClip;
layout(location = 7) in vec4 aColor;
layout(location = 8) in vec4 aBottomColor;
layout(location = 9) in vec4 aBorderColor;
layout(location = 10) in vec4 aGlowColor;
uniform vec2 uScreenSize;
out vec2 vPixel;
out vec2 vUv;
out vec2 vLocal;
flat out vec2 vHalfSize;
flat out vec4 vShape;
flat out vec4 vRadial;
flat out vec4 vClip;
flat out vec4 vColor;
flat out vec4 vBottomColor;
flat out vec4 vBorderColor;
flat out vec4 vGlowColor;
void main() {
    vPixel = aPosition;
    vUv = aUv;
    vLocal = aLocal;
    vHalfSize = aHalfSize;
    vShape = aShape;
    vRadial = aRadial;
    vClip = aClip;
    vColor = aColor;
    vBottomColor = aBottomColor;
    vBorderColor = aBorderColor;
    vGlowColor = aGlowColor;
    gl_Position = vec4(aPosition / uScreenSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Modes (shape.w): 0 a shape, 1 a shape times the sprite, 2 a glyph's coverage, 3 a glyph's
// signed distance. Shapes: shape.x corner radius, shape.y border width, shape.z glow size, all in
// pixels; the gradient runs from the bottom colour to the colour upwards; a radial fill keeps the
// sweep of radial.x turns from its start edge (radial.y quarters clockwise from the top),
// clockwise when radial.z is 1. Output is premultiplied.
inline constexpr std::string_view Fragment = R"(
in vec2 vPixel;
in vec2 vUv;
in vec2 vLocal;
flat in vec2 vHalfSize;
flat in vec4 vShape;
flat in vec4 vRadial;
flat in vec4 vClip;
flat in vec4 vColor;
flat in vec4 vBottomColor;
flat in vec4 vBorderColor;
flat in vec4 vGlowColor;
uniform sampler2D uSprite;
uniform sampler2D uAtlas;
uniform float uDistanceRange;
layout(location = 0) out vec4 fragColor;

float RoundedBox(vec2 p, vec2 halfSize, float radius) {
    vec2 q = abs(p) - halfSize + radius;
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
}

float RadialCoverage(vec2 p) {
    float clockwise = fract(atan(p.x, p.y) / 6.28318531 - vRadial.y * 0.25);
    float turn = vRadial.z > 0.5 ? clockwise : fract(1.0 - clockwise);
    return turn <= vRadial.x ? 1.0 : 0.0;
}

vec4 Glyph(int mode) {
    float texel = texture(uAtlas, vUv).r;
    float coverage = texel;
    if (mode == 3) {
        // Atlas distance per screen pixel, from how fast the coordinates change on screen.
        vec2 unitRange = vec2(uDistanceRange) / vec2(textureSize(uAtlas, 0));
        vec2 screenTexels = vec2(1.0) / max(fwidth(vUv), vec2(1e-6));
        float pixelRange = max(0.5 * dot(unitRange, screenTexels), 1.0);
        coverage = clamp((texel - 0.5) * pixelRange + 0.5, 0.0, 1.0);
    }
    float alpha = vColor.a * coverage;
    return vec4(vColor.rgb * alpha, alpha);
}

vec4 Shape(int mode) {
    float radius = min(vShape.x, min(vHalfSize.x, vHalfSize.y));
    float d = RoundedBox(vLocal, vHalfSize, radius);
    float inside = clamp(0.5 - d, 0.0, 1.0);
    float up = clamp(vLocal.y / max(2.0 * vHalfSize.y, 1e-4) + 0.5, 0.0, 1.0);
    vec4 fill = mix(vBottomColor, vColor, up);
    if (mode == 1)
        fill *= texture(uSprite, vUv);
    if (vShape.y > 0.0)
        fill = mix(fill, vBorderColor, clamp(d + vShape.y + 0.5, 0.0, 1.0));
    if (vRadial.w > 0.5)
        inside *= RadialCoverage(vLocal);
    vec4 colour = vec4(fill.rgb * fill.a, fill.a) * inside;
    if (vShape.z > 0.0) {
        // Outside the edge only, strongest at it, gone at the glow's size; behind the shape.
        float fade = 1.0 - clamp(d / vShape.z, 0.0, 1.0);
        float glow = vGlowColor.a * fade * fade * clamp(d + 0.5, 0.0, 1.0);
        colour += vec4(vGlowColor.rgb * glow, glow) * (1.0 - colour.a);
    }
    return colour;
}

void main() {
    if (vPixel.x < vClip.x || vPixel.y < vClip.y || vPixel.x > vClip.z || vPixel.y > vClip.w)
        discard;
    int mode = int(vShape.w + 0.5);
    fragColor = mode >= 2 ? Glyph(mode) : Shape(mode);
}
)";

} // namespace quill::GlUiShaders
