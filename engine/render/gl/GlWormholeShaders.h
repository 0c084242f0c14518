// The wormhole tunnels' shader, "WormholeTunnel": a pattern drawn from the mesh's texture
// coordinates (u around the tunnel, v along it), so the tunnel's texture is made here rather
// than loaded. "TerrainOffset" (vector, y) scrolls it along the tunnel: a falling offset brings
// the pattern toward the viewer, as if flying in. "TunnelTiling" (vector)
// repeats it (x around, y along) and sets how fast the far end fades to black (z), and
// "TunnelPattern" (int) picks the pattern: 0 grid, 1 rings, 2 chevrons, 3 hexagons, 4 streaks.
// The surface is "MainColor", the pattern's lines "GlowColor" (above 1 they bloom). Same subset
// of GLSL as GlShaderSources; MeshVertexSource puts the inputs in front of the vertex stage.
#pragma once

#include <string_view>

namespace quill::GlWormholeShaders {

// Reads aUv, which the caller declares at the mesh cache's UV slot.
inline constexpr std::string_view TunnelVertex = R"(
out vec2 vUv;
out vec3 vToCamera;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    vUv = aUv;
    vToCamera = uCameraPosition - world.xyz;
    gl_Position = uViewProjection * world;
}
)";

inline constexpr std::string_view TunnelFragment = R"(
uniform vec4 uMainColor;
uniform vec4 uGlowColor;
uniform vec4 uOffset;
uniform vec4 uTiling;
uniform int uPattern;
in vec2 vUv;
in vec3 vToCamera;
layout(location = 0) out vec4 fragColor;

float Band(float distanceToLine, float width) { return 1.0 - smoothstep(0.0, width, distanceToLine); }

float Pattern(vec2 uv) {
    vec2 cell = fract(uv);
    vec2 edge = min(cell, 1.0 - cell);
    if (uPattern == 1)
        return Band(edge.y, 0.12);
    if (uPattern == 2)
        return Band(abs(fract(uv.y + abs(cell.x - 0.5)) - 0.5), 0.09);
    if (uPattern == 3) {
        vec2 r = vec2(1.0, 1.7320508);
        vec2 a = mod(uv, r) - 0.5 * r;
        vec2 b = mod(uv - 0.5 * r, r) - 0.5 * r;
        vec2 p = abs(dot(a, a) < dot(b, b) ? a : b);
        float hex = max(dot(p, vec2(0.5, 0.8660254)), p.x);
        return smoothstep(0.43, 0.49, hex);
    }
    if (uPattern == 4) {
        // Streaks of uneven length, one per column.
        float column = floor(uv.x);
        float seed = fract(sin(column * 12.9898) * 43758.5453);
        float along = fract(uv.y * 0.25 + seed);
        return Band(edge.x, 0.08) * smoothstep(0.6, 1.0, along);
    }
    return Band(min(edge.x, edge.y), 0.06);
}

void main() {
    vec2 uv = (vUv - vec2(0.0, uOffset.y)) * uTiling.xy;
    float line = Pattern(uv);
    // Toward the far end a pattern cell shrinks below a few pixels and its lines would shimmer
    // and moiré: there they blend into their average brightness instead.
    vec2 cellsPerPixel = fwidth(uv);
    float blur = smoothstep(0.15, 0.5, max(cellsPerPixel.x, cellsPerPixel.y));
    line = mix(line, 0.2, blur);
    float fade = exp(-length(vToCamera) * uTiling.z);
    vec3 colour = uMainColor.rgb + uGlowColor.rgb * line;
    fragColor = vec4(colour * fade, 1.0);
}
)";

} // namespace quill::GlWormholeShaders
