// DistanceField: turns an anti-aliased coverage bitmap into a signed distance field with an exact
// Euclidean distance transform (two passes of the lower envelope of parabolas, per row and per
// column). The coverage of edge pixels places the outline between pixel centres.
#pragma once

#include "engine/text/GlyphBitmap.h"

#include <cstdint>
#include <vector>

namespace quill {

class DistanceField {
public:
    /// Makes `glyph` (coverage 0..255) a distance field in place, `spread` pixels wider on every
    /// side: 128 on the outline, 255 at `spread` pixels inside, 0 at `spread` pixels outside.
    void Transform(GlyphBitmap& glyph, int32_t spread);

private:
    void TransformGrid(std::vector<double>& grid, int32_t width, int32_t height);
    void TransformLine(const double* source, int32_t count, int32_t stride, double* target);

    std::vector<double> outside; // squared distance to the shape, per pixel
    std::vector<double> inside;  // squared distance to the background
    std::vector<double> line;
    std::vector<double> result;
    std::vector<double> boundaries;
    std::vector<int32_t> vertices;
};

} // namespace quill
