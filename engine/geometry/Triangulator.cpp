// Ear clipping: outlines are a few hundred corners at most and are filled once per shape, so the
// O(n²) typical (O(n³) worst) cost buys a short, dependable routine over a sweep-line method.
#include "engine/geometry/Triangulator.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <utility>

namespace quill {

namespace {

// Orientation tests run in double: for float corners the cross product is then exact up to the
// last bits, so collinear corners read as collinear and the tolerance only absorbs rounding.
constexpr double RelativeTolerance = 1e-12;

double Cross(const Vector2& a, const Vector2& b, const Vector2& c) {
    return (double(b.x) - a.x) * (double(c.y) - a.y) - (double(b.y) - a.y) * (double(c.x) - a.x);
}

double TwiceSignedArea(const std::vector<Vector2>& corners) {
    double sum = 0.0;
    for (size_t i = 0, j = corners.size() - 1; i < corners.size(); j = i++)
        sum += double(corners[j].x) * corners[i].y - double(corners[i].x) * corners[j].y;
    return sum;
}

/// Area tolerance scaled by the outline's extent, so tiny and huge shapes behave alike.
double AreaTolerance(const std::vector<Vector2>& corners) {
    Vector2 low = corners[0], high = corners[0];
    for (const Vector2& corner : corners) {
        low = glm::min(low, corner);
        high = glm::max(high, corner);
    }
    double extent = std::max(double(high.x) - low.x, double(high.y) - low.y);
    return RelativeTolerance * extent * extent;
}

/// Corner indices walking the outline counter-clockwise, with repeats of the previous corner
/// dropped (they would only add zero-area triangles).
std::vector<int32_t> CounterClockwiseRing(const std::vector<Vector2>& corners, bool reversed) {
    const auto count = static_cast<int32_t>(corners.size());
    std::vector<int32_t> ring;
    ring.reserve(corners.size());
    for (int32_t step = 0; step < count; ++step) {
        int32_t index = reversed ? count - 1 - step : step;
        if (ring.empty() || corners[index] != corners[ring.back()])
            ring.push_back(index);
    }
    while (ring.size() > 1 && corners[ring.back()] == corners[ring.front()])
        ring.pop_back();
    return ring;
}

/// Clips ears off a counter-clockwise ring kept as a doubly linked list over ring slots.
class EarClipper {
public:
    EarClipper(const std::vector<Vector2>& corners, std::vector<int32_t> ring, double tolerance)
        : corners(corners), ring(std::move(ring)), tolerance(tolerance) {
        const auto count = static_cast<int32_t>(this->ring.size());
        next.resize(count);
        prev.resize(count);
        for (int32_t slot = 0; slot < count; ++slot) {
            next[slot] = (slot + 1) % count;
            prev[slot] = (slot + count - 1) % count;
        }
        remaining = count;
    }

    /// Every pass either clips a vertex or advances; after `remaining` advances without an ear a
    /// vertex is dropped anyway, so the loop ends within count² steps. The guard makes that bound
    /// explicit in case the bookkeeping is ever broken.
    std::vector<int32_t> Run() {
        triangles.reserve(3 * static_cast<size_t>(remaining - 2));
        const int64_t guard = int64_t(remaining) * remaining + remaining;
        int32_t slot = 0;
        int32_t misses = 0;
        for (int64_t step = 0; remaining > 3 && step < guard; ++step) {
            if (IsEar(slot)) {
                slot = Clip(slot);
                misses = 0;
            } else if (++misses >= remaining) {
                slot = Clip(LeastBad());
                misses = 0;
            } else {
                slot = next[slot];
            }
        }
        if (remaining == 3)
            Clip(slot);
        return std::move(triangles);
    }

private:
    const Vector2& At(int32_t slot) const { return corners[ring[slot]]; }
    double Turn(int32_t slot) const { return Cross(At(prev[slot]), At(slot), At(next[slot])); }

    /// Inside the counter-clockwise triangle or on its border.
    bool InTriangle(const Vector2& p, const Vector2& a, const Vector2& b, const Vector2& c) const {
        return Cross(a, b, p) >= -tolerance && Cross(b, c, p) >= -tolerance && Cross(c, a, p) >= -tolerance;
    }

    /// A strictly convex corner whose triangle holds no other corner, not even on its border: a
    /// corner lying on the cut would leave a zero-area sliver behind. Collinear corners are never
    /// ears; they end up as corners of their neighbours' triangles instead.
    bool IsEar(int32_t slot) const {
        if (Turn(slot) <= tolerance)
            return false;
        const Vector2& a = At(prev[slot]);
        const Vector2& b = At(slot);
        const Vector2& c = At(next[slot]);
        for (int32_t other = next[next[slot]]; other != prev[slot]; other = next[other])
            if (InTriangle(At(other), a, b, c))
                return false;
        return true;
    }

    /// When no ear exists (the outline crosses or touches itself) the corner whose removal
    /// changes the outline least goes: a collinear one costs nothing.
    int32_t LeastBad() const {
        int32_t best = head;
        double bestTurn = std::numeric_limits<double>::infinity();
        int32_t slot = head;
        for (int32_t visited = 0; visited < remaining; ++visited, slot = next[slot]) {
            double turn = std::abs(Turn(slot));
            if (turn < bestTurn) {
                bestTurn = turn;
                best = slot;
            }
        }
        return best;
    }

    /// Removes `slot`, emitting its triangle when it has area on the inner side (reflex and flat
    /// corners cut in a fallback cover nothing). Returns the slot after it.
    int32_t Clip(int32_t slot) {
        int32_t before = prev[slot];
        int32_t after = next[slot];
        if (Turn(slot) > tolerance) {
            // Counter-clockwise a, b, c is emitted as a, c, b: clockwise.
            triangles.push_back(ring[before]);
            triangles.push_back(ring[after]);
            triangles.push_back(ring[slot]);
        }
        next[before] = after;
        prev[after] = before;
        head = after;
        --remaining;
        return after;
    }

    const std::vector<Vector2>& corners;
    std::vector<int32_t> ring;
    double tolerance;
    std::vector<int32_t> next;
    std::vector<int32_t> prev;
    std::vector<int32_t> triangles;
    int32_t remaining = 0;
    int32_t head = 0; // any slot still in the ring
};

} // namespace

std::vector<int32_t> Triangulator::Triangulate(const std::vector<Vector2>& corners) {
    if (corners.size() < 3)
        return {};
    double area = TwiceSignedArea(corners);
    double tolerance = AreaTolerance(corners);
    // An outline enclosing nothing (all collinear, or lobes that cancel) has nothing to fill.
    if (!std::isfinite(area) || std::abs(area) <= tolerance)
        return {};
    std::vector<int32_t> ring = CounterClockwiseRing(corners, area < 0);
    if (ring.size() < 3)
        return {};
    return EarClipper(corners, std::move(ring), tolerance).Run();
}

} // namespace quill
