/*
 * Turns a list of points into capsule quads, cut off at a fraction of the line's length. SetPoints
 * stores the running lengths that Length, PointAt and Emit read to place a distance within a
 * segment. The closing segment's length is stored for open lines too, and SegmentCount decides
 * from `closed` whether it counts, so `closed` can change without setting the points again.
 */
#include "engine/ui/Polyline.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDrawList.h"

#include <algorithm>
#include <cmath>

namespace quill {

namespace {

// Room beyond the capsule's edge for its antialiased rim, in pixels.
constexpr float EdgeMargin = 1.5f;

bool IsFinite(const Vector2& point) { return std::isfinite(point.x) && std::isfinite(point.y); }

/// One capsule from `from` to `to` (pixels), `halfWidth` pixels thick.
void AddCapsule(UiDrawList& list, const Vector2& from, const Vector2& to, float halfWidth, UiQuadStyle& style) {
    const Vector2 along = to - from;
    const float length = glm::length(along);
    // A segment of no length has no direction; the x axis stands in and the capsule becomes a dot.
    const Vector2 direction = length > 1e-4f ? along / length : Vector2(1.0f, 0.0f);
    const Vector2 normal(-direction.y, direction.x);
    const Vector2 centre = (from + to) * 0.5f;
    const Vector2 halfSize(length * 0.5f + halfWidth, halfWidth);
    // The quad reaches beyond the capsule to leave room for glow and rim, while the shape keeps
    // its own size: a 10 pixel segment with half width 4 has a half size of 9 × 4.
    const Vector2 reach = halfSize + Vector2(style.glowSize + EdgeMargin);
    style.shapeRect = {centre - halfSize, halfSize * 2.0f};
    style.cornerRadius = halfWidth;
    // Offsets in the capsule's own unrotated axes, matching `shapeRect`; only `corners` carries
    // the rotation.
    const Vector2 locals[4] = {{-reach.x, -reach.y}, {reach.x, -reach.y}, {reach.x, reach.y}, {-reach.x, reach.y}};
    Vector2 corners[4];
    for (int i = 0; i < 4; ++i)
        corners[i] = centre + direction * locals[i].x + normal * locals[i].y;
    list.AddOrientedQuad(corners, locals, style);
}

} // namespace

void Polyline::SetPoints(std::span<const Vector2> values) {
    points.assign(values.begin(), values.end());
    // A single NaN would otherwise spread through the sum into every later running length.
    for (Vector2& point : points)
        if (!IsFinite(point))
            point = Vector2(0.0f);
    runningLength.resize(points.size());
    float total = 0.0f;
    for (size_t i = 0; i < points.size(); ++i) {
        // The modulo leads the last point back to the first: (0, 0), (3, 0), (3, 4) store 3, 7 and
        // 12, and an open line uses only the first two.
        const Vector2& next = points[(i + 1) % points.size()];
        total += glm::length(next - points[i]);
        runningLength[i] = total;
    }
}

int Polyline::SegmentCount() const {
    // A lone point is one segment from itself to itself, which Emit draws as a dot.
    if (points.size() < 2)
        return points.empty() ? 0 : 1;
    return static_cast<int>(points.size()) - (closed ? 0 : 1);
}

// Needs at least one point; the callers return early or loop zero times when there are none.
const Vector2& Polyline::SegmentEnd(int segment) const {
    return points.size() < 2 ? points[0] : points[(static_cast<size_t>(segment) + 1) % points.size()];
}

float Polyline::Length() const {
    const int segments = SegmentCount();
    return points.size() < 2 ? 0.0f : runningLength[static_cast<size_t>(segments - 1)];
}

Vector2 Polyline::PointAt(float fraction) const {
    if (points.empty())
        return Vector2(0.0f);
    const float target = Math::Clamp01(std::isfinite(fraction) ? fraction : 0.0f) * Length();
    const int segments = SegmentCount();
    float start = 0.0f;
    for (int i = 0; i < segments; ++i) {
        const float end = runningLength[static_cast<size_t>(i)];
        if (target <= end || i + 1 == segments) {
            const float span = end - start;
            // Closed, the points (0, 0), (3, 0), (3, 4) at fraction 0.5 give target 6 in the
            // segment from 3 to 7: t = 0.75, the point (3, 3).
            const float t = span > 1e-6f ? std::clamp((target - start) / span, 0.0f, 1.0f) : 1.0f;
            return glm::mix(points[static_cast<size_t>(i)], SegmentEnd(i), t);
        }
        start = end;
    }
    return points.back();
}

void Polyline::Emit(UiDrawList& list, const UiDrawContext& context, RectTransform& rect) {
    const float fraction = std::isfinite(drawnFraction) ? Math::Clamp01(drawnFraction) : 0.0f;
    // Written as a negated comparison so that a NaN width is rejected too.
    if (points.empty() || fraction <= 0.0f || !(width > 0.0f))
        return;
    UiQuadStyle style;
    style.mode = UiQuadMode::Shape;
    style.color = style.bottomColor = DrawnColor(color, context.alpha);
    style.glowColor = DrawnColor(glowColor, context.alpha);
    if (style.color.a <= 0.0f && style.glowColor.a <= 0.0f)
        return;
    const float unitScale = context.toScreen.UniformScale();
    style.glowSize = std::max(glowSize, 0.0f) * unitScale;
    style.clip = context.clip;
    const float halfWidth = width * 0.5f * unitScale;

    const UiRect& laidOut = rect.LaidOutRect();
    const Vector2 centre = laidOut.Center();
    // In a 200 × 100 rect the unit is 100, so a normalized (0.5, 0) lies 50 units right of the
    // centre.
    const float unit = normalized ? std::min(laidOut.size.x, laidOut.size.y) : 1.0f;
    auto toPixels = [&](const Vector2& point) { return context.toScreen.Apply(centre + point * unit); };

    const float drawnLength = fraction * Length();
    const int segments = SegmentCount();
    float start = 0.0f;
    for (int i = 0; i < segments; ++i) {
        const float end = runningLength[static_cast<size_t>(std::min<size_t>(i, runningLength.size() - 1))];
        const Vector2& from = points[static_cast<size_t>(i)];
        Vector2 to = SegmentEnd(i);
        // At fraction 1 this stays false, so rounding in the lengths cannot cut the line short.
        const bool last = fraction < 1.0f && end >= drawnLength;
        if (last && end - start > 1e-6f)
            to = glm::mix(from, to, std::clamp((drawnLength - start) / (end - start), 0.0f, 1.0f));
        AddCapsule(list, toPixels(from), toPixels(to), halfWidth, style);
        if (last)
            return;
        start = end;
    }
}

} // namespace quill
