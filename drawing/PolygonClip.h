#pragma once
// A polygon cut to a rectangle before it is filled: filling a polygon far
// larger than the view costs the raster engine time for all the area that
// is never seen.

#include <QPointF>
#include <QRectF>

#include <vector>

// The polygon cut by the four sides of `rect` (Sutherland-Hodgman). Inside
// the rectangle every point keeps its winding number, so a fill under either
// rule covers there exactly what the whole polygon covers; along the sides
// the result may run back on itself, which no fill shows. Empty when nothing
// of the polygon reaches into the rectangle.
void ClipPolygonToRect(const QPointF* points, int count, const QRectF& rect, std::vector<QPointF>& out);
