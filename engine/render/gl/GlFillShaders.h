// The shader of translucent polygon fills ("ShapeFill"), in the same GLSL subset as the rest
// (GlShaderSources.h): a dim, see-through inside and a brighter rim along the polygon's edge.
//
// A fill's mesh is a polygon cut into triangles between its own corners, so the distance to its
// edge cannot be read off the vertices. Instead each corner carries, as its texture coordinate,
// its place on a regular polygon of as many corners ("FillCorners") with an inradius of 1, in the
// same order: the triangles map onto that regular polygon piece by piece, and there the distance
// to the edge is one dot product. The rim's width thus follows the fill's size, not its pixels.
//
// Properties: "MainColor" (the fill's colour, may exceed 1), "GlowColor" (added along the rim,
// scaled by its alpha), "FillOpacity" (the inside's coverage), "RimOpacity" (the edge's), "RimWidth"
// (the rim's share of the way to the middle, 0..1), "FillCorners" (int, the polygon's corners).
#pragma once

#include <string_view>

namespace quill::GlFillShaders {

// MeshVertexSource puts the inputs in front; the caller declares aUv at the texture slot.
inline constexpr std::string_view FillVertex = R"(
out vec2 vPolygon;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vPolygon = aUv;
    gl_Position = uViewProjection * (model * vec4(aPosition, 1.0));
}
)";

// Premultiplied: the colour is already scaled by the coverage written as alpha, so the blend is
// source + destination × (1 − alpha).
inline constexpr std::string_view FillFragment = R"(
in vec2 vPolygon;
uniform vec4 uMainColor;
uniform vec4 uGlowColor;
uniform float uFillOpacity;
uniform float uRimOpacity;
uniform float uRimWidth;
uniform float uCorners;
layout(location = 0) out vec4 fragColor;
void main() {
    float sector = 6.2831853 / max(uCorners, 3.0);
    float middle = (floor(atan(vPolygon.y, vPolygon.x) / sector) + 0.5) * sector;
    // 0 on the edge, 1 in the middle.
    float inward = clamp(1.0 - dot(vPolygon, vec2(cos(middle), sin(middle))), 0.0, 1.0);
    float rim = 1.0 - smoothstep(0.0, max(uRimWidth, 1e-3), inward);
    float coverage = mix(uFillOpacity, uRimOpacity, rim);
    vec3 colour = uMainColor.rgb * coverage + uGlowColor.rgb * (uGlowColor.a * rim * rim);
    fragColor = vec4(colour, coverage);
}
)";

} // namespace quill::GlFillShaders
