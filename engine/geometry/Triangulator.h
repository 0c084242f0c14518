// Polygon triangulation for fills: ordered 2D corners in, triangle index triples out.
#pragma once

#include "engine/math/Math.h"

#include <cstdint>
#include <vector>

namespace quill {

class Triangulator {
public:
    /// Triangulates a polygon given by its corners in order (either orientation, no repeated
    /// closing corner). For a simple polygon of m corners: m − 2 triangles covering it exactly,
    /// each wound clockwise in the x-y plane (x right, y up), as indices into `corners`. Fewer
    /// than 3 corners give none. A self-crossing outline may be covered partly; it never fails
    /// or loops forever.
    static std::vector<int32_t> Triangulate(const std::vector<Vector2>& corners);
};

} // namespace quill
