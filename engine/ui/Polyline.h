// Polyline: a glowing line through points, drawn as round-capped segments by the interface's
// shape shader (outline previews, traced trails, animated help pictures). Each segment is one
// rotated quad whose rounded box is a capsule, so joins are round and a single point is a dot.
// `drawnFraction` draws only the first part of the line by length, which is how a trace grows.
#pragma once

#include "engine/ui/Graphic.h"

#include <span>
#include <vector>

namespace quill {

class Polyline : public Graphic {
public:
    Polyline() { raycastTarget = false; }

    /// Line width, in layout units.
    float width = 8.0f;
    /// Soft glow beyond the line's edge, in layout units.
    float glowSize = 0.0f;
    Color glowColor = Color::Clear();
    /// Joins the last point back to the first.
    bool closed = false;
    /// The part of the line's length drawn, from the first point: 0..1.
    float drawnFraction = 1.0f;
    /// Points in [-0.5, 0.5] of the rect's smaller side about its centre (previews that scale with
    /// their tile); otherwise layout units from the rect's centre.
    bool normalized = false;

    /// Copies `points` into kept storage: no allocation unless the count grows.
    void SetPoints(std::span<const Vector2> points);
    const std::vector<Vector2>& Points() const { return points; }
    /// In the points' own units, the closing segment included.
    float Length() const;
    /// The point `fraction` (0..1, by length) of the way along, in the points' own units.
    Vector2 PointAt(float fraction) const;

    void Emit(UiDrawList& list, const UiDrawContext& context, RectTransform& rect) override;

private:
    int SegmentCount() const;
    const Vector2& SegmentEnd(int segment) const;

    std::vector<Vector2> points;
    /// Length of the line up to the end of each segment.
    std::vector<float> runningLength;
};

} // namespace quill
