/*
 * Decides whether a sheet point hits a drawing element: its outline, the inside of a text's box,
 * or one of its handles. Coordinates are rounded to integers, and the geometry goes to the cell
 * tests of IntRegions: each outline segment becomes a four-cornered band, a vertex handle a
 * half-open square, and a midpoint handle a disc. The hit tests first reject points away from the
 * element's cached Bounds. The handle tests rebuild the element's handle lists before reading
 * them, which is why they take a non-const element.
 */
#include "drawing/HitTest.h"

#include "drawing/DrawingTypes.h"
#include "drawing/IntRegions.h"
#include "drawing/Numbers.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

// Half-open on each axis: with cx = 10 and d = 3 the square holds 7 through 12, so it is 2d cells
// wide.
bool inSquare(std::int64_t cx, std::int64_t cy, std::int64_t d, int x, int y)
{
    return cx - d <= x && x < cx + d && cy - d <= y && y < cy + d;
}

std::int64_t rnd(double v) { return nearest64(v); }

bool segment(const DPunkt& a, const DPunkt& b, int x, int y, int w)
{
    const std::int64_t x1 = rnd(a.x), y1 = rnd(a.y), x2 = rnd(b.x), y2 = rnd(b.y);
    // Endpoints past the int range are pinned to its ends, because the band test takes int
    // coordinates.
    const auto clampInt = [](std::int64_t v) {
        return int(std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    };
    return PointNearSegment(clampInt(x1), clampInt(y1), clampInt(x2), clampInt(y2), x, y, w);
}

// Whether (x, y) lies within `reach` of the element's bounds: everything the
// tests below look at (outline bands, handle squares and discs) lies there,
// so the far elements of a large drawing cost no geometry.
bool nearBounds(const GElement& e, int x, int y, std::int64_t reach)
{
    const ElementBounds& b = e.Bounds;
    return x >= b.Left - reach && x <= b.Right + reach && y >= b.Top - reach && y <= b.Bottom + reach;
}

bool hasVertexHandles(int kind)
{
    return kind == ekLine || kind == ekPolyline || kind == ekRectangle || kind == ekPolygon || kind == ekText
        || kind == ekEllipse || kind == ekArc;
}

bool hasMidpointHandles(int kind)
{
    return kind == ekLine || kind == ekPolyline || kind == ekRectangle || kind == ekPolygon;
}

} // namespace

int HandleTolerance(int handleHitSize, double zoom)
{
    // A zero, negative or non-finite zoom leaves the hit size unscaled instead of dividing by it.
    if (!(zoom > 0) || !std::isfinite(zoom))
        return std::max(3, handleHitSize);
    // Example: a hit size of 8 at zoom 2 gives 4; at zoom 4 it gives 2, which is raised to 3.
    return std::max(3, nearest(handleHitSize / zoom));
}

int OutlineBandWidth(int hitTolerance, double zoom)
{
    return std::max(2, nearest(hitTolerance / zoom));
}

bool PointNearSegment(int x1, int y1, int x2, int y2, int x, int y, int w)
{
    std::array<WideIntPoint, 4> c;
    // A vertical segment is widened along x exactly. A zero-length segment also falls here and
    // gives a band of no area.
    if (x2 == x1) {
        c = {WideIntPoint{x1 - std::int64_t(w), y1}, WideIntPoint{x1 + std::int64_t(w), y1},
             WideIntPoint{x2 + std::int64_t(w), y2}, WideIntPoint{x2 - std::int64_t(w), y2}};
    } else {
        const double dx = double(x2) - x1, dy = double(y2) - y1;
        // a lies in [0, 90) degrees; the quadrant picks the sign of nx so that (nx, ny) is
        // perpendicular to the segment.
        const double a = std::atan(std::fabs(dy / dx));
        // Unit normal by quadrant; a horizontal segment fits two rules alike.
        double nx, ny;
        if ((dx > 0 && dy >= 0) || (dx < 0 && dy <= 0)) {
            nx = -std::sin(a);
            ny = std::cos(a);
        } else {
            nx = std::sin(a);
            ny = std::cos(a);
        }
        // Example: (0,0)-(10,0) with w = 2 gives the corners (0,2), (0,-2), (10,-2), (10,2),
        // holding the cells x 0..9, y -2..1.
        c = {WideIntPoint{rnd(x1 + w * nx), rnd(y1 + w * ny)}, WideIntPoint{rnd(x1 - w * nx), rnd(y1 - w * ny)},
             WideIntPoint{rnd(x2 - w * nx), rnd(y2 - w * ny)}, WideIntPoint{rnd(x2 + w * nx), rnd(y2 + w * ny)}};
    }
    // The corners may run either way round depending on the normal; the winding rule holds the
    // inside for both.
    return PointInPolygonRegion(c.data(), 4, x, y, PolygonFill::Winding);
}

bool HitOutline(const GElement& e, int x, int y, int w)
{
    if (!nearBounds(e, x, y, std::int64_t(std::max(w, 0)) + 1))
        return false;
    thread_local std::vector<DPunkt> scratch;
    const size_t n = e.Points.size();
    const DPunkt* p = e.Points.read(scratch);
    switch (e.Kind) {
    case ekLine:
        return n >= 2 && segment(p[0], p[1], x, y, w);
    case ekPolyline:
    case ekArc:
        for (size_t i = 1; i < n; ++i)
            if (segment(p[i - 1], p[i], x, y, w))
                return true;
        return false;
    case ekRectangle:
    case ekEllipse:
    case ekPolygon: {
        // The bridges to the islands of a filled shape are no lines of it: the
        // painters leave them out, and so does a click. Edge i runs from point i
        // on; the bridges are listed in ascending order.
        const bool bridged = e.Kind == ekPolygon && e.FillStyle != fsClear && !e.Bridges.empty();
        const std::uint32_t* bridge = bridged ? e.Bridges.begin() : nullptr;
        const std::uint32_t* const bridgesEnd = bridged ? e.Bridges.end() : nullptr;
        for (size_t i = 0; n >= 2 && i < n; ++i) {
            // Both the edge index and the bridge pointer only grow, so the bridge list is walked
            // once. Example: five points with bridge {2} test edges 0-1, 1-2, 3-4 and 4-0, and
            // skip 2-3.
            while (bridge != bridgesEnd && *bridge < i)
                ++bridge;
            if (bridge != bridgesEnd && *bridge == i)
                continue;
            // The closing edge is the last.
            if (segment(p[i], p[i + 1 < n ? i + 1 : 0], x, y, w))
                return true;
        }
        return false;
    }
    case ekText: {
        if (n < 4)
            return false;
        WideIntPoint c[4];
        for (int i = 0; i < 4; ++i)
            c[i] = WideIntPoint{rnd(p[size_t(i)].x), rnd(p[size_t(i)].y)};
        // A text hits anywhere inside the quadrilateral of its first four points, not only near
        // its edges.
        return PointInPolygonRegion(c, 4, x, y, PolygonFill::Alternate);
    }
    default:
        return false;
    }
}

bool HitOutlineOffHandles(GElement& e, int x, int y, double zoom, int w, int handleHitSize)
{
    if (e.Points.empty() || !HitOutline(e, x, y, w))
        return false;
    // Outline kinds exclude both handle kinds, and a text has only vertex handles. Any other kind
    // with a hit outline counts as hit.
    if (IsOutlineKind(e.Kind))
        return !HitVertexHandle(e, x, y, zoom, handleHitSize) && !HitMidpointHandle(e, x, y, zoom, handleHitSize);
    if (e.Kind == ekText)
        return !HitVertexHandle(e, x, y, zoom, handleHitSize);
    return true;
}

bool HitVertexHandle(GElement& e, int x, int y, double zoom, int handleHitSize)
{
    // Kinds without vertex handles may hold a stale cache from an earlier kind.
    if (e.Points.empty() || !hasVertexHandles(e.Kind))
        return false;
    const int d = HandleTolerance(handleHitSize, zoom);
    // The prefilter reaches the handle tolerance, because a handle square extends d from its
    // vertex.
    if (!nearBounds(e, x, y, std::int64_t(d) + 1))
        return false;
    e.BuildVertexHandles();
    for (const DPunkt& h : e.VertexHandles)
        if (inSquare(rnd(h.x), rnd(h.y), d, x, y))
            return true;
    return false;
}

bool HitMidpointHandle(GElement& e, int x, int y, double zoom, int handleHitSize)
{
    if (e.Points.empty() || !hasMidpointHandles(e.Kind))
        return false;
    const int d = HandleTolerance(handleHitSize, zoom);
    if (!nearBounds(e, x, y, std::int64_t(d) + 1))
        return false;
    e.BuildMidpointHandles();
    for (const DPunkt& h : e.MidpointHandles)
        if (PointInDiscRegion(rnd(h.x), rnd(h.y), d, x, y))
            return true;
    return false;
}

namespace {

DPunkt findIn(const PointList& handles, double x, double y, int d)
{
    // Unlike HitVertexHandle, vertex handles are matched here by a disc of radius d, not a square.
    // The first handle in list order that holds the rounded point wins.
    const int cx = nearest(x), cy = nearest(y);
    for (const DPunkt& h : handles)
        if (PointInDiscRegion(rnd(h.x), rnd(h.y), d, cx, cy))
            return DPunkt{h.x, h.y};
    return NoHandlePoint;
}

} // namespace

DPunkt FindVertexHandle(GElement& e, double x, double y, double zoom, int handleHitSize)
{
    if (e.Points.empty() || !hasVertexHandles(e.Kind))
        return NoHandlePoint;
    const int d = HandleTolerance(handleHitSize, zoom);
    e.BuildVertexHandles();
    return findIn(e.VertexHandles, x, y, d);
}

DPunkt FindMidpointHandle(GElement& e, double x, double y, double zoom, int handleHitSize)
{
    if (e.Points.empty() || !hasMidpointHandles(e.Kind))
        return NoHandlePoint;
    const int d = HandleTolerance(handleHitSize, zoom);
    e.BuildMidpointHandles();
    return findIn(e.MidpointHandles, x, y, d);
}
