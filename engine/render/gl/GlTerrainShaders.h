// The GL backend's world-background shaders: the ground ("Terrain"), the canyon's water
// ("Water") and the sky with its star grid ("Skybox"). They are drawn before everything
// else and the depth is cleared after them, so nothing the player follows can ever sink behind
// a hill. Each reads its material's named properties as uniforms (the tables below say which);
// none reads a texture: hills, mountains, the river, the grid and the stars are all computed.
#pragma once

#include "engine/render/gl/GlShaderSources.h"

#include <string>
#include <string_view>

namespace quill::GlTerrainShaders {

using GlShaderSources::VertexAttribute;

/// The mesh inputs plus the texture coordinate, which the background shaders lay out by.
inline constexpr VertexAttribute BackgroundAttributes[] = {
    {GlShaderSources::PositionSlot, 3, "aPosition"}, {GlShaderSources::UvSlot, 2, "aUv"},
    {GlShaderSources::ModelSlot, 4, "aModel0"},      {GlShaderSources::ModelSlot + 1, 4, "aModel1"},
    {GlShaderSources::ModelSlot + 2, 4, "aModel2"},  {GlShaderSources::ModelSlot + 3, 4, "aModel3"},
};
static_assert(GlShaderSources::SlotsAreDistinct(BackgroundAttributes));

inline std::string BackgroundVertexSource(std::string_view body) {
    return GlShaderSources::Declarations(BackgroundAttributes) +
           "uniform mat4 uViewProjection;\nuniform vec3 uCameraPosition;\n" + std::string(body);
}

/// How a material property reaches a uniform.
enum class UniformType { Float, Int, Color, Vector };
struct UniformBinding {
    const char* uniform;
    const char* property;
    UniformType type;
};

// Shared by the ground and the water: a small hash noise and its fractal sum.
inline constexpr std::string_view Noise = R"(
float Hash(vec2 p) {
    p = fract(p * vec2(123.34, 456.21));
    p += dot(p, p + 45.32);
    return fract(p.x * p.y);
}
float ValueNoise(vec2 p) {
    vec2 i = floor(p);
    vec2 f = fract(p);
    vec2 u = f * f * (3.0 - 2.0 * f);
    float a = Hash(i);
    float b = Hash(i + vec2(1.0, 0.0));
    float c = Hash(i + vec2(0.0, 1.0));
    float d = Hash(i + vec2(1.0, 1.0));
    return mix(mix(a, b, u.x), mix(c, d, u.x), u.y);
}
float Fbm(vec2 p) {
    float sum = 0.0;
    float amplitude = 0.5;
    for (int i = 0; i < 4; ++i) {
        sum += amplitude * ValueNoise(p);
        p = p * 2.03 + vec2(17.1, 9.7);
        amplitude *= 0.5;
    }
    return sum;
}
)";

// "Terrain". The plane's texture coordinate runs across (u, 0..1) and away from the viewer (v);
// the offsets' y scroll the features toward the viewer. Height, along the plane's −z (up once
// the plane is laid flat): hills of "TerrainStrength" at "TerrainNoiseScale", mountains of
// "MountainStrength" at "MountainNoiseScale" under a mask across the view whose six stops are
// "GradientLocation1" to "GradientLocation6" (high at the edges, "GradientColor3"/"4".x in the
// middle stops: a valley, or a plateau for the canyon and the abyss), less a river valley whose
// banks lie at "RiverLocation1" to "RiverLocation4" across it, "RiverDepth" deep, winding by
// "RiverWindingStrength". The mask's stops span the part of the plane the camera sees toward
// the horizon (MaskSpread), so every biome's mountains line its valley instead of standing off
// screen. The river's own shape is shared with the fragment stage (RiverBed), which draws its
// water crisp however coarse the grid.
inline constexpr std::string_view RiverBed = R"(
uniform float uRiverWindingStrength;
uniform float uRiverLocation1;
uniform float uRiverLocation2;
uniform float uRiverLocation3;
uniform float uRiverLocation4;
// The river's banks are given across a band RiverBand times the river's width: a ribbon that
// reads as a river near the viewer, not a slab under the shapes. Its valley, which the grid's
// vertices dip by, is ValleyWidth times as wide, so that even a coarse grid follows it smoothly.
const float RiverBand = 14.0;
const float ValleyWidth = 3.0;
const float RiverWinding = 0.09;
// Bends about sixty world units apart, so a few of them show between the shapes and the horizon.
const float RiverBendsPerUnit = 4.0;
// 0 on dry ground, 1 on the river's floor, at plane coordinate `uv` scrolled by `offset`; with
// `widening` above 1 the same for a wider bed.
float RiverBedAt(vec2 uv, float offset, float widening) {
    float wind = uRiverWindingStrength * RiverWinding * sin((uv.y * 8.0 + offset) * RiverBendsPerUnit);
    float x = 0.5 + (uv.x - 0.5 - wind) * RiverBand / widening;
    return smoothstep(uRiverLocation1, uRiverLocation2, x) * (1.0 - smoothstep(uRiverLocation3, uRiverLocation4, x));
}
)";

inline constexpr std::string_view TerrainVertexBody = R"(
uniform float uTerrainStrength;
uniform float uTerrainNoiseScale;
uniform float uMountainStrength;
uniform float uMountainNoiseScale;
uniform float uGradientLocation1;
uniform float uGradientLocation2;
uniform float uGradientLocation3;
uniform float uGradientLocation4;
uniform float uGradientLocation5;
uniform float uGradientLocation6;
uniform vec4 uGradientColor3;
uniform vec4 uGradientColor4;
uniform float uRiverDepth;
uniform vec4 uTerrainOffset;
uniform vec4 uTerrainMountainsOffset;
out vec2 vUv;
out vec3 vWorld;
out float vHeight;
out float vMountain;
out float vDistance;
const float MaskSpread = 2.5;
float Segment(float x, float x0, float v0, float x1, float v1) {
    return x1 > x0 ? mix(v0, v1, clamp((x - x0) / (x1 - x0), 0.0, 1.0)) : v1;
}
float MountainMask(float u) {
    float m = Segment(u, uGradientLocation1, 1.0, uGradientLocation2, 0.35);
    if (u > uGradientLocation2) m = Segment(u, uGradientLocation2, 0.35, uGradientLocation3, uGradientColor3.x);
    if (u > uGradientLocation3) m = Segment(u, uGradientLocation3, uGradientColor3.x, uGradientLocation4, uGradientColor4.x);
    if (u > uGradientLocation4) m = Segment(u, uGradientLocation4, uGradientColor4.x, uGradientLocation5, 0.35);
    if (u > uGradientLocation5) m = Segment(u, uGradientLocation5, 0.35, uGradientLocation6, 1.0);
    return m;
}
void main() {
    vec2 along = vec2(aUv.x * 6.0, aUv.y * 8.0);
    float hills = uTerrainStrength * Fbm(along * uTerrainNoiseScale + vec2(0.0, uTerrainOffset.y));
    float ridge = 1.0 - abs(Fbm(along * uMountainNoiseScale + vec2(0.0, uTerrainMountainsOffset.y)) * 2.0 - 1.0);
    float mask = MountainMask(clamp(0.5 + (aUv.x - 0.5) * MaskSpread, 0.0, 1.0));
    float mountains = uMountainStrength * mask * ridge * ridge;
    // The valley dips most of the river's depth, its channel the rest: the deepest ground (where
    // the canyon's water plane shows) lies in the river itself, not on a wide valley floor.
    float valley = RiverBedAt(aUv, uTerrainOffset.y, ValleyWidth);
    float channel = RiverBedAt(aUv, uTerrainOffset.y, 1.0);
    // Flat under the shapes, rising over the first stretch: no hill climbs into the play area.
    float rise = smoothstep(0.08, 0.3, aUv.y);
    float height = (hills + mountains) * rise * (1.0 - valley) - uRiverDepth * mix(valley, channel, 0.4);
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPosition - vec3(0.0, 0.0, height), 1.0);
    vUv = aUv;
    vWorld = world.xyz;
    vHeight = height;
    vMountain = mask * ridge * rise;
    vDistance = length(world.xyz - uCameraPosition);
    gl_Position = uViewProjection * world;
}
)";

// The ground's colour: a dark "TerrainColor", its facets lit from the horizon so hills and
// mountains read by their slopes, the mountains' walls tinted by "GradientColor3"/"4", the
// river's dark water ("RiverColor") where the bed lies below "RiverWaterHeight" with glowing
// banks of "RiverHighlightColor", and the glowing grid of "GridLinesColor": lines across and
// along (scrolled by "GridOffset") and circles (scrolled by "CircleOffset"), thin and fading with
// distance. The ground and the water stay under GroundCeiling, the banks and the grid under 1,
// so that trails and outlines (2 and more, and wider) are always the brightest lines.
inline constexpr std::string_view TerrainFragment = R"(
in vec2 vUv;
in vec3 vWorld;
in float vHeight;
in float vMountain;
in float vDistance;
uniform vec4 uTerrainColor;
uniform vec4 uGridLinesColor;
uniform vec4 uGradientColor3;
uniform vec4 uGradientColor4;
uniform float uRiverWaterHeight;
uniform vec4 uRiverColor;
uniform vec4 uRiverHighlightColor;
uniform vec4 uGridOffset;
uniform vec4 uCircleOffset;
uniform vec4 uTerrainOffset;
uniform float uFarDistance;
layout(location = 0) out vec4 fragColor;
const float GroundCeiling = 0.05;
const vec3 LightDirection = vec3(0.0, 0.55, -0.835);
// Scales a colour down until its brightest channel is at most `ceiling`, keeping its hue.
vec3 Limit(vec3 c, float ceiling) {
    float brightest = max(c.r, max(c.g, c.b));
    return brightest > ceiling ? c * (ceiling / brightest) : c;
}
float Line(float coordinate, float width) {
    float d = abs(fract(coordinate + 0.5) - 0.5);
    return 1.0 - smoothstep(0.0, width * fwidth(coordinate), d);
}
void main() {
    // Flat facets (the grid's triangles), lit from low over the horizon.
    vec3 normal = normalize(cross(dFdx(vWorld), dFdy(vWorld)));
    normal *= sign(normal.y + 1e-6);
    float light = 0.3 + 0.7 * max(dot(normal, LightDirection), 0.0);
    vec3 base = Limit(uTerrainColor.rgb, GroundCeiling);
    vec3 colour = base * light;
    vec3 walls = Limit(mix(uGradientColor3.rgb, uGradientColor4.rgb, vMountain), 0.05);
    colour += (walls + base * 0.6) * vMountain * light;
    // The river, from its bed at this very point: water up to the water height, banks along it.
    float bed = RiverBedAt(vUv, uTerrainOffset.y, 1.0);
    float line = 1.0 - uRiverWaterHeight;
    float wet = step(0.001, uRiverWaterHeight);
    float water = smoothstep(line - 0.03, line + 0.03, bed) * wet;
    float bank = (1.0 - smoothstep(0.0, 0.25, abs(bed - line))) * wet * step(0.02, bed);
    vec3 river = Limit(uRiverColor.rgb, 0.04) * (0.8 + 0.4 * light);
    colour = mix(colour, river, water) + Limit(uRiverHighlightColor.rgb, 0.3) * bank;
    float fade = 1.0 - smoothstep(0.15, 1.0, vDistance / uFarDistance);
    float lines = max(Line(vUv.x * 40.0, 1.2), Line(vUv.y * 60.0 + uGridOffset.y, 1.2));
    vec2 centred = (vUv - vec2(0.5, 0.0)) * vec2(40.0, 60.0);
    float circles = Line(length(centred) * 0.25 - uCircleOffset.y, 1.0);
    // Held under the trails (2 and more) and thin: the grid never reads as a trail.
    colour += Limit(uGridLinesColor.rgb, 1.0) * (0.7 * lines + 0.35 * circles) * fade;
    fragColor = vec4(colour * mix(0.25, 1.0, fade), 1.0);
}
)";

inline constexpr UniformBinding TerrainUniforms[] = {
    {"uTerrainColor", "TerrainColor", UniformType::Color},
    {"uGridLinesColor", "GridLinesColor", UniformType::Color},
    {"uTerrainStrength", "TerrainStrength", UniformType::Float},
    {"uTerrainNoiseScale", "TerrainNoiseScale", UniformType::Float},
    {"uMountainStrength", "MountainStrength", UniformType::Float},
    {"uMountainNoiseScale", "MountainNoiseScale", UniformType::Float},
    {"uGradientLocation1", "GradientLocation1", UniformType::Float},
    {"uGradientLocation2", "GradientLocation2", UniformType::Float},
    {"uGradientLocation3", "GradientLocation3", UniformType::Float},
    {"uGradientLocation4", "GradientLocation4", UniformType::Float},
    {"uGradientLocation5", "GradientLocation5", UniformType::Float},
    {"uGradientLocation6", "GradientLocation6", UniformType::Float},
    {"uGradientColor3", "GradientColor3", UniformType::Vector},
    {"uGradientColor4", "GradientColor4", UniformType::Vector},
    {"uRiverDepth", "RiverDepth", UniformType::Float},
    {"uRiverWaterHeight", "RiverWaterHeight", UniformType::Float},
    {"uRiverWindingStrength", "RiverWindingStrength", UniformType::Float},
    {"uRiverColor", "RiverColor", UniformType::Color},
    {"uRiverHighlightColor", "RiverHighlightColor", UniformType::Color},
    {"uRiverLocation1", "RiverLocation1", UniformType::Float},
    {"uRiverLocation2", "RiverLocation2", UniformType::Float},
    {"uRiverLocation3", "RiverLocation3", UniformType::Float},
    {"uRiverLocation4", "RiverLocation4", UniformType::Float},
    {"uTerrainOffset", "TerrainOffset", UniformType::Vector},
    {"uTerrainMountainsOffset", "TerrainMountainsOffset", UniformType::Vector},
    {"uGridOffset", "GridOffset", UniformType::Vector},
    {"uCircleOffset", "CircleOffset", UniformType::Vector},
    {"uFarDistance", "FarDistance", UniformType::Float},
};

// "Water": a flat plane of "MainColor" with ripples that travel with "TerrainOffset" and glints
// of "GlowColor" that travel with "GridOffset".
inline constexpr std::string_view WaterVertexBody = R"(
out vec2 vUv;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vUv = aUv;
    gl_Position = uViewProjection * (model * vec4(aPosition, 1.0));
}
)";

inline constexpr std::string_view WaterFragmentBody = R"(
in vec2 vUv;
uniform vec4 uMainColor;
uniform vec4 uGlowColor;
uniform vec4 uTerrainOffset;
uniform vec4 uGridOffset;
layout(location = 0) out vec4 fragColor;
void main() {
    vec2 p = vec2(vUv.x * 30.0, vUv.y * 40.0 + uTerrainOffset.y * 4.0);
    float ripple = ValueNoise(p) * 0.6 + ValueNoise(p * 2.7 + vec2(3.1, uGridOffset.y)) * 0.4;
    float glint = smoothstep(0.78, 0.95, ripple);
    vec3 colour = uMainColor.rgb * (0.6 + 0.5 * ripple) + uGlowColor.rgb * 0.4 * glint;
    fragColor = vec4(colour, 1.0);
}
)";

inline constexpr UniformBinding WaterUniforms[] = {
    {"uMainColor", "MainColor", UniformType::Color},
    {"uGlowColor", "GlowColor", UniformType::Color},
    {"uTerrainOffset", "TerrainOffset", UniformType::Vector},
    {"uGridOffset", "GridOffset", UniformType::Vector},
};

// "Skybox": a gradient from "HorizonColor" up to "TopColor" above the world height
// "HorizonHeight", while "ShowHorizon" is 1 a glowing line of "HorizonLineColor" there, and the
// star grid: stars of "StarColor" on a lattice of "StarGridSize" cells across the plane (none
// when its x is 0), each jittered and of its own brightness, drifting with "StarGridOffset".
// One pass for all of it: a second full-screen layer for the stars costs a phone's GPU (and the
// software rasteriser) as much again as the sky itself.
inline constexpr std::string_view SkyVertexBody = R"(
out vec3 vWorld;
out vec2 vUv;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vUv = aUv;
    gl_Position = uViewProjection * world;
}
)";

inline constexpr std::string_view SkyFragmentBody = R"(
in vec3 vWorld;
in vec2 vUv;
uniform vec4 uTopColor;
uniform vec4 uHorizonColor;
uniform vec4 uHorizonLineColor;
uniform float uHorizonHeight;
uniform float uSkyHeight;
uniform int uShowHorizon;
uniform vec4 uStarColor;
uniform vec4 uStarGridOffset;
uniform vec4 uStarGridSize;
layout(location = 0) out vec4 fragColor;
float Stars() {
    vec2 p = vUv * uStarGridSize.xy + vec2(uStarGridOffset.y, 0.0);
    vec2 cell = floor(p);
    vec2 jitter = vec2(Hash(cell), Hash(cell + 7.3)) * 0.5 + 0.25;
    float d = length(fract(p) - jitter);
    float size = fwidth(p.x) * 1.5;
    float star = 1.0 - smoothstep(0.0, size, d);
    float brightness = Hash(cell + 3.9);
    return star * brightness * brightness * brightness;
}
void main() {
    float above = vWorld.y - uHorizonHeight;
    float t = clamp(above / max(uSkyHeight, 1e-3), 0.0, 1.0);
    vec3 colour = mix(uHorizonColor.rgb, uTopColor.rgb, sqrt(t));
    if (uShowHorizon != 0) {
        float width = fwidth(vWorld.y);
        float line = 1.0 - smoothstep(0.0, 2.5 * width, abs(above));
        float haze = exp(-max(above, 0.0) / max(uSkyHeight * 0.06, 1e-3));
        colour += uHorizonLineColor.rgb * (line + 0.25 * haze);
    }
    if (uStarGridSize.x > 0.0)
        colour += uStarColor.rgb * Stars();
    fragColor = vec4(colour, 1.0);
}
)";

inline constexpr UniformBinding SkyUniforms[] = {
    {"uTopColor", "TopColor", UniformType::Color},
    {"uHorizonColor", "HorizonColor", UniformType::Color},
    {"uHorizonLineColor", "HorizonLineColor", UniformType::Color},
    {"uHorizonHeight", "HorizonHeight", UniformType::Float},
    {"uSkyHeight", "SkyHeight", UniformType::Float},
    {"uShowHorizon", "ShowHorizon", UniformType::Int},
    {"uStarColor", "StarColor", UniformType::Color},
    {"uStarGridOffset", "StarGridOffset", UniformType::Vector},
    {"uStarGridSize", "StarGridSize", UniformType::Vector},
};

} // namespace quill::GlTerrainShaders
