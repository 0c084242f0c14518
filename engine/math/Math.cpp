#include "engine/math/Math.h"

#include <glm/gtx/quaternion.hpp>

#include <algorithm>
#include <charconv>

namespace quill {

bool Color::operator==(const Color& o) const {
    float dr = r - o.r, dg = g - o.g, db = b - o.b, da = a - o.a;
    return dr * dr + dg * dg + db * db + da * da < 1e-10f;
}

namespace Math {

namespace {

constexpr float UnitEpsilon = 1e-5f;

Quaternion AxisRotation(float degrees, const Vector3& unitAxis) { return glm::angleAxis(degrees * Deg2Rad, unitAxis); }

/// Degrees wrapped into [0, 360); values a hair below 0 would round up to 360 in float, so they become 0.
float WrapDegrees(float degrees) {
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped < 0.0f)
        wrapped += 360.0f;
    if (wrapped >= 360.0f || wrapped == 0.0f)
        wrapped = 0.0f; // also turns -0 into 0
    return wrapped;
}

/// %g-style text (six significant digits), independent of the C locale's decimal point.
std::string Number(float value) {
    if (value == 0.0f)
        return "0"; // no "-0" in logs
    char buffer[32];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 6);
    return error == std::errc() ? std::string(buffer, end) : std::string("?");
}

std::string Join(std::initializer_list<float> values) {
    std::string text = "(";
    for (float value : values) {
        if (text.size() > 1)
            text += ", ";
        text += Number(value);
    }
    return text + ")";
}

} // namespace

// Scalars --------------------------------------------------------------------------------------

float InverseLerp(float a, float b, float value) { return a != b ? Clamp01((value - a) / (b - a)) : 0.0f; }

float Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.0f, length); }

float PingPong(float t, float length) { return length - std::fabs(Repeat(t, length * 2.0f) - length); }

float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    float u = 3.0f * t * t - 2.0f * t * t * t;
    return to * u + from * (1.0f - u);
}

float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta)
        return target;
    return current + Sign(target - current) * maxDelta;
}

bool Approximately(float a, float b) {
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
}

// Vectors --------------------------------------------------------------------------------------

bool Equal(const Vector3& a, const Vector3& b) {
    Vector3 d = a - b;
    return glm::dot(d, d) < 1e-10f;
}

bool Equal(const Vector2& a, const Vector2& b) {
    Vector2 d = a - b;
    return glm::dot(d, d) < 1e-10f;
}

Vector3 Normalize(const Vector3& v) {
    float length = glm::length(v);
    return length > UnitEpsilon ? v / length : Vector3(0.0f);
}

Vector2 Normalize(const Vector2& v) {
    float length = glm::length(v);
    return length > UnitEpsilon ? v / length : Vector2(0.0f);
}

Vector3 Lerp(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * Clamp01(t); }
Vector2 Lerp(const Vector2& a, const Vector2& b, float t) { return a + (b - a) * Clamp01(t); }

Color Lerp(const Color& a, const Color& b, float t) {
    t = Clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

namespace {

// Both vector sizes share the rule; a negative delta moves away from the target.
template <class V>
V MoveTowardsImpl(const V& current, const V& target, float maxDistanceDelta) {
    V toTarget = target - current;
    float squared = glm::dot(toTarget, toTarget);
    if (squared == 0.0f || (maxDistanceDelta >= 0.0f && squared <= maxDistanceDelta * maxDistanceDelta))
        return target;
    return current + toTarget / std::sqrt(squared) * maxDistanceDelta;
}

} // namespace

Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta) {
    return MoveTowardsImpl(current, target, maxDistanceDelta);
}

Vector2 MoveTowards(const Vector2& current, const Vector2& target, float maxDistanceDelta) {
    return MoveTowardsImpl(current, target, maxDistanceDelta);
}

float Angle(const Vector3& from, const Vector3& to) {
    float denominator = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
    if (denominator < 1e-15f)
        return 0.0f;
    return std::acos(Clamp(glm::dot(from, to) / denominator, -1.0f, 1.0f)) * Rad2Deg;
}

// Quaternions ----------------------------------------------------------------------------------
// The quaternion algebra is the usual one; only the reading of the axes is left-handed. With
// +Z forward, a positive turn about Y takes forward (0, 0, 1) to right (1, 0, 0), about X takes
// it to down (0, −1, 0), and about Z takes right (1, 0, 0) to up (0, 1, 0).

Quaternion Euler(float x, float y, float z) {
    // Applied right to left: Z first, then X, then Y.
    return AxisRotation(y, {0, 1, 0}) * AxisRotation(x, {1, 0, 0}) * AxisRotation(z, {0, 0, 1});
}

Vector3 EulerAngles(const Quaternion& rotation) {
    Quaternion q = glm::normalize(rotation);
    float x = q.x, y = q.y, z = q.z, w = q.w;
    // Entries m<row><column> of the matrix Ry·Rx·Rz: m12 = −sin(x), (m10, m11) = cos(x)·(sin z, cos z),
    // (m02, m22) = cos(x)·(sin y, cos y).
    float m00 = 1 - 2 * (y * y + z * z), m02 = 2 * (x * z + w * y);
    float m10 = 2 * (x * y + w * z), m11 = 1 - 2 * (x * x + z * z), m12 = 2 * (y * z - w * x);
    float m20 = 2 * (x * z - w * y), m22 = 1 - 2 * (x * x + y * y);
    float cosX = std::sqrt(m10 * m10 + m11 * m11);
    // atan2 rather than asin: asin loses most of its precision close to ±90°.
    float angleX = std::atan2(-m12, cosX);
    float angleY = 0.0f, angleZ = 0.0f;
    if (cosX > 1e-4f) {
        angleY = std::atan2(m02, m22);
        angleZ = std::atan2(m10, m11);
    } else {
        // Looking straight up or down, Y and Z turn about the same axis: put it all into Y.
        angleY = std::atan2(-m20, m00);
    }
    return {WrapDegrees(angleX * Rad2Deg), WrapDegrees(angleY * Rad2Deg), WrapDegrees(angleZ * Rad2Deg)};
}

Quaternion AngleAxis(float angleDegrees, const Vector3& axis) {
    Vector3 unit = Normalize(axis);
    if (unit == Vector3(0.0f))
        return Identity();
    return AxisRotation(angleDegrees, unit);
}

Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
    Vector3 axisZ = Normalize(forward);
    if (axisZ == Vector3(0.0f))
        return Identity();
    Vector3 axisX = Normalize(glm::cross(up, axisZ));
    if (axisX == Vector3(0.0f)) // up along forward leaves the roll open: take the shortest turn from +Z
        return glm::rotation(Vector3(0, 0, 1), axisZ);
    Vector3 axisY = glm::cross(axisZ, axisX);
    return glm::normalize(glm::quat_cast(glm::mat3(axisX, axisY, axisZ)));
}

Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t) {
    t = Clamp01(t);
    Quaternion target = glm::dot(a, b) < 0.0f ? -b : b; // q and −q are the same rotation
    Quaternion blend(a.w + (target.w - a.w) * t, a.x + (target.x - a.x) * t, a.y + (target.y - a.y) * t,
                     a.z + (target.z - a.z) * t);
    return glm::normalize(blend);
}

Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return glm::normalize(glm::slerp(a, b, Clamp01(t))); // glm takes the shorter path
}

bool Equal(const Quaternion& a, const Quaternion& b) { return glm::dot(a, b) > 1.0f - 1e-6f; }

float Angle(const Quaternion& a, const Quaternion& b) {
    float dot = std::min(std::fabs(glm::dot(a, b)), 1.0f);
    return dot > 1.0f - 1e-6f ? 0.0f : std::acos(dot) * 2.0f * Rad2Deg;
}

// Colours --------------------------------------------------------------------------------------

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

// Text -----------------------------------------------------------------------------------------

std::string ToText(const Vector2& v) { return Join({v.x, v.y}); }
std::string ToText(const Vector3& v) { return Join({v.x, v.y, v.z}); }
std::string ToText(const Quaternion& q) { return Join({q.x, q.y, q.z, q.w}); }
std::string ToText(const Color& c) { return Join({c.r, c.g, c.b, c.a}); }

} // namespace Math

} // namespace quill
