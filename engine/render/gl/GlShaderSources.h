// The GL backend's shader texts, in the common subset of GLSL 3.30 core and GLSL ES 3.00 (the
// version header comes from GlProgram). Colours are linear and may exceed 1: the scene is drawn
// into a float framebuffer, and only the final pass maps it to the display.
//
// Vertex attribute slots are numbered once, in the tables below: the GL code points its buffers
// at those slots, and the vertex shaders' input declarations are written from the same tables
// (MeshVertexSource, ParticleVertexSource), so a shader and its buffers cannot disagree.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace quill::GlShaderSources {

/// One vertex shader input: its slot, its float count (1: float, 2 to 4: vec2 to vec4), its name.
struct VertexAttribute {
    int slot;
    int components;
    std::string_view name;
};

/// `layout(location = slot) in vecN name;`, one line per attribute, in order.
inline std::string Declarations(std::span<const VertexAttribute> attributes) {
    std::string lines;
    for (const VertexAttribute& attribute : attributes) {
        lines += "layout(location = " + std::to_string(attribute.slot) + ") in ";
        lines += attribute.components == 1 ? std::string("float") : "vec" + std::to_string(attribute.components);
        lines += ' ';
        lines += attribute.name;
        lines += ";\n";
    }
    return lines;
}

/// The attribute slots that OpenGL 3.3 and OpenGL ES 3.0 both guarantee.
inline constexpr int MaxVertexSlots = 16;

/// No two attributes of one shader share a slot, and every slot is one that every driver has.
constexpr bool SlotsAreDistinct(std::span<const VertexAttribute> attributes) {
    for (size_t i = 0; i < attributes.size(); ++i) {
        if (attributes[i].slot < 0 || attributes[i].slot >= MaxVertexSlots)
            return false;
        for (size_t j = i + 1; j < attributes.size(); ++j)
            if (attributes[i].slot == attributes[j].slot)
                return false;
    }
    return true;
}

// Meshes --------------------------------------------------------------------------------------
// Every mesh shader takes the same inputs. Per vertex: position and normal (the mesh cache also
// fills UvSlot, which no shader reads yet). Per instance, one for each draw of the mesh: its model
// matrix (four columns) and its material's two colours, so that every joint (or every segment) of
// every outline goes in one instanced draw. Batched pieces give world positions with an identity
// model and colours per vertex instead.
inline constexpr int PositionSlot = 0;
inline constexpr int NormalSlot = 1;
inline constexpr int UvSlot = 2;
inline constexpr int ModelSlot = 3; // four columns: 3 to 6
inline constexpr int MainColorSlot = 7;
inline constexpr int GlowColorSlot = 8;

inline constexpr VertexAttribute MeshAttributes[] = {
    {PositionSlot, 3, "aPosition"},   {NormalSlot, 3, "aNormal"},       {ModelSlot, 4, "aModel0"},
    {ModelSlot + 1, 4, "aModel1"},    {ModelSlot + 2, 4, "aModel2"},    {ModelSlot + 3, 4, "aModel3"},
    {MainColorSlot, 4, "aMainColor"}, {GlowColorSlot, 4, "aGlowColor"},
};
static_assert(SlotsAreDistinct(MeshAttributes));

/// A mesh shader's vertex stage: the mesh inputs and the view uniforms, then `body`.
inline std::string MeshVertexSource(std::string_view body) {
    return Declarations(MeshAttributes) + "uniform mat4 uViewProjection;\nuniform vec3 uCameraPosition;\n" +
           std::string(body);
}

// The vertex stage of "UnlitGlow" (below); MeshVertexSource puts the inputs in front.
inline constexpr std::string_view GlowVertex = R"(
out vec3 vNormal;
out vec3 vToCamera;
out vec4 vMainColor;
out vec4 vGlowColor;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    // The inverse transpose of rotation × scale, without an inverse: divide by the squared scale.
    vec3 scaleSquared = vec3(dot(aModel0.xyz, aModel0.xyz), dot(aModel1.xyz, aModel1.xyz),
                             dot(aModel2.xyz, aModel2.xyz));
    vNormal = mat3(model) * (aNormal / max(scaleSquared, vec3(1e-12)));
    vToCamera = uCameraPosition - world.xyz;
    vMainColor = aMainColor;
    vGlowColor = aGlowColor;
    gl_Position = uViewProjection * world;
}
)";

// "UnlitGlow": the main colour, brightest where the surface faces the viewer, plus a hot core of
// the glow colour (scaled by its alpha). Surfaces without normals count as facing the viewer.
inline constexpr std::string_view GlowFragment = R"(
in vec3 vNormal;
in vec3 vToCamera;
in vec4 vMainColor;
in vec4 vGlowColor;
layout(location = 0) out vec4 fragColor;
void main() {
    float normalLength = length(vNormal);
    float facing = normalLength > 1e-6 ? abs(dot(vNormal / normalLength, normalize(vToCamera))) : 1.0;
    vec3 colour = vMainColor.rgb * mix(0.55, 1.0, facing);
    colour += vGlowColor.rgb * vGlowColor.a * (0.25 * pow(facing, 4.0));
    fragColor = vec4(colour, 1.0);
}
)";

// "Sun": a sphere with a colour gradient turned by "Rotation" (degrees) from "MainColor" to
// "SecondaryColor", and a rim of "GlowColor" whose width follows "FresnelPower" (5 at rest: a thin
// rim; 0: the whole disc glows). "DimBackFace" (int) darkens the inside of the shell, seen through
// the gaps its blown-off panels leave. The body's colours are meant to stay below the bloom's
// threshold, so that only the rim glows and the gradient keeps its hues.
// MeshVertexSource puts the inputs in front of the vertex stage.
inline constexpr std::string_view SunVertex = R"(
out vec3 vNormal;
out vec3 vToCamera;
out vec3 vObject;
out vec3 vOutward;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    vNormal = mat3(model) * aNormal;
    vToCamera = uCameraPosition - world.xyz;
    vObject = aPosition;
    // From the object's origin (the sun's centre, for the sphere and for each of its panels).
    vOutward = mat3(model) * aPosition;
    gl_Position = uViewProjection * world;
}
)";

inline constexpr std::string_view SunFragment = R"(
in vec3 vNormal;
in vec3 vToCamera;
in vec3 vObject;
in vec3 vOutward;
uniform vec4 uMainColor;
uniform vec4 uSecondaryColor;
uniform vec4 uGlowColor;
uniform float uFresnelPower;
uniform float uRotation;
uniform int uDimBackFace;
layout(location = 0) out vec4 fragColor;
void main() {
    vec3 toCamera = normalize(vToCamera);
    float facing = clamp(abs(dot(normalize(vNormal), toCamera)), 0.0, 1.0);
    // pow(0, 0) is undefined: keep the base above zero, so a power of 0 lights the whole disc.
    float rim = pow(max(1.0 - facing, 1e-4), max(uFresnelPower, 0.0));
    float angle = radians(uRotation);
    float along = dot(normalize(vObject).xy, vec2(cos(angle), sin(angle))) * 0.5 + 0.5;
    // A little darker toward the limb, so the sphere reads round under its rim.
    vec3 body = mix(uMainColor.rgb, uSecondaryColor.rgb, smoothstep(0.0, 1.0, along)) * mix(0.75, 1.0, facing);
    vec3 colour = body + uGlowColor.rgb * uGlowColor.a * rim;
    // The outward direction turned away from the viewer: the inside of the shell.
    if (uDimBackFace != 0 && dot(vOutward, vToCamera) < 0.0)
        colour *= 0.25;
    fragColor = vec4(colour, 1.0);
}
)";

// The sun's panels, batched: every resting or flying panel of one sun in one draw. Per vertex its
// world position and normal, and what the sun's vertex stage works out from a panel's model: the
// corner in the sun's mesh space (for the gradient) and its offset from the panel's origin in
// world space (for the inside of the shell). SunFragment draws them as it draws the sphere.
inline constexpr int SunObjectSlot = ModelSlot;
inline constexpr int SunOutwardSlot = ModelSlot + 1;

inline constexpr VertexAttribute SunBatchAttributes[] = {
    {PositionSlot, 3, "aPosition"},
    {NormalSlot, 3, "aNormal"},
    {SunObjectSlot, 3, "aObject"},
    {SunOutwardSlot, 3, "aOutward"},
};
static_assert(SlotsAreDistinct(SunBatchAttributes));

inline constexpr std::string_view SunBatchVertexBody = R"(
uniform mat4 uViewProjection;
uniform vec3 uCameraPosition;
out vec3 vNormal;
out vec3 vToCamera;
out vec3 vObject;
out vec3 vOutward;
void main() {
    vNormal = aNormal;
    vToCamera = uCameraPosition - aPosition;
    vObject = aObject;
    vOutward = aOutward;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

inline std::string SunBatchVertexSource() { return Declarations(SunBatchAttributes) + std::string(SunBatchVertexBody); }

// Particles -----------------------------------------------------------------------------------
// A camera-facing square per particle, added onto the image: a soft round spot
// in the particle's colour (tinted by its material), fading out over its life. Per vertex the
// square's corner; per instance (particle) its centre and size, its colour and its age.
inline constexpr int ParticleCornerSlot = 0;
inline constexpr int ParticleCentreSizeSlot = 1;
inline constexpr int ParticleColorSlot = 2;
inline constexpr int ParticleLifeSlot = 3;

inline constexpr VertexAttribute ParticleAttributes[] = {
    {ParticleCornerSlot, 2, "aCorner"},
    {ParticleCentreSizeSlot, 4, "aCentreSize"},
    {ParticleColorSlot, 4, "aColor"},
    {ParticleLifeSlot, 1, "aLife"},
};
static_assert(SlotsAreDistinct(ParticleAttributes));

/// The particle shader's vertex stage: the particle inputs, then `body`.
inline std::string ParticleVertexSource(std::string_view body) {
    return Declarations(ParticleAttributes) + std::string(body);
}

// ParticleVertexSource puts the inputs in front.
inline constexpr std::string_view ParticleVertex = R"(
uniform mat4 uViewProjection;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
out vec2 vCorner;
out vec4 vColor;
out float vLife;
void main() {
    vec3 world = aCentreSize.xyz + (uCameraRight * aCorner.x + uCameraUp * aCorner.y) * (0.5 * aCentreSize.w);
    vCorner = aCorner;
    vColor = aColor;
    vLife = aLife;
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

inline constexpr std::string_view ParticleFragment = R"(
in vec2 vCorner;
in vec4 vColor;
in float vLife;
layout(location = 0) out vec4 fragColor;
void main() {
    float spot = clamp(1.0 - length(vCorner), 0.0, 1.0);
    spot *= spot;
    float fade = 1.0 - vLife * vLife;
    fragColor = vec4(vColor.rgb * (vColor.a * spot * fade), 1.0);
}
)";

// Post-processing -------------------------------------------------------------------------------
// One triangle covering the target; no vertex buffer needed.
inline constexpr std::string_view FullscreenVertex = R"(
out vec2 vUv;
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = corner;
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Bloom's first level: a 16-texel average of the scene at a quarter size, keeping only what lies
// above the threshold (with a soft knee, so the glow does not switch on at a hard edge).
inline constexpr std::string_view BloomPrefilterFragment = R"(
in vec2 vUv;
uniform sampler2D uSource;
uniform vec2 uTexel;
uniform float uThreshold;
uniform float uKnee;
layout(location = 0) out vec4 fragColor;
void main() {
    vec3 c = texture(uSource, vUv + uTexel * vec2(-1.0, -1.0)).rgb;
    c += texture(uSource, vUv + uTexel * vec2(1.0, -1.0)).rgb;
    c += texture(uSource, vUv + uTexel * vec2(-1.0, 1.0)).rgb;
    c += texture(uSource, vUv + uTexel * vec2(1.0, 1.0)).rgb;
    c = min(c * 0.25, vec3(10000.0));
    float brightness = max(c.r, max(c.g, c.b));
    float soft = clamp(brightness - uThreshold + uKnee, 0.0, 2.0 * uKnee);
    soft = soft * soft / (4.0 * uKnee + 1e-5);
    float keep = max(soft, brightness - uThreshold) / max(brightness, 1e-5);
    fragColor = vec4(c * keep, 1.0);
}
)";

inline constexpr std::string_view BloomDownFragment = R"(
in vec2 vUv;
uniform sampler2D uSource;
uniform vec2 uTexel;
layout(location = 0) out vec4 fragColor;
void main() {
    vec3 c = texture(uSource, vUv + uTexel * vec2(-1.0, -1.0)).rgb;
    c += texture(uSource, vUv + uTexel * vec2(1.0, -1.0)).rgb;
    c += texture(uSource, vUv + uTexel * vec2(-1.0, 1.0)).rgb;
    c += texture(uSource, vUv + uTexel * vec2(1.0, 1.0)).rgb;
    fragColor = vec4(c * 0.25, 1.0);
}
)";

// A tent filter over the smaller level, added onto the larger one.
inline constexpr std::string_view BloomUpFragment = R"(
in vec2 vUv;
uniform sampler2D uSource;
uniform vec2 uTexel;
layout(location = 0) out vec4 fragColor;
void main() {
    vec3 c = texture(uSource, vUv).rgb * 4.0;
    c += (texture(uSource, vUv + vec2(uTexel.x, 0.0)).rgb + texture(uSource, vUv - vec2(uTexel.x, 0.0)).rgb) * 2.0;
    c += (texture(uSource, vUv + vec2(0.0, uTexel.y)).rgb + texture(uSource, vUv - vec2(0.0, uTexel.y)).rgb) * 2.0;
    c += texture(uSource, vUv + uTexel).rgb + texture(uSource, vUv - uTexel).rgb;
    c += texture(uSource, vUv + vec2(uTexel.x, -uTexel.y)).rgb + texture(uSource, vUv + vec2(-uTexel.x, uTexel.y)).rgb;
    fragColor = vec4(c / 16.0, 1.0);
}
)";

// The scene plus its glow, tone mapped (a filmic curve: bright colours roll off toward white
// instead of clipping) and encoded for the display.
inline constexpr std::string_view CompositeFragment = R"(
in vec2 vUv;
uniform sampler2D uScene;
uniform sampler2D uBloom;
uniform float uBloomIntensity;
uniform float uExposure;
layout(location = 0) out vec4 fragColor;
vec3 Filmic(vec3 x) {
    return clamp((x * (2.51 * x + 0.03)) / (x * (2.43 * x + 0.59) + 0.14), 0.0, 1.0);
}
void main() {
    vec3 c = texture(uScene, vUv).rgb;
    if (uBloomIntensity > 0.0)
        c += texture(uBloom, vUv).rgb * uBloomIntensity;
    c = Filmic(c * uExposure);
    fragColor = vec4(pow(c, vec3(1.0 / 2.2)), 1.0);
}
)";

} // namespace quill::GlShaderSources
