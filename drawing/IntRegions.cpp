/*
 * Answers whether a polygon, an ellipse or a disc holds the unit cell of an integer point, by
 * testing the cell's centre. Doubling every coordinate puts that centre at 2x + 1 and keeps all
 * values integral. The polygon test counts signed edge crossings with exact 128-bit cross
 * products; the ellipse and disc tests compare squares in long double.
 */
#include "drawing/IntRegions.h"

#include <algorithm>
#include <limits>

namespace {

using Wide = __int128;

// Cross product sign of (b - a) x (p - a) in doubled coordinates, exact.
int sideOf(std::int64_t ax, std::int64_t ay, std::int64_t bx, std::int64_t by, std::int64_t px, std::int64_t py)
{
    // The 128-bit products keep the sign exact where products of 64-bit differences would
    // overflow.
    const Wide c = Wide(bx - ax) * Wide(py - ay) - Wide(px - ax) * Wide(by - ay);
    return c > 0 ? 1 : (c < 0 ? -1 : 0);
}

template <class Corner>
bool polygonHolds(const Corner* corners, int n, std::int32_t x, std::int32_t y, PolygonFill fill)
{
    if (!corners || n < 3)
        return false;
    // Doubled coordinates put the cell centre on odd values and every corner on
    // even ones, so a crossing never lands exactly on a corner's y.
    const std::int64_t px = 2 * std::int64_t(x) + 1;
    const std::int64_t py = 2 * std::int64_t(y) + 1;
    int winding = 0;
    for (int i = 0; i < n; ++i) {
        const Corner& a = corners[i];
        const Corner& b = corners[(i + 1) % n];
        const std::int64_t ax = 2 * std::int64_t(a.x), ay = 2 * std::int64_t(a.y);
        const std::int64_t bx = 2 * std::int64_t(b.x), by = 2 * std::int64_t(b.y);
        // An upward edge crossing the point's row counts +1 when the point lies on its left side,
        // and a downward one -1 when it lies on its right; horizontal edges never cross. Example:
        // the square (0,0),(2,0),(2,2),(0,2) holds cell (1,1), with winding 1 from its right edge,
        // but not cell (2,1).
        if (ay < py) {
            if (by > py && sideOf(ax, ay, bx, by, px, py) > 0)
                ++winding;
        } else if (by < py && sideOf(ax, ay, bx, by, px, py) < 0) {
            --winding;
        }
    }
    return fill == PolygonFill::Winding ? winding != 0 : (winding & 1) != 0;
}

} // namespace

bool PointInPolygonRegion(const IntPoint* corners, int n, std::int32_t x, std::int32_t y, PolygonFill fill)
{
    return polygonHolds(corners, n, x, y, fill);
}

bool PointInPolygonRegion(const WideIntPoint* corners, int n, std::int32_t x, std::int32_t y, PolygonFill fill)
{
    return polygonHolds(corners, n, x, y, fill);
}

bool PointInEllipseRegion(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom,
                          std::int32_t x, std::int32_t y)
{
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
    if (right == left || bottom == top)
        return false;
    // Doubled: centre (l + r), semi-axes (r - l), cell centre 2x + 1.
    const long double a = (long double)right - (long double)left;
    const long double b = (long double)bottom - (long double)top;
    const long double dx = (long double)(2 * std::int64_t(x) + 1) - ((long double)left + (long double)right);
    const long double dy = (long double)(2 * std::int64_t(y) + 1) - ((long double)top + (long double)bottom);
    return (dx * dx) / (a * a) + (dy * dy) / (b * b) <= 1.0L;
}

bool PointInDiscRegion(std::int64_t cx, std::int64_t cy, std::int64_t d, std::int32_t x, std::int32_t y)
{
    if (d <= 0)
        return false;
    // Doubled: centre 2c, radius 2d, cell centre 2x + 1.
    const long double r = 2.0L * (long double)d;
    // Example: centre (0,0) with d = 2: cell (1,0) gives 9 + 1 <= 16 and is held; cell (1,1) gives
    // 18 and is not.
    const long double dx = (long double)(2 * std::int64_t(x) + 1) - 2.0L * (long double)cx;
    const long double dy = (long double)(2 * std::int64_t(y) + 1) - 2.0L * (long double)cy;
    return (dx * dx + dy * dy) <= r * r;
}

std::int32_t AddSaturated(std::int64_t a, std::int64_t b)
{
    // Adding in 128 bits lets two large 64-bit values sum without overflow before clamping.
    const Wide s = Wide(a) + Wide(b);
    if (s > std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::max();
    if (s < std::numeric_limits<std::int32_t>::min())
        return std::numeric_limits<std::int32_t>::min();
    return std::int32_t(s);
}
