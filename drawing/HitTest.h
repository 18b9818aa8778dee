#pragma once
// Hit tests of drawing elements: a band around every outline segment, a
// square around every vertex handle, a circle around every midpoint handle.
//
// Everything is in sheet units with integer coordinates; element coordinates
// are rounded to the nearest integer. A point (x, y) stands for the unit cell
// [x, x + 1) x [y, y + 1) and lies in a shape when the cell's centre does: a
// square from (l, t) to (r, b) holds l .. r - 1 and t .. b - 1.

#include "drawing/DPunkt.h"
#include "drawing/GElement.h"

// The none point of the handle search.
inline constexpr DPunkt NoHandlePoint{-10000.0, -10000.0};
inline bool IsNoHandle(const DPunkt& p) { return p.x == NoHandlePoint.x && p.y == NoHandlePoint.y; }

// Handle tolerance in sheet units: nearest(handleHitSize / zoom), at least 3.
int HandleTolerance(int handleHitSize, double zoom);
// Band half width of the outline tests of the pick and snap tools:
// nearest(hitTolerance / zoom), at least 2.
int OutlineBandWidth(int hitTolerance, double zoom);

// (x, y) lies in the band of half width w around the segment from (x1, y1) to
// (x2, y2); the band has no end caps and a zero-length segment holds nothing.
bool PointNearSegment(int x1, int y1, int x2, int y2, int x, int y, int w);

// On the element's outline (a text: inside its box), band half width w
// (the hit tolerance over the zoom).
bool HitOutline(const GElement& e, int x, int y, int w);
// As HitOutline, but false on a handle.
bool HitOutlineOffHandles(GElement& e, int x, int y, double zoom, int w, int handleHitSize);
// In the square of a vertex handle (rebuilt first).
bool HitVertexHandle(GElement& e, int x, int y, double zoom, int handleHitSize);
// In the circle of a midpoint handle (rebuilt first).
bool HitMidpointHandle(GElement& e, int x, int y, double zoom, int handleHitSize);
// The first vertex / midpoint handle whose circle holds (nearest(x), nearest(y)),
// or NoHandlePoint.
DPunkt FindVertexHandle(GElement& e, double x, double y, double zoom, int handleHitSize);
DPunkt FindMidpointHandle(GElement& e, double x, double y, double zoom, int handleHitSize);
