// Plain value types of the interface layer: rectangles, edge insets and the scale-and-offset map
// that takes layout space to what is drawn. Canvas units and screen pixels both have (0, 0) at
// the bottom left with y up.
#pragma once

#include "engine/math/Math.h"

#include <algorithm>

namespace quill {

/// An axis-aligned rectangle: its bottom-left corner and its size.
struct UiRect {
    Vector2 min{0.0f, 0.0f};
    Vector2 size{0.0f, 0.0f};

    static UiRect FromMinMax(const Vector2& lo, const Vector2& hi) { return {lo, hi - lo}; }
    /// Larger than any screen: what a clip is before anything narrows it.
    static UiRect Unbounded() { return {{-1e9f, -1e9f}, {2e9f, 2e9f}}; }
    Vector2 Max() const { return min + size; }
    Vector2 Center() const { return min + size * 0.5f; }
    /// Edges included.
    bool Contains(const Vector2& point) const {
        return point.x >= min.x && point.y >= min.y && point.x <= min.x + size.x && point.y <= min.y + size.y;
    }
    /// The overlap of both (zero-sized where they do not meet).
    UiRect Intersect(const UiRect& other) const {
        const Vector2 lo = glm::max(min, other.min);
        const Vector2 hi = glm::max(lo, glm::min(Max(), other.Max()));
        return FromMinMax(lo, hi);
    }
    /// Exact comparison: layout caches use it to see whether anything moved.
    bool operator==(const UiRect& other) const { return min == other.min && size == other.size; }
};

/// Distances in from the four edges of a rectangle.
struct UiInsets {
    float left = 0.0f;
    float bottom = 0.0f;
    float right = 0.0f;
    float top = 0.0f;

    bool operator==(const UiInsets&) const = default;
    /// `rect` shrunk by the insets (never below zero size).
    UiRect Apply(const UiRect& rect) const {
        const Vector2 lo = rect.min + Vector2(left, bottom);
        return UiRect::FromMinMax(lo, glm::max(lo, rect.Max() - Vector2(right, top)));
    }
};

/// p ↦ p · scale + offset, per axis: scale animations about pivots and the canvas's scale to
/// pixels compose into one of these.
struct UiAffine {
    Vector2 scale{1.0f, 1.0f};
    Vector2 offset{0.0f, 0.0f};

    Vector2 Apply(const Vector2& point) const { return point * scale + offset; }
    UiRect Apply(const UiRect& rect) const {
        const Vector2 a = Apply(rect.min), b = Apply(rect.Max());
        return UiRect::FromMinMax(glm::min(a, b), glm::max(a, b));
    }
    /// The point that Apply maps to `point`; axes scaled to zero give the offset's side.
    Vector2 Invert(const Vector2& point) const {
        const Vector2 safe(std::abs(scale.x) > 1e-12f ? scale.x : 1e-12f,
                           std::abs(scale.y) > 1e-12f ? scale.y : 1e-12f);
        return (point - offset) / safe;
    }
    /// This map applied after `inner`.
    UiAffine After(const UiAffine& inner) const { return {scale * inner.scale, scale * inner.offset + offset}; }
    /// The smaller axis scale: what lengths that must stay round (corner radii) use.
    float UniformScale() const { return std::min(std::abs(scale.x), std::abs(scale.y)); }
};

} // namespace quill
