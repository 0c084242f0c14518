// Maths for the game: vectors and quaternions over GLM (32-bit floats, angles in degrees),
// RGBA colours that may exceed 1 for glow, and the scalar helpers the game's rules use.
// Depends on GLM only.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace quill {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;

/// RGBA colour; channels may exceed 1 (high dynamic range) and then glow under bloom.
struct Color {
    float r = 0, g = 0, b = 0, a = 1;

    constexpr Color() = default;
    constexpr Color(float r, float g, float b, float a = 1.0f) : r(r), g(g), b(b), a(a) {}

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }

    Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    Color operator+(const Color& o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    Color operator-(const Color& o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
    /// True when the squared distance over the four channels is below 1e-10.
    bool operator==(const Color& o) const;
    Vector4 ToVector() const { return {r, g, b, a}; }
};

namespace Math {

inline constexpr float Pi = 3.14159265358979323846f;
inline constexpr float Deg2Rad = Pi / 180.0f;
inline constexpr float Rad2Deg = 180.0f / Pi;
inline constexpr float Epsilon = std::numeric_limits<float>::denorm_min();

inline float Clamp(float value, float min, float max) { return value < min ? min : (value > max ? max : value); }
inline int Clamp(int value, int min, int max) { return value < min ? min : (value > max ? max : value); }
inline float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }

/// a + (b − a)·t with t clamped to [0, 1].
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
/// Where `value` lies between a and b, clamped to [0, 1]; 0 when a == b.
float InverseLerp(float a, float b, float value);

/// t wrapped into [0, length].
float Repeat(float t, float length);
/// t bouncing between 0 and length.
float PingPong(float t, float length);
/// Interpolates between from and to with u = 3t² − 2t³, t clamped (not the shader's edge smoothstep).
float SmoothStep(float from, float to, float t);
/// Moves current toward target by at most maxDelta.
float MoveTowards(float current, float target, float maxDelta);
/// |b − a| < max(1e-6 · max(|a|, |b|), 8 · smallest float).
bool Approximately(float a, float b);
/// Rounds halves to even (2.5 → 2), as the game's rules expect.
inline int RoundToInt(float value) { return static_cast<int>(std::nearbyint(value)); }
inline float Sign(float value) { return value >= 0.0f ? 1.0f : -1.0f; }

// Vectors -----------------------------------------------------------------------------------

/// Vector equality of the rules: squared distance below 1e-10.
bool Equal(const Vector3& a, const Vector3& b);
bool Equal(const Vector2& a, const Vector2& b);
/// Unit vector, or zero for vectors of length ≤ 1e-5.
Vector3 Normalize(const Vector3& v);
Vector2 Normalize(const Vector2& v);
Vector3 Lerp(const Vector3& a, const Vector3& b, float t);
Vector2 Lerp(const Vector2& a, const Vector2& b, float t);
Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta);
Vector2 MoveTowards(const Vector2& current, const Vector2& target, float maxDistanceDelta);
inline float Distance(const Vector3& a, const Vector3& b) { return glm::length(a - b); }
inline float Distance(const Vector2& a, const Vector2& b) { return glm::length(a - b); }
/// Unsigned angle between two vectors in degrees; 0 when either is (near) zero.
float Angle(const Vector3& from, const Vector3& to);
Color Lerp(const Color& a, const Color& b, float t);

// Quaternions (angles in degrees, left-handed: +Z forward, +Y up, +X right) --------------------

inline Quaternion Identity() { return Quaternion(1, 0, 0, 0); }
/// Rotation about Z, then X, then Y by the given angles in degrees.
Quaternion Euler(float x, float y, float z);
inline Quaternion Euler(const Vector3& angles) { return Euler(angles.x, angles.y, angles.z); }
/// Euler angles in degrees, each in [0, 360), such that Euler(EulerAngles(q)) is the rotation q
/// (as q or −q: both are the same rotation, but `Equal` tells them apart).
Vector3 EulerAngles(const Quaternion& q);
/// Turn by angleDegrees about axis (normalised here); a (near) zero axis gives identity.
Quaternion AngleAxis(float angleDegrees, const Vector3& axis);
/// +Z follows forward, X = normalize(up × forward), Y = Z × X; zero forward gives identity.
Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vector3(0, 1, 0));
/// Components blended along the shorter path with t clamped, result normalised.
Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
/// Quaternion equality of the rules: dot(a, b) > 1 − 1e-6.
bool Equal(const Quaternion& a, const Quaternion& b);
/// Angle in degrees between two rotations.
float Angle(const Quaternion& a, const Quaternion& b);
inline Vector3 Rotate(const Quaternion& q, const Vector3& v) { return q * v; }

// Colours -----------------------------------------------------------------------------------

/// HSV (each in [0, 1]) to RGB, alpha 1; with hdr = false channels are clamped to [0, 1].
Color HSVToRGB(float h, float s, float v, bool hdr = true);

/// Compact text for logs and event traces: "(1, 2.5, 0)", six significant digits; quaternions as (x, y, z, w).
std::string ToText(const Vector2& v);
std::string ToText(const Vector3& v);
std::string ToText(const Quaternion& q);
std::string ToText(const Color& c);

} // namespace Math
} // namespace quill
